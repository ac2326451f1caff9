// Whether the newest entity, drawn onto a picture of the drawing, leaves that picture as a full
// redraw would draw it. The full redraw draws the newest entity last of its kind, before the
// kinds that follow (after a line: circles, arcs, points, marks, texts and dimensions); drawn
// onto the picture, it lies over those instead. The two pictures differ only where an entity
// of a following kind, as the picture shows it, puts a pixel where the newest one put one.
// Each such entity is tested by a box that holds its drawing (texts by their laid-out run,
// marks by their drawn size) against the part of the picture the newest entity was drawn on,
// grown by a few pixels. A box may be larger than the drawing, which costs a redraw; it is
// never smaller.
#include <algorithm>
#include <cmath>
#include <optional>

#include "model/Drawing.h"
#include "model/EntityVisit.h"
#include "render/DisplayAttributes.h"
#include "render/DrawEntities.h"
#include "render/EntityVisibility.h"
#include "render/Primitives.h"
#include "util/Geometry.h"

namespace {

using entity_visibility::Shown;

constexpr InkBox kEverywhere{-INFINITY, -INFINITY, INFINITY, INFINITY};

// Logical pixels kept between the newest entity's drawing and the box of a later one: every
// entity pen is one device pixel wide (a text's bar three, held by its box), and every point
// is rounded to a pixel.
constexpr double kApartPixels = 4.0;

bool HasNaN(const InkBox& b) {
    return std::isnan(b.x1) || std::isnan(b.y1) || std::isnan(b.x2) || std::isnan(b.y2);
}

// The box of a disc; a NaN makes it hold everything.
InkBox Disc(double cx, double cy, double r) {
    const InkBox b{cx - r, cy - r, cx + r, cy + r};
    return HasNaN(b) ? kEverywhere : b;
}

InkBox SegmentBox(double x1, double y1, double x2, double y2) {
    const InkBox b{std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2)};
    // fmin and fmax pass over a NaN.
    return std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2) ? kEverywhere : b;
}

// The box of an ellipse's arc as WorldArc and WorldEllipse draw it (radius r, ratio flat, tilt,
// from the parameter start over sweep, in radians; whole: the closed ellipse): the arc's ends
// and the parameters where x or y turn, when the arc passes them. The chords between the
// arc's points lie within it.
InkBox ArcBox(double cx, double cy, double r, double flat, double tilt, double start, double sweep,
              bool whole) {
    const double ct = std::cos(tilt), st = std::sin(tilt);
    // x = cx + ax cos t + bx sin t, y = cy + ay cos t + by sin t.
    const double ax = r * ct, bx = -r * flat * st, ay = r * st, by = r * flat * ct;
    if (whole) {
        const InkBox b{cx - std::hypot(ax, bx), cy - std::hypot(ay, by), cx + std::hypot(ax, bx),
                       cy + std::hypot(ay, by)};
        return HasNaN(b) ? kEverywhere : b;
    }
    InkBox b{INFINITY, INFINITY, -INFINITY, -INFINITY};
    auto add = [&](double t) {
        const double x = cx + ax * std::cos(t) + bx * std::sin(t);
        const double y = cy + ay * std::cos(t) + by * std::sin(t);
        b = {std::fmin(b.x1, x), std::fmin(b.y1, y), std::fmax(b.x2, x), std::fmax(b.y2, y)};
    };
    add(start);
    add(start + sweep);
    const double turns[] = {std::atan2(bx, ax), std::atan2(by, ay)};
    for (double t : turns) {
        for (double u : {t, t + kPi}) {
            // Whether u lies on the arc, a turn counted from its start.
            const double past = std::fmod(std::fmod(u - start, 2.0 * kPi) + 2.0 * kPi, 2.0 * kPi);
            if (past <= sweep) add(u);
        }
    }
    const bool bad = !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) ||
                     !std::isfinite(flat) || !std::isfinite(tilt) || !std::isfinite(start) ||
                     !std::isfinite(sweep);
    return bad || HasNaN(b) ? kEverywhere : b;
}

