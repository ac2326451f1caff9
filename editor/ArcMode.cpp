// The arc mode: an arc through three points in two strokes. The first stroke gives the start
// and the pass point (a tap gives only the start; the second stroke then begins at the pass
// point), the second the end. The points of the first stage stay marked, and during the
// second stroke the arc through them and the point the pointer would take is shown.
#include <cmath>

#include "editor/DrawMode.h"
#include "util/Geometry.h"

namespace {

bool Coincide(double x1, double y1, double x2, double y2) {
    return std::fabs(x2 - x1) <= kTiny && std::fabs(y2 - y1) <= kTiny;
}

class ArcMode final : public DrawMode {
  public:
    using DrawMode::DrawMode;

    QString Prompt() const override {
        return pending_ ? ArcSecondPrompt(Coincide(p1_.x, p1_.y, p2_.x, p2_.y))
                        : ModePrompt(kModeArc);
    }

    bool Pending() const override { return pending_; }

    void Hover(double x, double y) override {
        ShowSnapAt(x, y);
        if (pending_) site_.ShowMessage(Prompt());
    }

    void Press(double x, double y) override {
        pressed_ = true;
        site_.Feedback().ClearLive();
        // A tap gave only the start: this stroke begins at the pass point.
        if (pending_ && Coincide(p1_.x, p1_.y, p2_.x, p2_.y)) {
            pass_ = site_.Snap(x, y);
        } else {
            pass_ = p2_;
        }
        Mark(site_.Snap(x, y));
        site_.ShowFeedback();
    }

    void Move(double x, double y) override {
        if (!pressed_) return;
        site_.Feedback().AddPress(TrailDot(x, y));
        const SnapPoint at = site_.Snap(x, y);
        std::vector<OverlayMark> live = SnapMarks(at);
        if (pending_) ArcChords(p1_, pass_, at, live);
        site_.Feedback().SetLive(std::move(live));
        site_.ShowFeedback();
    }

    void Release(double x1, double y1, double x2, double y2) override {
        pressed_ = false;
        site_.Feedback().ClearLive();
        if (!pending_) {
            p1_ = site_.Snap(x1, y1);
            p2_ = site_.Snap(x2, y2);
            Mark(p1_);
            Mark(p2_);
            pending_ = true;
            site_.ShowMessage(Prompt());
            site_.ShowFeedback();
            return;
        }
        pending_ = false;
        site_.ShowMessage(Prompt());
        // The three points in file units, as the arc is written.
        double ax = p1_.x, ay = p1_.y, bx = p2_.x, by = p2_.y;
        site_.ToFileUnits(ax, ay);
        site_.ToFileUnits(bx, by);
        if (Coincide(ax, ay, bx, by)) {
            const SnapPoint pass = site_.Snap(x1, y1);
            bx = pass.x;
            by = pass.y;
            site_.ToFileUnits(bx, by);
        }
        const SnapPoint end = site_.Snap(x2, y2);
        Mark(end);
        double ex = end.x, ey = end.y;
        site_.ToFileUnits(ex, ey);
        AddArcThrough(ax, ay, bx, by, ex, ey);
    }

    void Cancel() override {
        pressed_ = false;
        DrawMode::Cancel();
        RemarkPending();
    }

    void ViewChanged() override {
        DrawMode::ViewChanged();
        RemarkPending();
    }

  private:
    // Marks a point taken from an entity until the arc is done.
    void Mark(const SnapPoint& p) {
        if (!OnEntity(p.kind)) return;
        for (const OverlayMark& m : SnapMarks(p)) site_.Feedback().AddPress(m);
    }

    // The points of the first stage, marked again on a cleared overlay.
    void RemarkPending() {
        if (!pending_) return;
        Mark(p1_);
        Mark(p2_);
    }

    SnapPoint p1_, p2_;  // the first stage's start and pass point
    SnapPoint pass_;     // the pass point of the running second stroke
    bool pending_ = false;
    bool pressed_ = false;
};

}  // namespace

std::unique_ptr<DrawMode> MakeArcMode(ModeSite& site) {
    return std::make_unique<ArcMode>(site);
}
