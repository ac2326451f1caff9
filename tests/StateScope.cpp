#include "tests/StateScope.h"

#include "model/ExtentsValues.h"
#include "platform/KeyState.h"

struct ProcessStateScope::Saved {
    double extMinX = ExtMinX, extMinY = ExtMinY, extMaxX = ExtMaxX, extMaxY = ExtMaxY;
    int escOverride = platform::EscOverride();
};

ProcessStateScope::ProcessStateScope()
    : saved_(std::make_unique<Saved>()), attr_(CreateDrawAttr()) {
    context_.attr = attr_.get();
    platform::SetEscOverride(0);
}

ProcessStateScope::~ProcessStateScope() {
    const Saved& s = *saved_;
    ExtMinX = s.extMinX, ExtMinY = s.extMinY, ExtMaxX = s.extMaxX, ExtMaxY = s.extMaxY;
    platform::SetEscOverride(s.escOverride);
}

void ProcessStateScope::HoldEsc(bool held) {
    platform::SetEscOverride(held ? 1 : 0);
}
