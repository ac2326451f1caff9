// What every mode shares: the prompts, the snap marks, the trail's dots, and the dispatch from
// an item of the mode group to its mode.
#include "editor/DrawMode.h"

#include <cmath>

#include "render/ViewWindow.h"
#include "util/Geometry.h"

namespace {

// A full turn is drawn with this many chords; an arc gets its share of them by angle, never fewer
// than 2.
constexpr int kPreviewChords = 96;  // chords of an arc preview over a whole turn

}  // namespace

// Any value other than grid base, line and arc, including kModeView and out-of-range numbers, gets
// the view-operation prompt.
QString ModePrompt(int mode) {
    switch (mode) {
        case kModeGridBase:
            return QStringLiteral("【目盛基準点】目盛の基準点を指定して下さい");
        case kModeLine:
            return QStringLiteral(
                "【線の作図】マウス左ドラッグ／ペンで線の作図を行って下さい（Esc：直前削除）");
        case kModeArc:
            return QStringLiteral(
                "【円弧作図】マウス左ドラッグ／ペンで円弧始点～円弧通過点を"
                "指定して下さい（Esc：直前削除）");
        default:
            return QStringLiteral("【画面操作】マウス左ドラッグ／ペンでの拡大縮小移動が出来ます");
    }
}

QString ArcSecondPrompt(bool afterTap) {
    return afterTap ? QStringLiteral(
                          "【円弧作図】マウス左ドラッグ／ペンで円弧通過点～円弧終点を"
                          "指定して下さい（Esc：直前削除）")
                    : QStringLiteral(
                          "【円弧作図】マウス左ドラッグ／ペンで円弧終点を指定して下さい（Esc"
                          "：直前削除）");
}

// Like ModePrompt, an unknown value falls back to the view mode, so every int yields some mode.
std::unique_ptr<DrawMode> MakeMode(int mode, ModeSite& site) {
    switch (mode) {
        case kModeGridBase:
            return MakeGridBaseMode(site);
        case kModeLine:
            return MakeLineMode(site);
        case kModeArc:
            return MakeArcMode(site);
        default:
            return MakeViewMode(site);
    }
}

// Only the live marks are cleared, so press marks from a stroke still in progress stay on the
// overlay.
void DrawMode::Leave() {
    site_.Feedback().ClearLive();
    site_.ShowFeedback();
    site_.ShowMessage(Prompt());
}

// Press marks and live marks both go, and the overlay is shown at once.
void DrawMode::Cancel() {
    site_.Feedback().Clear();
    site_.ShowFeedback();
}

// The overlay is cleared but not shown; the arc mode marks its pending points again right after
// calling this.
void DrawMode::ViewChanged() {
    site_.Feedback().Clear();
}

QPoint DrawMode::Device(double x, double y) const {
    const ViewWindow& v = site_.SiteView();
    return {v.WorldToDevX(x), v.WorldToDevY(y)};
}

int DrawMode::DevPixels(int logical) const {
    return site_.SiteView().DevPixels(logical);
}

// Grid nodes and places taken as they are lie on no entity; every other kind counts.
bool OnEntity(SnapKind kind) {
    return kind != SnapKind::kNone && kind != SnapKind::kGrid;
}

std::vector<OverlayMark> DrawMode::SnapMarks(const SnapPoint& p) const {
    OverlayMark m;
    m.a = Device(p.x, p.y);
    m.colour = site_.NewEntityColour();
    // The marks of points on entities are 10 logical pixels across, drawn 2 pixels wide.
    m.size = DevPixels(5);
    m.width = DevPixels(2);
    switch (p.kind) {
        case SnapKind::kEntity:
            m.shape = OverlayMark::Shape::kSquare;
            return {m};
        case SnapKind::kIntersection:
            m.shape = OverlayMark::Shape::kX;
            return {m};
        case SnapKind::kMidpoint:
            m.shape = OverlayMark::Shape::kTriangle;
            return {m};
        case SnapKind::kPerpendicular:
            m.shape = OverlayMark::Shape::kRightAngle;
            return {m};
        case SnapKind::kNearest:
            m.shape = OverlayMark::Shape::kDiamond;
            return {m};
        // The grid cross is drawn smaller and thinner than the marks on entities.
        case SnapKind::kGrid:
            m.shape = OverlayMark::Shape::kCross;
            m.size = DevPixels(4);
            m.width = DevPixels(1);
            return {m};
        // A place taken as it is gets no mark; passing the empty result to SetLive removes the
        // hover mark.
        default:
            return {};
    }
}

