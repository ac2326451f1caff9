// The drafting snaps on a drawing: the outlines near the pointer become DraftCurves (with the
// entity's coordinates divided by its scale, as drawn), and the points of each kind are
// searched among them, nearest to the pointer first.
#include "render/DraftPoints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "model/Drawing.h"
#include "model/EntityPickIndex.h"
#include "model/EntityVisit.h"
#include "render/PickPoint.h"
#include "util/DraftGeometry.h"
#include "util/Geometry.h"

namespace {

// The kinds whose outlines the drafting snaps look at.
inline constexpr EntityKindOrder<kKindLine, kKindCircle, kKindArc, kKindSolid2, kKindSolid3,
                                 kKindSolid4>
    kOutlineOrder{};

constexpr int kKeyShift = 27;
constexpr std::uint32_t kKeyIndex = (1u << kKeyShift) - 1;
// At most this many outlines near the pointer are looked at (the nearest); their crossings are
// computed pair by pair.
constexpr std::size_t kMaxCurves = 48;
constexpr std::size_t kMaxCrossings = 8;

// How far from the pointer a point of the pick box can lie: its half diagonal (and a hair
// for rounding).
double BoxReach(const PickSearch& at) {
    return at.r * std::sqrt(2.0) * (1.0 + 1e-9);
}

struct NearCurve {
    DraftCurve curve;
    int kind = 0;
    double reach = 0.0;
};

DraftCurve ArcCurve(const ArcEntity& e, double s) {
    const double sweep = Norm360(e.endAngle - e.startAngle);
    return DraftCurve::Ellipse(e.cx / s, e.cy / s, e.cr / s, e.axisRatio, e.tilt * kDegToRad,
                               Norm360(e.startAngle) * kDegToRad, sweep * kDegToRad);
}

// Calls seg(x1, y1, x2, y2) for each straight outline of a line or a solid (its edges), in
// the record's own coordinates.
template <EntityKind k, class R, class Seg>
void StraightOutlines(const R& e, Seg&& seg) {
    if constexpr (k == kKindLine || k == kKindSolid2) {
        seg(e.x1, e.y1, e.x2, e.y2);
    } else if constexpr (k == kKindSolid3) {
        seg(e.x1, e.y1, e.x2, e.y2);
        seg(e.x2, e.y2, e.x3, e.y3);
        seg(e.x3, e.y3, e.x1, e.y1);
    } else if constexpr (k == kKindSolid4) {
        seg(e.x1, e.y1, e.x2, e.y2);
        seg(e.x2, e.y2, e.x3, e.y3);
        seg(e.x3, e.y3, e.x4, e.y4);
        seg(e.x4, e.y4, e.x1, e.y1);
    }
}

constexpr bool StraightKind(EntityKind k) {
    return k == kKindLine || k == kKindSolid2 || k == kKindSolid3 || k == kKindSolid4;
}

// Calls add(curve) for each outline of a record of an outline kind.
template <EntityKind k, class R, class Add>
void Outlines(const Drawing& g, const R& e, Add&& add) {
    const double s = g.EntityScale(e.att.layerGroup);
    if constexpr (StraightKind(k)) {
        StraightOutlines<k>(e, [&](double x1, double y1, double x2, double y2) {
            add(DraftCurve::Segment(x1 / s, y1 / s, x2 / s, y2 / s));
        });
    } else if constexpr (k == kKindCircle) {
        add(DraftCurve::Ellipse(e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0, 0.0, 0.0));
    } else if constexpr (k == kKindArc) {
        add(ArcCurve(e, s));
    }
}

// Adds the outlines of a record of an outline kind to the grid's lists, under its key: the
// segments of lines and solids' edges, the ring of a circle, an arc or an ellipse.
template <EntityKind k, class R>
void OutlineItems(const Drawing& g, const R& e, std::uint32_t key,
                  std::vector<OutlineGrid::Segment>& segments,
                  std::vector<OutlineGrid::Ring>& rings) {
    const double s = g.EntityScale(e.att.layerGroup);
    if constexpr (StraightKind(k)) {
        StraightOutlines<k>(e, [&](double x1, double y1, double x2, double y2) {
            segments.push_back({key, x1 / s, y1 / s, x2 / s, y2 / s});
        });
    } else if constexpr (k == kKindCircle) {
        const double r = std::fabs(e.cr / s);
        rings.push_back({key, e.cx / s, e.cy / s, r, r});
    } else {
        const double a = std::fabs(e.cr / s), ratio = std::fabs(e.axisRatio);
        rings.push_back(
            {key, e.cx / s, e.cy / s, a * std::min(1.0, ratio), a * std::max(1.0, ratio)});
    }
}

// The outlines that pass within reach of the pointer, gathered from the grid's cells around it
// (or from every record without a grid).
class NearOutlines {
  public:
    NearOutlines(const Drawing& g, const PickSearch& at, const DisplayAttributes* layers)
        : g_(g), at_(at), visibility_(layers), reach_(BoxReach(at)) {}

