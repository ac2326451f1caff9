// The view operation mode: a drag shows a rubber band from where it began, and its release
// zooms, centres or goes back as the drag's direction says.
#include "editor/DrawMode.h"

namespace {

class ViewMode final : public DrawMode {
  public:
    using DrawMode::DrawMode;

    QString Prompt() const override { return ModePrompt(kModeView); }

    void Press(double x, double y) override {
        x0_ = x;
        y0_ = y;
    }

    void Move(double x, double y) override {
        OverlayMark band;
        band.shape = OverlayMark::Shape::kBand;
        band.a = Device(x0_, y0_);
        band.b = Device(x, y);
        band.colour = site_.BandColour();
        band.width = 3;
        site_.Feedback().SetLive({band});
        site_.ShowFeedback();
    }

    void Release(double x1, double y1, double x2, double y2) override {
        site_.Feedback().ClearLive();
        site_.ShowFeedback();
        site_.ViewGesture(x1, y1, x2, y2);
    }

  private:
    double x0_ = 0.0, y0_ = 0.0;
};

}  // namespace

std::unique_ptr<DrawMode> MakeViewMode(ModeSite& site) {
    return std::make_unique<ViewMode>(site);
}