OverlayMark DrawMode::TrailDot(double x, double y) const {
    OverlayMark m;
    m.shape = OverlayMark::Shape::kDot;
    m.a = Device(x, y);
    m.size = DevPixels(3);
    m.colour = site_.NewEntityColour();
    return m;
}

void DrawMode::ShowSnapAt(double x, double y) {
    const SnapPoint p = site_.Snap(x, y);
    site_.Feedback().SetLive(SnapMarks(p));
    site_.ShowFeedback();
    const QString text = SnapMessage(p);
    // An empty snap message falls back to the mode's prompt, so the message line is never left
    // blank.
    site_.ShowMessage(text.isEmpty() ? Prompt() : text);
}

OverlayMark DrawMode::PreviewSegment(double x1, double y1, double x2, double y2) const {
    OverlayMark line;
    line.shape = OverlayMark::Shape::kSegment;
    line.a = Device(x1, y1);
    line.b = Device(x2, y2);
    line.colour = site_.NewEntityColour();
    line.width = 0;
    line.style = site_.NewEntityPenStyle();
    return line;
}

void DrawMode::ArcChords(const SnapPoint& a, const SnapPoint& b, const SnapPoint& c,
                         std::vector<OverlayMark>& out) const {
    // d is twice the signed area of the triangle abc; it is zero when the points lie on a line,
    // and then no circle passes through them.
    const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (std::fabs(d) <= kTiny || !std::isfinite(d)) return;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    // These are the circumcentre formulas; for a = (1, 0), b = (0, 1), c = (-1, 0), d = 4 and the
    // centre is (0, 0), with r = 1.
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
    // In the example, |span| = π gives ceil(0.5 × 96) = 48 chords; the minimum of 2 still shows a
    // bend on very short arcs.
    const int n =
        std::max(2, static_cast<int>(std::ceil(std::fabs(span) / (2.0 * kPi) * kPreviewChords)));
    // The first chord starts exactly at a, not at a recomputed point, so it begins on the marked
    // start.
    double fx = a.x, fy = a.y;
    for (int i = 1; i <= n; ++i) {
        const double t = ta + span * i / n;
        const double tx = cx + r * std::cos(t), ty = cy + r * std::sin(t);
        out.push_back(PreviewSegment(fx, fy, tx, ty));
        fx = tx;
        fy = ty;
    }
}

void DrawMode::CircleChords(double cx, double cy, double r, std::vector<OverlayMark>& out) const {
    // Zero, negative and non-finite radii draw nothing.
    if (!std::isfinite(r) || !(r > 0.0)) return;
    double fx = cx + r, fy = cy;
    // The chords start at angle 0 and the last one ends at 2π, which closes the circle.
    for (int i = 1; i <= kPreviewChords; ++i) {
        const double t = 2.0 * kPi * i / kPreviewChords;
        const double tx = cx + r * std::cos(t), ty = cy + r * std::sin(t);
        out.push_back(PreviewSegment(fx, fy, tx, ty));
        fx = tx;
        fy = ty;
    }
}

void DrawMode::AddArcThrough(double ax, double ay, double bx, double by, double cx, double cy) {
    double ox = 0.0, oy = 0.0, r = 0.0, sa = 0.0, ea = 0.0;
    bool ccw = false;
    // Only a result of 1 adds the arc; any other result beeps and drops the stroke, so its press
    // marks disappear.
    if (Circle3P(ox, oy, r, ax, ay, bx, by, cx, cy, sa, ea, ccw) == 1) {
        site_.AddArc(ox, oy, r, sa, ea);
    } else {
        site_.Beep();
        site_.DropStroke();
    }
}
