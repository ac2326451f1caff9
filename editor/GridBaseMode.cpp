// The grid origin mode: a press puts the grid's origin on the entity point near it, or on the
// grid node nearest to it; elsewhere it does nothing.
#include "editor/DrawMode.h"

namespace {

class GridBaseMode final : public DrawMode {
  public:
    using DrawMode::DrawMode;

    QString Prompt() const override { return ModePrompt(kModeGridBase); }

    void Press(double, double) override {
        site_.Feedback().ClearLive();
        site_.ShowFeedback();
    }

    void Hover(double x, double y) override { ShowSnapAt(x, y); }

    void Release(double x1, double y1, double, double) override {
        const SnapPoint p = site_.Snap(x1, y1);
        if (p.kind != SnapKind::kNone) site_.SetGridOrigin(p);
    }
};

}  // namespace

std::unique_ptr<DrawMode> MakeGridBaseMode(ModeSite& site) {
    return std::make_unique<GridBaseMode>(site);
}
