// The arc mode: an arc through three points in two strokes. The first stroke gives the start
// and the pass point (a tap gives only the start; the second stroke then begins at the pass
// point), the second the end. The points of the first stage stay marked, and during the
// second stroke the arc through them and the point the pointer would take is shown.
#include <cmath>

#include "editor/DrawMode.h"
#include "util/Geometry.h"

namespace {

constexpr int kPreviewChords = 96;  // chords of the arc preview over a whole turn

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
        if (pending_) ArcPreview(p1_, pass_, at, live);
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
        double cx = 0.0, cy = 0.0, r = 0.0, sa = 0.0, ea = 0.0;
        bool ccw = false;
        if (Circle3P(cx, cy, r, ax, ay, bx, by, ex, ey, sa, ea, ccw) == 1) {
            site_.AddArc(cx, cy, r, sa, ea);
        } else {
            site_.Beep();
            site_.DropStroke();
        }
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

    // The arc from a through b to c as chords, or the segment a-c when the points are on a
    // line.
    void ArcPreview(const SnapPoint& a, const SnapPoint& b, const SnapPoint& c,
                    std::vector<OverlayMark>& out) const {
        OverlayMark chord;
        chord.shape = OverlayMark::Shape::kSegment;
        chord.colour = site_.NewEntityColour();
        chord.width = 0;
        chord.style = site_.NewEntityPenStyle();
        const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        if (std::fabs(d) <= kTiny || !std::isfinite(d)) return;
        const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y,
                     c2 = c.x * c.x + c.y * c.y;
        const double cx = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
        const double cy = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
        const double r = std::hypot(a.x - cx, a.y - cy);
        if (!std::isfinite(r)) return;
        const double ta = std::atan2(a.y - cy, a.x - cx);
        auto sweep = [](double from, double to) {  // counter-clockwise angle from..to
            double s = std::fmod(to - from, 2.0 * kPi);
            return s < 0.0 ? s + 2.0 * kPi : s;
        };
        double span = sweep(ta, std::atan2(c.y - cy, c.x - cx));
        // Counter-clockwise from a to c unless b lies on the other side.
        if (sweep(ta, std::atan2(b.y - cy, b.x - cx)) > span) span -= 2.0 * kPi;
        const int n = std::max(
            2, static_cast<int>(std::ceil(std::fabs(span) / (2.0 * kPi) * kPreviewChords)));
        QPoint from = Device(a.x, a.y);
        for (int i = 1; i <= n; ++i) {
            const double t = ta + span * i / n;
            const QPoint to = Device(cx + r * std::cos(t), cy + r * std::sin(t));
            chord.a = from;
            chord.b = to;
            out.push_back(chord);
            from = to;
        }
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