// Where the newest entity put its pixels, within the view grown by the margin: a segment or a
// box, each with the margin about it.
class NewArea {
  public:
    // A segment: a line. Empty when it lies wholly outside the view.
    NewArea(const ViewWindow& v, double margin, double x1, double y1, double x2, double y2)
        : segment_(true), m_(margin) {
        const InkBox view = View(v);
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
            // Not drawn as a line: kept as the whole view, which anything seen meets.
            segment_ = false;
            SetBox(view, view);
            return;
        }
        // The part within the view (Liang-Barsky).
        double t0 = 0.0, t1 = 1.0;
        if (!ClipT(x1, y1, x2, y2, view, t0, t1)) {
            empty_ = true;
            return;
        }
        const double dx = x2 - x1, dy = y2 - y1;
        x1_ = x1 + t0 * dx;
        y1_ = y1 + t0 * dy;
        x2_ = x1 + t1 * dx;
        y2_ = y1 + t1 * dy;
        bounds_ = SegmentBox(x1_, y1_, x2_, y2_);
        Grow(bounds_, m_);
    }
    // A box: an arc or a point, or a box that holds a line.
    NewArea(const ViewWindow& v, double margin, const InkBox& b) : m_(margin) {
        SetBox(View(v), b);
    }

    bool Empty() const { return empty_; }

    // Whether b, a box of a later entity's drawing, may meet the area. A NaN meets.
    bool Meets(const InkBox& b) const {
        if (empty_) return false;
        if (b.x2 < bounds_.x1 || b.x1 > bounds_.x2 || b.y2 < bounds_.y1 || b.y1 > bounds_.y2)
            return false;
        if (!segment_) return true;
        InkBox g = b;
        Grow(g, m_);
        if (HasNaN(g)) return true;
        double t0 = 0.0, t1 = 1.0;
        return ClipT(x1_, y1_, x2_, y2_, g, t0, t1);
    }

    // Whether the whole area lies within distance r of (cx, cy): inside a circle of radius r
    // and more, which then puts no pixel there.
    bool Within(double cx, double cy, double r) const {
        const double dx = std::fmax(std::fabs(bounds_.x1 - cx), std::fabs(bounds_.x2 - cx));
        const double dy = std::fmax(std::fabs(bounds_.y1 - cy), std::fabs(bounds_.y2 - cy));
        return r > 0.0 && dx * dx + dy * dy < r * r;
    }

  private:
    InkBox View(const ViewWindow& v) const {
        InkBox b{v.ViewMinX, v.ViewMinY, v.ViewMaxX, v.ViewMaxY};
        Grow(b, m_);
        return HasNaN(b) ? kEverywhere : b;
    }
    static void Grow(InkBox& b, double m) { b = {b.x1 - m, b.y1 - m, b.x2 + m, b.y2 + m}; }
    void SetBox(const InkBox& view, InkBox b) {
        if (HasNaN(b)) b = kEverywhere;
        Grow(b, m_);
        bounds_ = {std::fmax(b.x1, view.x1), std::fmax(b.y1, view.y1), std::fmin(b.x2, view.x2),
                   std::fmin(b.y2, view.y2)};
        empty_ = bounds_.x1 > bounds_.x2 || bounds_.y1 > bounds_.y2;
    }
    // Narrows [t0, t1] of the segment to its part in b; false when none is left.
    static bool ClipT(double x1, double y1, double x2, double y2, const InkBox& b, double& t0,
                      double& t1) {
        auto edge = [&](double p, double q) {
            // The part where p t <= q.
            if (p == 0.0) return q >= 0.0;
            const double r = q / p;
            if (p < 0.0) {
                if (r > t1) return false;
                t0 = std::fmax(t0, r);
            } else {
                if (r < t0) return false;
                t1 = std::fmin(t1, r);
            }
            return true;
        };
        const double dx = x2 - x1, dy = y2 - y1;
        return edge(-dx, x1 - b.x1) && edge(dx, b.x2 - x1) && edge(-dy, y1 - b.y1) &&
               edge(dy, b.y2 - y1);
    }

    bool segment_ = false;
    bool empty_ = false;
    double x1_ = 0.0, y1_ = 0.0, x2_ = 0.0, y2_ = 0.0;  // the segment
    double m_ = 0.0;
    InkBox bounds_{};  // the area with its margin, within the view
};

// The radius about a point's position that holds its dot (DrawPointMark's code 0): its pen's
// half width and point radius, at least one pixel.
double PointReach(const DisplayAttributes& attr, const EntityAttributes& a, double onePixel) {
    const double w = a.width != 0 ? a.width * 0.01 : attr.PenWidth(a.colour);
    return std::fabs(w) / 2 + std::fabs(attr.PenPointRadius(a.colour)) + onePixel;
}

// The radius about a mark's position that holds its symbol (DrawPointMark): the arrows reach
// 7.6 sizes, the dot of code -3 its pen's table width in sizes, code 0 a point's dot.
double MarkReach(const DisplayAttributes& attr, const MarkEntity& e, double onePixel) {
    const double f = e.scale <= kTiny ? 1.0 : e.scale;
    return std::fmax(f * std::fmax(8.0, std::fabs(attr.PenWidth(e.att.colour))),
                     PointReach(attr, e.att, onePixel)) +
           onePixel;
}

InkBox ArcRecordBox(const ArcEntity& e, double s) {
    const double start = Norm360(e.startAngle);
    const double sweep = Norm360(e.endAngle - e.startAngle);
    return ArcBox(e.cx / s, e.cy / s, e.cr / s, e.axisRatio, e.tilt * kDegToRad, start * kDegToRad,
                  sweep * kDegToRad, std::fabs(sweep) <= kTiny);
}

}  // namespace

