// Picking: PickPoint visits the kinds in a fixed order, the entities of a kind by rising
// index, and returns the first defining point that the search hits. Points and marks come
// before everything else, so a point entity wins over a line end beside it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Drawing.h"
#include "model/EntityPickIndex.h"
#include "model/EntityVisit.h"
#include "render/DisplayAttributes.h"
#include "render/DraftPoints.h"
#include "render/PickPoint.h"
#include "render/Primitives.h"
#include "render/ScratchPoints.h"
#include "util/Geometry.h"
#include "util/PickGeometry.h"

namespace {

// The candidates of one entity, with its coordinates already divided by its scale s.
struct Picker {
    const PickSearch& q;
    double& px;
    double& py;

    bool Point(double x, double y, double s) {
        if (!InPickBox(x / s, y / s, q)) return false;
        px = x / s;
        py = y / s;
        return true;
    }
};

// True when no point of the ellipse c, nor its centre, can be hit from the search: S lies
// farther from the centre than the largest radius plus the pick box's half diagonal. The
// exact tests cost trigonometry; this keeps a pick on empty paper cheap.
// A ring also offers the ends of its inner ellipse (radius ri, ratio hi).
bool OutOfReach(const PickSearch& q, const PickEllipseShape& c, double ri = 0.0, double hi = 0.0) {
    const double outer = c.a * std::max(1.0, std::fabs(c.he));
    const double inner = std::fabs(ri) * std::max(1.0, std::fabs(hi));
    const double reach = std::max(outer, inner) + 1.5 * q.r;
    const double dx = q.x - c.cx, dy = q.y - c.cy;
    return dx * dx + dy * dy > reach * reach;
}

PickEllipseShape ArcSolidShape(double cx, double cy, double cr, double he, double ka, double sa,
                               double da, double s) {
    return {cx / s, cy / s, cr / s, he, sa, da, ka};
}

PickEllipseShape CircleShape(const CircleEntity& e, double s) {
    return {e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0, 2.0 * kPi, 0.0};
}

PickEllipseShape ArcShape(const ArcEntity& e, double s) {
    const double sa = Norm360(e.startAngle);
    const double da = Norm360(e.endAngle - e.startAngle);
    return {e.cx / s,       e.cy / s,       e.cr / s,          e.axisRatio,
            sa * kDegToRad, da * kDegToRad, e.tilt * kDegToRad};
}

// True for an arc whose span is a whole turn: it is picked as a closed ellipse.
bool WholeArc(const ArcEntity& e) {
    return std::fabs(Norm360(e.endAngle - e.startAngle)) <= kTiny;
}

template <class T>
PickEllipseShape SolidShape(const T& e, double s) {
    return ArcSolidShape(e.cx, e.cy, e.cr, e.axisRatio, e.tilt, e.startAngle, e.spanAngle, s);
}

// Arc solids whose shape code draws the end tangents: their corner can lie far outside the
// ellipse, so no reach limits them.
bool TangentSolid(const ArcSolidEntity& e) {
    return e.shape != 100 && e.shape != 0 && e.shape != 5;
}

// The inner flatness of a ring band that keeps the band equally wide along both axes.
double BandInnerRatio(const RingSolidEntity& e) {
    return (e.axisRatio * e.cr - e.cr) / e.innerRadius + 1.0;
}

// ---- Reach boxes for the pick grid ----
// An entity can be hit only from a search point within 1.5 half sides of the pick box of one
// of its reach boxes: its candidate points (hit within one half side), or the square around
// an ellipse's centre of its OutOfReach radius without the search margin.

constexpr PickBox kUnbounded{-INFINITY, -INFINITY, INFINITY, INFINITY};

// A candidate point's box; a NaN coordinate makes it unbounded, so that the grid tests it on
// every query.
PickBox At(double x, double y, double s) {
    const double px = x / s, py = y / s;
    if (std::isnan(px) || std::isnan(py)) return kUnbounded;
    return {px, py, px, py};
}

PickBox Around(double cx, double cy, double reach) {
    if (std::isnan(cx) || std::isnan(cy) || std::isnan(reach)) return kUnbounded;
    return {cx - reach, cy - reach, cx + reach, cy + reach};
}

// The radius of OutOfReach without the search margin.
double CurveReach(const PickEllipseShape& c, double ri = 0.0, double hi = 0.0) {
    const double outer = c.a * std::max(1.0, std::fabs(c.he));
    const double inner = std::fabs(ri) * std::max(1.0, std::fabs(hi));
    return std::max(outer, inner);
}

PickBox CurveBox(const PickEllipseShape& c, double ri = 0.0, double hi = 0.0) {
    return Around(c.cx, c.cy, CurveReach(c, ri, hi));
}

// Keys of the pick grid: the kind's place in the pick order above the record's index.
constexpr int kPickKeyShift = 27;
constexpr std::uint32_t kPickKeyIndex = (1u << kPickKeyShift) - 1;

// Calls add(box) for each reach box of one record, after the candidates PickPoint tries
// for its kind.
template <class R, class Kind, class Add>
void ReachBoxes(const Drawing& g, const R& e, Kind, Add&& add) {
    constexpr EntityKind k = Kind::value;
    if constexpr (k == kKindDim) {
        const double s = g.EntityScale(e.line.att.layerGroup);
        add(At(e.line.x1, e.line.y1, s));
        add(At(e.line.x2, e.line.y2, s));
        add(At(e.text.x1, e.text.y1, g.EntityScale(e.text.att.layerGroup)));
    } else {
        const double s = g.EntityScale(e.att.layerGroup);
        if constexpr (k == kKindPoint || k == kKindMark) {
            add(At(e.px, e.py, s));
        } else if constexpr (k == kKindLine || k == kKindSolid2) {
            add(At(e.x1, e.y1, s));
            add(At(e.x2, e.y2, s));
        } else if constexpr (k == kKindSolid3) {
            add(At(e.x1, e.y1, s));
            add(At(e.x2, e.y2, s));
            add(At(e.x3, e.y3, s));
        } else if constexpr (k == kKindSolid4) {
            add(At(e.x1, e.y1, s));
            add(At(e.x2, e.y2, s));
            add(At(e.x3, e.y3, s));
            add(At(e.x4, e.y4, s));
        } else if constexpr (k == kKindText) {
            add(At(e.x1, e.y1, s));
        } else if constexpr (k == kKindCircle) {
            add(CurveBox(CircleShape(e, s)));
        } else if constexpr (k == kKindArc) {
            add(CurveBox(ArcShape(e, s)));
        } else if constexpr (k == kKindSolidC) {
            add(TangentSolid(e) ? kUnbounded : CurveBox(SolidShape(e, s)));
        } else if constexpr (k == kKindSolidE) {
            add(CurveBox(SolidShape(e, s)));
        } else if constexpr (k == kKindSolidO) {
            add(CurveBox(SolidShape(e, s), e.innerRadius / s, e.axisRatio));
        } else if constexpr (k == kKindSolidG) {
            add(CurveBox(SolidShape(e, s), e.innerRadius / s, BandInnerRatio(e)));
        } else {
            add(kUnbounded);
        }
    }
}

}  // namespace

