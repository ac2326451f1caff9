// The line mode: a stroke adds a line from the point its press takes to the point its release
// takes, a tap adds a point. While the stroke goes on, the line it will add is shown from the
// start to the point the pointer would take now, with its length and angle in the message
// line; with Shift held the end keeps to the nearest multiple of 15 degrees from the start, and
// with Ctrl held the line's length to a whole number of grid steps. With shape recognition on,
// a stroke adds the shape its whole path draws (an arc, a circle, a closed outline, or the
// line), shown as it would be added while the stroke goes on.
#include <cmath>

#include "editor/DrawMode.h"
#include "editor/ShapePlan.h"
#include "util/Geometry.h"

namespace {

// The end of a line stroke with Shift held: the pointer's point (x2, y2) projected onto the
// nearest direction from the start (x1, y1) that is a multiple of 15 degrees. A horizontal
// end keeps the start's y exactly, a vertical one its x.
void ShiftEnd(double x1, double y1, double& x2, double& y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0.0 && dy == 0.0)) return;
    const long k = std::lround(std::atan2(dy, dx) / (kPi / 12.0));  // -12 .. 12 steps
    const long m = ((k % 12) + 12) % 12;
    if (m == 0) {
        y2 = y1;
        return;
    }
    if (m == 6) {
        x2 = x1;
        return;
    }
    const double a = static_cast<double>(k) * (kPi / 12.0);
    const double c = std::cos(a), s = std::sin(a);
    const double t = dx * c + dy * s;
    x2 = x1 + t * c;
    y2 = y1 + t * s;
}

// The end of a line stroke with Ctrl held: in the direction of (x2, y2) from the start, at the
// nearest whole number of steps (halves away from zero; never zero steps). A pointer on the
// start keeps the end there.
void StepLength(double x1, double y1, double& x2, double& y2, double step) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0) || !std::isfinite(length) || !(step > 0.0) || !std::isfinite(step)) return;
    const double steps = std::max(1.0, std::round(length / step));
    const double want = steps * step;
    if (dy == 0.0) {
        x2 = x1 + std::copysign(want, dx);
    } else if (dx == 0.0) {
        y2 = y1 + std::copysign(want, dy);
    } else {
        x2 = x1 + dx / length * want;
        y2 = y1 + dy / length * want;
    }
}

// A number for the message line: at most the given decimals, without trailing zeros.
QString Short(double v, int decimals) {
    QString s = QString::number(v, 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QStringLiteral("-0")) s = QStringLiteral("0");
    return s;
}

class LineMode final : public DrawMode {
  public:
    using DrawMode::DrawMode;

    QString Prompt() const override { return ModePrompt(kModeLine); }

    void Hover(double x, double y) override { ShowSnapAt(x, y); }

    void Press(double x, double y) override {
        start_ = site_.Snap(x, y);
        pressed_ = true;
        path_.assign(1, {x, y});
        site_.Feedback().ClearLive();
        if (OnEntity(start_.kind))
            for (const OverlayMark& m : SnapMarks(start_)) site_.Feedback().AddPress(m);
        site_.ShowFeedback();
    }

    void Move(double x, double y) override {
        if (!pressed_) return;
        site_.Feedback().AddPress(TrailDot(x, y));
        at_ = {x, y};
        path_.push_back({x, y});
        moved_ = true;
        Preview();
    }

    void SetShift(bool shift) override {
        const bool changed = shift != shift_;
        shift_ = shift;
        if (changed && pressed_ && moved_) Preview();
    }

    void SetCtrl(bool ctrl) override {
        const bool changed = ctrl != ctrl_;
        ctrl_ = ctrl;
        if (changed && pressed_ && moved_) Preview();
    }

    void Release(double x1, double y1, double x2, double y2) override {
        pressed_ = moved_ = false;
        site_.Feedback().ClearLive();
        if (path_.empty() || path_.back().x != x2 || path_.back().y != y2)
            path_.push_back({x2, y2});
        const ShapePlan plan = Plan(site_.Snap(x1, y1), x2, y2);
        path_.clear();
        site_.ShowMessage(Prompt());
        switch (plan.kind) {
            case StrokeShapeKind::kArc:
                AddArc(plan);
                break;
            case StrokeShapeKind::kCircle:
                AddCircle(plan);
                break;
            case StrokeShapeKind::kOutline:
                AddOutline(plan);
                break;
            default:
                AddLine(plan);
                break;
        }
    }

    void Cancel() override {
        pressed_ = moved_ = false;
        path_.clear();
        site_.ShowMessage(Prompt());
        DrawMode::Cancel();
    }

  private:
    // The end a release at (x, y) gives a line from start.
    // With Shift or Ctrl held the end is not snapped.
    SnapPoint End(const SnapPoint& start, double x, double y) {
        if (!shift_ && !ctrl_) return site_.SnapEnd(x, y, start);
        SnapPoint end{x, y, SnapKind::kNone, 0};
        if (shift_) ShiftEnd(start.x, start.y, end.x, end.y);
        if (ctrl_) StepLength(start.x, start.y, end.x, end.y, site_.LengthStep());
        return end;
    }

