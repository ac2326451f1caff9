// The line mode: a stroke adds a line from the point its press takes to the point its release
// takes, a tap adds a point. While the stroke goes on, the line it will add is shown from the
// start to the point the pointer would take now, with its length and angle in the message
// line; with Shift held the end keeps to the nearest multiple of 15 degrees from the start, and
// with Ctrl held the line's length to a whole number of grid steps.
#include <cmath>

#include "editor/DrawMode.h"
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
        site_.Feedback().ClearLive();
        if (OnEntity(start_.kind))
            for (const OverlayMark& m : SnapMarks(start_)) site_.Feedback().AddPress(m);
        site_.ShowFeedback();
    }

    void Move(double x, double y) override {
        if (!pressed_) return;
        site_.Feedback().AddPress(TrailDot(x, y));
        at_ = {x, y};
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
        const SnapPoint start = site_.Snap(x1, y1);
        const SnapPoint end = End(start, x2, y2);
        // The point taken at the end is marked with the start's for a while.
        if (OnEntity(end.kind))
            for (const OverlayMark& m : SnapMarks(end)) site_.Feedback().AddPress(m);
        double qx1 = start.x, qy1 = start.y, qx2 = end.x, qy2 = end.y;
        site_.ToFileUnits(qx1, qy1);
        site_.ToFileUnits(qx2, qy2);
        site_.ShowMessage(Prompt());
        site_.AddLineOrPoint(qx1, qy1, qx2, qy2);
    }

    void Cancel() override {
        pressed_ = moved_ = false;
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

    void Preview() {
        const SnapPoint end = End(start_, at_.x, at_.y);
        OverlayMark line;
        line.shape = OverlayMark::Shape::kSegment;
        line.a = Device(start_.x, start_.y);
        line.b = Device(end.x, end.y);
        line.colour = site_.NewEntityColour();
        line.width = 0;
        line.style = site_.NewEntityPenStyle();
        std::vector<OverlayMark> live{line};
        if (start_.kind == SnapKind::kGrid)
            for (const OverlayMark& m : SnapMarks(start_)) live.push_back(m);
        for (const OverlayMark& m : SnapMarks(end)) live.push_back(m);
        site_.Feedback().SetLive(std::move(live));
        site_.ShowFeedback();

        // Length and angle as the line will be written.
        double x1 = start_.x, y1 = start_.y, x2 = end.x, y2 = end.y;
        site_.ToFileUnits(x1, y1);
        site_.ToFileUnits(x2, y2);
        const double dx = x2 - x1, dy = y2 - y1;
        const double length = std::hypot(dx, dy);
        double angle = length > 0.0 ? std::atan2(dy, dx) * 180.0 / kPi : 0.0;
        if (angle < 0.0) angle += 360.0;
        if (QString::number(angle, 'f', 1) == QStringLiteral("360.0")) angle = 0.0;
        site_.ShowMessage(QStringLiteral("【線の作図】長さ ") + Short(length, 3) +
                          QStringLiteral("　角度 ") + QString::number(angle, 'f', 1) +
                          QStringLiteral("°") +
                          (shift_ ? QStringLiteral("（Shift：15°単位）") : QString()) +
                          (ctrl_ ? QStringLiteral("（Ctrl：長さ刻み）") : QString()));
    }

    struct At {
        double x = 0.0, y = 0.0;
    };
    SnapPoint start_;
    At at_;
    bool pressed_ = false;
    bool moved_ = false;
};

}  // namespace

std::unique_ptr<DrawMode> MakeLineMode(ModeSite& site) {
    return std::make_unique<LineMode>(site);
}