PickVisibility::PickVisibility(const DisplayAttributes* layers)
    : attr_(layers ? *layers : DefaultDisplayAttributes()),
      auxiliaryHidden_(attr_.AuxiliaryShown() == 0) {}

bool PickVisibility::Hidden(const EntityAttributes& a) const {
    return attr_.LayerState(a.layerGroup * 16 + a.layer) == 3 ||
           (auxiliaryHidden_ && a.colour == 9);
}

bool PickVisibility::LineHidden(const EntityAttributes& a) const {
    return Hidden(a) || (auxiliaryHidden_ && a.lineType == 9);
}

bool PickPoint(const Drawing& g, double srx, double sry, double sra, int& etp, int& eno,
               double& picx, double& picy, const DisplayAttributes* layers, PickIndexCache* grid) {
    picx = 0.0;
    picy = 0.0;
    etp = 0;
    eno = 0;
    const PickVisibility visibility(layers);
    const PickSearch q{srx, sry, sra};
    Picker pick{q, picx, picy};

    auto hidden = [&](const EntityAttributes& a) { return visibility.Hidden(a); };
    auto lineHidden = [&](const EntityAttributes& a) { return visibility.LineHidden(a); };

    auto candidates = [&](const auto& e, auto kind) -> bool {
        constexpr EntityKind k = decltype(kind)::value;
        if constexpr (k == kKindDim) {
            const LineEntity& l = e.line;
            if (lineHidden(l.att)) return false;
            const double s = g.EntityScale(l.att.layerGroup);
            if (pick.Point(l.x1, l.y1, s) || pick.Point(l.x2, l.y2, s)) return true;
            const TextEntity& t = e.text;
            return !hidden(t.att) && pick.Point(t.x1, t.y1, g.EntityScale(t.att.layerGroup));
        } else {
            constexpr bool lineKind = k == kKindLine || k == kKindCircle || k == kKindArc;
            if (lineKind ? lineHidden(e.att) : hidden(e.att)) return false;
            const double s = g.EntityScale(e.att.layerGroup);
            if constexpr (k == kKindPoint || k == kKindMark) {
                return pick.Point(e.px, e.py, s);
            } else if constexpr (k == kKindLine || k == kKindSolid2) {
                return pick.Point(e.x1, e.y1, s) || pick.Point(e.x2, e.y2, s);
            } else if constexpr (k == kKindSolid3) {
                return pick.Point(e.x1, e.y1, s) || pick.Point(e.x2, e.y2, s) ||
                       pick.Point(e.x3, e.y3, s);
            } else if constexpr (k == kKindSolid4) {
                return pick.Point(e.x1, e.y1, s) || pick.Point(e.x2, e.y2, s) ||
                       pick.Point(e.x3, e.y3, s) || pick.Point(e.x4, e.y4, s);
            } else if constexpr (k == kKindText) {
                return pick.Point(e.x1, e.y1, s);
            } else if constexpr (k == kKindCircle) {
                const PickEllipseShape c = CircleShape(e, s);
                if (OutOfReach(q, c)) return false;
                return PickCurve(q, true, c, picx, picy);
            } else if constexpr (k == kKindArc) {
                const PickEllipseShape c = ArcShape(e, s);
                if (OutOfReach(q, c)) return false;
                return PickCurve(q, WholeArc(e), c, picx, picy);
            } else if constexpr (k == kKindSolidC) {
                const PickEllipseShape c = SolidShape(e, s);
                if (!TangentSolid(e) && OutOfReach(q, c)) return false;
                if (e.shape == 100) return PickSolidEllipse(q, c, picx, picy);
                if (e.shape == 0) return PickSolidSector(q, c, picx, picy);
                if (e.shape == 5) return PickSolidSegment(q, c, picx, picy);
                return PickSolidTangent(q, c, picx, picy);
            } else if constexpr (k == kKindSolidE) {
                const PickEllipseShape c = SolidShape(e, s);
                if (OutOfReach(q, c)) return false;
                if (e.shape != 0) return PickEllipse(q, c, picx, picy);
                return PickArc(q, c, picx, picy);
            } else if constexpr (k == kKindSolidO) {
                const PickEllipseShape c = SolidShape(e, s);
                if (OutOfReach(q, c, e.innerRadius / s, e.axisRatio)) return false;
                return PickRing(q, c, e.innerRadius / s, e.axisRatio, picx, picy);
            } else if constexpr (k == kKindSolidG) {
                const PickEllipseShape c = SolidShape(e, s);
                const double hi = BandInnerRatio(e);
                if (OutOfReach(q, c, e.innerRadius / s, hi)) return false;
                return PickRing(q, c, e.innerRadius / s, hi, picx, picy);
            } else {
                return false;
            }
        }
    };

    // The search reaches 1.5 half sides around S (OutOfReach's margin; a candidate point
    // needs only one), and a little more for the rounding of the boxes.
    const double m = 1.5 * q.r * (1.0 + 1e-9) + 1e-9 * (std::fabs(q.x) + std::fabs(q.y));
    const PickBox query{q.x - m, q.y - m, q.x + m, q.y + m};
    std::vector<std::uint32_t>* found = nullptr;
    EntityPickIndex* index = nullptr;
    if (grid && std::isfinite(m)) {
        index = &grid->For(g);
        index->found.clear();
        if (index->grid.Query(query, index->found)) {
            std::sort(index->found.begin(), index->found.end());
            index->found.erase(std::unique(index->found.begin(), index->found.end()),
                               index->found.end());
            found = &index->found;
        }
    }

    bool none;
    if (found) {
        // Kind by kind in the pick order: the grid's candidates by rising index (the keys sort
        // so), then the records beyond the grid's end.
        auto key = found->begin();
        std::uint32_t rank = 0;
        none = ForEachKind(kPickOrder, [&](auto kind) {
            constexpr EntityKind k = decltype(kind)::value;
            const auto records = KindRecords<k>(g);
            const std::size_t built = RecordsInIndex(g, *index, k, records.size());
            auto hit = [&](std::size_t i) {
                if (!candidates(records[i], kind)) return false;
                etp = k;
                eno = static_cast<int>(i);
                return true;
            };
            for (; key != found->end() && (*key >> kPickKeyShift) == rank; ++key) {
                const std::size_t i = *key & kPickKeyIndex;
                if (i < built && hit(i)) return false;
            }
            ++rank;
            for (std::size_t i = built; i < records.size(); ++i)
                if (hit(i)) return false;
            return true;
        });
    } else {
        none = ForEachKind(kPickOrder, [&](auto kind) {
            const auto records = KindRecords<decltype(kind)::value>(g);
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (candidates(records[i], kind)) {
                    etp = decltype(kind)::value;
                    eno = static_cast<int>(i);
                    return false;  // found: stop the walk
                }
            }
            return true;
        });
    }
    if (none) {
        etp = 0;
        eno = 0;
        picx = 0.0;
        picy = 0.0;
        return false;
    }
    return true;
}