    // What a release at (x, y) adds: a line from start, or with shape recognition on (and
    // Shift, which asks for a straight line, not held) the shape of the path so far.
    ShapePlan Plan(const SnapPoint& start, double x, double y) {
        const SnapPoint end = End(start, x, y);
        if (!site_.ShapesOn() || shift_) {
            ShapePlan plan;
            plan.start = start;
            plan.end = end;
            return plan;
        }
        return PlanShape(site_, path_, start, end, ctrl_);
    }

    // Marks a point taken from an entity with the stroke's marks for a while.
    void MarkTaken(const SnapPoint& p) {
        if (OnEntity(p.kind))
            for (const OverlayMark& m : SnapMarks(p)) site_.Feedback().AddPress(m);
    }

    void AddLine(const ShapePlan& plan) {
        MarkTaken(plan.end);
        double qx1 = plan.start.x, qy1 = plan.start.y, qx2 = plan.end.x, qy2 = plan.end.y;
        site_.ToFileUnits(qx1, qy1);
        site_.ToFileUnits(qx2, qy2);
        site_.AddLineOrPoint(qx1, qy1, qx2, qy2);
    }

    // The arc through the three points, in file units as arcs are written.
    void AddArc(const ShapePlan& plan) {
        MarkTaken(plan.end);
        double ax = plan.start.x, ay = plan.start.y, bx = plan.pass.x, by = plan.pass.y;
        double ex = plan.end.x, ey = plan.end.y;
        site_.ToFileUnits(ax, ay);
        site_.ToFileUnits(bx, by);
        site_.ToFileUnits(ex, ey);
        AddArcThrough(ax, ay, bx, by, ex, ey);
    }

    void AddCircle(const ShapePlan& plan) {
        double cx = plan.cx, cy = plan.cy, r = plan.r, unused = 0.0;
        site_.ToFileUnits(cx, cy);
        site_.ToFileUnits(r, unused);
        site_.AddCircle(cx, cy, r);
    }

    void AddOutline(const ShapePlan& plan) {
        std::vector<QPointF> corners;
        for (const SnapPoint& c : plan.corners) {
            MarkTaken(c);
            double x = c.x, y = c.y;
            site_.ToFileUnits(x, y);
            corners.emplace_back(x, y);
        }
        site_.AddOutline(corners);
    }

    void Preview() {
        const ShapePlan plan = Plan(start_, at_.x, at_.y);
        std::vector<OverlayMark> live;
        auto mark = [&](const SnapPoint& p) {
            for (const OverlayMark& m : SnapMarks(p)) live.push_back(m);
        };
        QString text;
        switch (plan.kind) {
            case StrokeShapeKind::kArc:
                ArcChords(plan.start, plan.pass, plan.end, live);
                mark(plan.end);
                text = QStringLiteral("【図形認識】円弧");
                break;
            case StrokeShapeKind::kCircle:
                CircleChords(plan.cx, plan.cy, plan.r, live);
                text = QStringLiteral("【図形認識】円");
                break;
            case StrokeShapeKind::kOutline: {
                const std::size_t n = plan.corners.size();
                for (std::size_t k = 0; k < n; ++k) {
                    const SnapPoint& a = plan.corners[k];
                    const SnapPoint& b = plan.corners[(k + 1) % n];
                    live.push_back(PreviewSegment(a.x, a.y, b.x, b.y));
                    mark(a);
                }
                text = QStringLiteral("【図形認識】閉じた線（") + QString::number(n) +
                       QStringLiteral("本）");
                break;
            }
            default:
                live.push_back(PreviewSegment(plan.start.x, plan.start.y, plan.end.x, plan.end.y));
                if (start_.kind == SnapKind::kGrid) mark(start_);
                mark(plan.end);
                text = LineMessage(plan.end);
                break;
        }
        site_.Feedback().SetLive(std::move(live));
        site_.ShowFeedback();
        site_.ShowMessage(text);
    }

    // Length and angle as the line will be written.
    QString LineMessage(const SnapPoint& end) const {
        double x1 = start_.x, y1 = start_.y, x2 = end.x, y2 = end.y;
        site_.ToFileUnits(x1, y1);
        site_.ToFileUnits(x2, y2);
        const double dx = x2 - x1, dy = y2 - y1;
        const double length = std::hypot(dx, dy);
        double angle = length > 0.0 ? std::atan2(dy, dx) * 180.0 / kPi : 0.0;
        if (angle < 0.0) angle += 360.0;
        if (QString::number(angle, 'f', 1) == QStringLiteral("360.0")) angle = 0.0;
        const QString head = site_.ShapesOn() && !shift_ ? QStringLiteral("【図形認識】線　長さ ")
                                                         : QStringLiteral("【線の作図】長さ ");
        return head + Short(length, 3) + QStringLiteral("　角度 ") +
               QString::number(angle, 'f', 1) + QStringLiteral("°") +
               (shift_ ? QStringLiteral("（Shift：15°単位）") : QString()) +
               (ctrl_ ? QStringLiteral("（Ctrl：長さ刻み）") : QString());
    }

    struct At {
        double x = 0.0, y = 0.0;
    };
    SnapPoint start_;
    At at_;
    std::vector<StrokePoint> path_;  // the stroke's points in world units, from the press on
    bool pressed_ = false;
    bool moved_ = false;
};

}  // namespace

std::unique_ptr<DrawMode> MakeLineMode(ModeSite& site) {
    return std::make_unique<LineMode>(site);
}