    std::vector<NearCurve>& Gather(PickIndexCache* grid) {
        curves_.clear();
        const double m = 1.5 * at_.r;
        const PickBox query{at_.x - m, at_.y - m, at_.x + m, at_.y + m};
        EntityPickIndex* index = grid && std::isfinite(m) ? &grid->For(g_) : nullptr;
        bool queried = false;
        if (index) {
            index->outlineFound.clear();
            queried = index->outlines.Query(query, index->outlineFound);
        }
        if (queried) {
            std::vector<std::uint32_t>& found = index->outlineFound;
            std::sort(found.begin(), found.end());
            found.erase(std::unique(found.begin(), found.end()), found.end());
            auto key = found.begin();
            std::uint32_t rank = 0;
            ForEachKind(kOutlineOrder, [&](auto kind) {
                constexpr EntityKind k = decltype(kind)::value;
                const auto records = KindRecords<k>(g_);
                const std::size_t built = RecordsInIndex(g_, *index, k, records.size());
                for (; key != found.end() && (*key >> kKeyShift) == rank; ++key) {
                    const std::size_t i = *key & kKeyIndex;
                    if (i < built) Take<k>(records[i]);
                }
                ++rank;
                for (std::size_t i = built; i < records.size(); ++i) Take<k>(records[i]);
                return true;
            });
        } else {
            ForEachKind(kOutlineOrder, [&](auto kind) {
                constexpr EntityKind k = decltype(kind)::value;
                for (const auto& e : KindRecords<k>(g_)) Take<k>(e);
                return true;
            });
        }
        if (curves_.size() > kMaxCurves) {
            std::nth_element(
                curves_.begin(), curves_.begin() + kMaxCurves, curves_.end(),
                [](const NearCurve& a, const NearCurve& b) { return a.reach < b.reach; });
            curves_.resize(kMaxCurves);
        }
        return curves_;
    }

  private:
    template <EntityKind k, class R>
    void Take(const R& e) {
        const bool lineKind = k == kKindLine || k == kKindCircle || k == kKindArc;
        if (lineKind ? visibility_.LineHidden(e.att) : visibility_.Hidden(e.att)) return;
        Outlines<k>(g_, e, [&](const DraftCurve& c) {
            if (!c.Usable()) return;
            const double reach = c.ReachFrom(at_.x, at_.y);
            if (reach <= reach_) curves_.push_back({c, static_cast<int>(k), reach});
        });
    }

    const Drawing& g_;
    PickSearch at_;
    PickVisibility visibility_;
    double reach_;
    std::vector<NearCurve> curves_;
};

// Keeps, of the points offered, the one in the pick box nearest to the pointer.
class Nearest {
  public:
    explicit Nearest(const PickSearch& at) : at_(at) {}
    void Offer(double x, double y, int kind) {
        if (!InPickBox(x, y, at_)) return;
        const double d = std::hypot(x - at_.x, y - at_.y);
        if (found_ && !(d < best_)) return;
        found_ = true;
        best_ = d;
        x_ = x;
        y_ = y;
        kind_ = kind;
    }
    bool Take(DraftKind kind, DraftPoint& out) const {
        if (!found_) return false;
        out = {x_, y_, kind, kind_};
        return true;
    }