bool NewestCovered(const Drawing& g, const Canvas& C) {
    if (g.Entities().order.Empty()) return true;
    const int kind = g.Entities().order.Last().kind;
    const ViewWindow& v = C.View();
    if (!v.Fitted()) return true;
    const Shown shown(C, C.Context().viewCull);
    const DisplayAttributes& attr = shown.Attr();
    const double margin = v.WorldPixels(kApartPixels);
    const double onePixel = v.WorldPixels(1.0);

    // Where the newest entity was drawn; not shown, it was not drawn at all.
    std::optional<NewArea> area;
    switch (kind) {
        case kKindLine: {
            const auto records = KindRecords<kKindLine>(g);
            if (records.empty()) return true;
            const LineEntity& e = records.back();
            if (!shown.Line(g, e)) return false;
            const double s = g.EntityScale(e.att.layerGroup);
            area.emplace(v, margin, e.x1 / s, e.y1 / s, e.x2 / s, e.y2 / s);
            break;
        }
        case kKindArc: {
            const auto records = KindRecords<kKindArc>(g);
            if (records.empty()) return true;
            const ArcEntity& e = records.back();
            if (!shown.Line(g, e)) return false;
            area.emplace(v, margin, ArcRecordBox(e, g.EntityScale(e.att.layerGroup)));
            break;
        }
        case kKindPoint: {
            const auto records = KindRecords<kKindPoint>(g);
            if (records.empty()) return true;
            const PointEntity& e = records.back();
            if (!shown.Entity(g, e)) return false;
            const double s = g.EntityScale(e.att.layerGroup);
            area.emplace(v, margin, Disc(e.px / s, e.py / s, PointReach(attr, e.att, onePixel)));
            break;
        }
        default:
            return true;
    }
    if (area->Empty()) return false;

    // The kinds the full redraw draws after the newest one's, as it shows them.
    const bool hide = shown.AuxHidden();
    auto circles = [&] {
        for (const CircleEntity& e : KindRecords<kKindCircle>(g)) {
            if (!shown.Line(g, e)) continue;
            const double s = g.EntityScale(e.att.layerGroup);
            const double cx = e.cx / s, cy = e.cy / s, r = std::fabs(e.cr / s);
            // Well inside the ring the circle puts no pixel: its chords cut inside it by a
            // thousandth of its radius, a hundredth leaves room.
            if (area->Meets(Disc(cx, cy, r)) && !area->Within(cx, cy, 0.99 * r - margin))
                return true;
        }
        return false;
    };
    auto arcs = [&] {
        for (const ArcEntity& e : KindRecords<kKindArc>(g)) {
            if (!shown.Line(g, e)) continue;
            // The ellipse's reach first: most arcs lie far away, and the arc's own box costs
            // its trigonometry.
            const double s = g.EntityScale(e.att.layerGroup);
            if (area->Meets(Disc(e.cx / s, e.cy / s,
                                 entity_visibility::EllipseReach(e.cr / s, e.axisRatio))) &&
                area->Meets(ArcRecordBox(e, s)))
                return true;
        }
        return false;
    };
    auto points = [&] {
        for (const PointEntity& e : KindRecords<kKindPoint>(g)) {
            if (!shown.Entity(g, e)) continue;
            const double s = g.EntityScale(e.att.layerGroup);
            if (area->Meets(Disc(e.px / s, e.py / s, PointReach(attr, e.att, onePixel))))
                return true;
        }
        return false;
    };
    auto marks = [&] {
        for (const MarkEntity& e : KindRecords<kKindMark>(g)) {
            if (!shown.Entity(g, e)) continue;
            const double s = g.EntityScale(e.att.layerGroup);
            if (area->Meets(Disc(e.px / s, e.py / s, MarkReach(attr, e, onePixel)))) return true;
        }
        return false;
    };
    auto textMeets = [&](const TextEntity& e) {
        InkBox b{};
        return entity_visibility::TextBox(C, g, e, b) && area->Meets(b);
    };
    auto texts = [&] {
        for (const TextEntity& e : KindRecords<kKindText>(g))
            if (shown.Entity(g, e) && textMeets(e)) return true;
        return false;
    };
    auto dims = [&] {
        for (const DimensionEntity& e : KindRecords<kKindDim>(g)) {
            // As DrawAll and DrawDimension show them: by the dimension's layer, the auxiliary
            // parts hidden with auxiliary display off.
            if (attr.LayerState(entity_visibility::LayerIndex(e.att)) == 3) continue;
            const LineEntity& l = e.line;
            if (!(hide && (l.att.lineType == 9 || l.att.colour == 9))) {
                const double s = g.EntityScale(l.att.layerGroup);
                if (area->Meets(SegmentBox(l.x1 / s, l.y1 / s, l.x2 / s, l.y2 / s))) return true;
            }
            if (!(hide && e.text.att.colour == 9) && textMeets(e.text)) return true;
        }
        return false;
    };
    switch (kind) {
        case kKindLine:
            return circles() || arcs() || points() || marks() || texts() || dims();
        case kKindArc:
            return points() || marks() || texts() || dims();
        default:  // a point
            return marks() || texts() || dims();
    }
}