std::size_t RecordsInIndex(const Drawing& g, const EntityPickIndex& index, int kind,
                           std::size_t count) {
    const int unchanged = std::min(index.builtN[static_cast<std::size_t>(kind)],
                                   g.UnchangedRecords(kind, index.revision));
    return std::min(count, static_cast<std::size_t>(std::max(0, unchanged)));
}

std::unique_ptr<EntityPickIndex> BuildPickIndex(const Drawing& g) {
    auto index = std::make_unique<EntityPickIndex>();
    index->revision = g.Revision();
    index->paperCoordinates = g.Header().paperCoordinates;
    for (int lg = 0; lg < 16; ++lg) index->scales[static_cast<std::size_t>(lg)] = g.EntityScale(lg);
    std::vector<PickGrid::Item> items;
    items.reserve(2 * static_cast<std::size_t>(std::max(0, g.Entities().order.Count())));
    std::uint32_t rank = 0;
    ForEachKind(kPickOrder, [&](auto kind) {
        constexpr EntityKind k = decltype(kind)::value;
        const auto records = KindRecords<k>(g);
        // Kinds with more records than a key can name are looked at one by one.
        const std::size_t n = records.size() <= kPickKeyIndex ? records.size() : 0;
        index->builtN[static_cast<int>(k)] = static_cast<int>(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t key = rank << kPickKeyShift | static_cast<std::uint32_t>(i);
            ReachBoxes(g, records[i], kind, [&](const PickBox& box) {
                items.push_back({key, box});
            });
        }
        ++rank;
    });
    index->grid.Build(items);
    BuildOutlineGrid(g, *index);
    return index;
}

EntityPickIndex& PickIndexCache::For(const Drawing& g) {
    std::array<double, 16> scales{};
    for (int lg = 0; lg < 16; ++lg) scales[static_cast<std::size_t>(lg)] = g.EntityScale(lg);
    if (!index_ || g.RewrittenSince(index_->revision) ||
        index_->paperCoordinates != g.Header().paperCoordinates || index_->scales != scales)
        index_ = BuildPickIndex(g);
    return *index_;
}
