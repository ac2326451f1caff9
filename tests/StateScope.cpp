#include "tests/StateScope.h"

#include "platform/KeyState.h"
#include "render/UnitGval.h"

struct ProcessStateScope::Saved {
    double viewMinX = ViewMinX, viewMinY = ViewMinY, viewMaxX = ViewMaxX, viewMaxY = ViewMaxY;
    double viewScale = ViewScale;
    int viewWidth = ViewWidth, viewHeight = ViewHeight;
    double viewPixelRatio = ViewPixelRatio;
    double prevMinX = PrevViewMinX, prevMinY = PrevViewMinY, prevMaxX = PrevViewMaxX,
           prevMaxY = PrevViewMaxY, prevScale = PrevViewScale;
    double extMinX = ExtMinX, extMinY = ExtMinY, extMaxX = ExtMaxX, extMaxY = ExtMaxY;
    bool drawBusy = DrawBusy, drawAbort = DrawAbort;
    int drawInterruptible = DrawInterruptible;
    TgraAttribute* drawAttr = DrawAttr;
    PictureSource* drawPictures = DrawPictures;
    int escOverride = platform::EscOverride();
};

ProcessStateScope::ProcessStateScope()
    : saved_(std::make_unique<Saved>()), attr_(CreateDrawAttr()) {
    DrawBusy = false;
    DrawAbort = false;
    DrawInterruptible = 0;
    ViewPixelRatio = 1.0;
    DrawAttr = attr_.get();
    platform::SetEscOverride(0);
}

ProcessStateScope::~ProcessStateScope() {
    const Saved& s = *saved_;
    ViewMinX = s.viewMinX, ViewMinY = s.viewMinY, ViewMaxX = s.viewMaxX, ViewMaxY = s.viewMaxY;
    ViewScale = s.viewScale;
    ViewWidth = s.viewWidth, ViewHeight = s.viewHeight;
    ViewPixelRatio = s.viewPixelRatio;
    PrevViewMinX = s.prevMinX, PrevViewMinY = s.prevMinY, PrevViewMaxX = s.prevMaxX;
    PrevViewMaxY = s.prevMaxY, PrevViewScale = s.prevScale;
    ExtMinX = s.extMinX, ExtMinY = s.extMinY, ExtMaxX = s.extMaxX, ExtMaxY = s.extMaxY;
    DrawBusy = s.drawBusy, DrawAbort = s.drawAbort;
    DrawInterruptible = s.drawInterruptible;
    DrawAttr = s.drawAttr;
    DrawPictures = s.drawPictures;
    platform::SetEscOverride(s.escOverride);
}

void ProcessStateScope::SetView(double minX, double minY, double scale, int w, int h) {
    ::SetView(minX, minY, scale, w, h);
}

void ProcessStateScope::HoldEsc(bool held) {
    platform::SetEscOverride(held ? 1 : 0);
}