  private:
    PickSearch at_;
    bool found_ = false;
    double best_ = 0.0, x_ = 0.0, y_ = 0.0;
    int kind_ = 0;
};

}  // namespace

bool FindDraftPoint(const Drawing& g, const DraftSearch& s, const DraftSwitches& on,
                    DraftPoint& out, const DisplayAttributes* layers, PickIndexCache* grid) {
    if (!on.intersection && !on.midpoint && !(on.perpendicular && s.fromStart) && !on.nearest)
        return false;
    if (!(s.at.r >= 0.0) || !std::isfinite(s.at.x) || !std::isfinite(s.at.y)) return false;
    NearOutlines near(g, s.at, layers);
    const std::vector<NearCurve>& curves = near.Gather(grid);
    if (curves.empty()) return false;

    if (on.intersection) {
        // A crossing in the pick box lies within its half diagonal of the pointer.
        const double reach = BoxReach(s.at);
        Nearest best(s.at);
        double xs[kMaxCrossings], ys[kMaxCrossings];
        for (std::size_t i = 0; i < curves.size(); ++i)
            for (std::size_t j = i + 1; j < curves.size(); ++j) {
                const std::size_t n = curves[i].curve.Crossings(
                    curves[j].curve, xs, ys, kMaxCrossings, s.at.x, s.at.y, reach);
                for (std::size_t p = 0; p < n; ++p) best.Offer(xs[p], ys[p], curves[i].kind);
            }
        if (best.Take(DraftKind::kIntersection, out)) return true;
    }
    if (on.midpoint) {
        Nearest best(s.at);
        for (const NearCurve& c : curves) {
            double x = 0.0, y = 0.0;
            if (c.curve.Midpoint(x, y)) best.Offer(x, y, c.kind);
        }
        if (best.Take(DraftKind::kMidpoint, out)) return true;
    }
    if (on.perpendicular && s.fromStart) {
        Nearest best(s.at);
        double xs[2], ys[2];
        for (const NearCurve& c : curves) {
            const std::size_t n = c.curve.PerpendicularFeet(s.startX, s.startY, xs, ys);
            for (std::size_t p = 0; p < n; ++p) best.Offer(xs[p], ys[p], c.kind);
        }
        if (best.Take(DraftKind::kPerpendicular, out)) return true;
    }
    if (on.nearest) {
        Nearest best(s.at);
        for (const NearCurve& c : curves) {
            // Solids' edges are not offered: only lines, circles, arcs and ellipses.
            if (c.kind != kKindLine && c.kind != kKindCircle && c.kind != kKindArc) continue;
            double x = 0.0, y = 0.0;
            if (c.curve.Nearest(s.at.x, s.at.y, x, y)) best.Offer(x, y, c.kind);
        }
        if (best.Take(DraftKind::kNearest, out)) return true;
    }
    return false;
}

void BuildOutlineGrid(const Drawing& g, EntityPickIndex& index) {
    std::vector<OutlineGrid::Segment> segments;
    std::vector<OutlineGrid::Ring> rings;
    std::uint32_t rank = 0;
    ForEachKind(kOutlineOrder, [&](auto kind) {
        constexpr EntityKind k = decltype(kind)::value;
        const auto records = KindRecords<k>(g);
        const std::size_t n =
            std::min(records.size(), static_cast<std::size_t>(std::max(0, index.builtN[k])));
        for (std::size_t i = 0; i < n; ++i)
            OutlineItems<k>(g, records[i], rank << kKeyShift | static_cast<std::uint32_t>(i),
                            segments, rings);
        ++rank;
        return true;
    });
    index.outlines.Build(segments, rings);
}
