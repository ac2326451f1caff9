// Picking: GetElement2 visits the kinds in a fixed order, the entities of a kind by rising
// index, and returns the first defining point that the search hits. Points and marks come
// before everything else, so a point entity wins over a line end beside it.
#include <algorithm>
#include <cmath>

#include "model/JwwGaibu2.h"
#include "model/JwwVisit.h"
#include "render/UnitGra.h"
#include "render/UnitGraAtt.h"
#include "render/UnitGval.h"
#include "util/MyFuncGeom.h"
#include "util/graph_f.h"

namespace {

// The candidates of one entity, with its coordinates already divided by its scale s.
struct Picker {
    const TPickSearch& q;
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
bool OutOfReach(const TPickSearch& q, const TPickEllipse& c, double ri = 0.0, double hi = 0.0) {
    const double outer = c.a * std::max(1.0, std::fabs(c.he));
    const double inner = std::fabs(ri) * std::max(1.0, std::fabs(hi));
    const double reach = std::max(outer, inner) + 1.5 * q.r;
    const double dx = q.x - c.cx, dy = q.y - c.cy;
    return dx * dx + dy * dy > reach * reach;
}

TPickEllipse ArcSolidShape(double cx, double cy, double cr, double he, double ka, double sa,
                           double da, double s) {
    return {cx / s, cy / s, cr / s, he, sa, da, ka};
}

}  // namespace

bool TJGdata::GetElement2(double srx, double sry, double sra, int& etp, int& eno, double& picx,
                          double& picy) {
    picx = 0.0;
    picy = 0.0;
    etp = 0;
    eno = 0;
    const TgraAttribute& attr = GrAttr();
    const bool hojoOff = attr.GetDispHojo() == 0;
    const TPickSearch q{srx, sry, sra};
    Picker pick{q, picx, picy};

    auto hidden = [&](const TJwwEntAttr& a) {
        return attr.GetAttrLayerState(a.LGrp * 16 + a.Lay) == 3 || (hojoOff && a.Col == 9);
    };
    // Lines, circles, arcs and dimension lines: line type 9 is auxiliary too.
    auto lineHidden = [&](const TJwwEntAttr& a) { return hidden(a) || (hojoOff && a.Ltp == 9); };

    auto candidates = [&](const auto& e, auto kind) -> bool {
        constexpr TJwwKind k = decltype(kind)::value;
        if constexpr (k == kKindDim) {
            const TJwwEntLine& l = e.lin;
            if (lineHidden(l.att)) return false;
            const double s = EntScale(l.att.LGrp);
            if (pick.Point(l.x1, l.y1, s) || pick.Point(l.x2, l.y2, s)) return true;
            const TJwwEntText& t = e.txt;
            return !hidden(t.att) && pick.Point(t.x1, t.y1, EntScale(t.att.LGrp));
        } else {
            constexpr bool lineKind = k == kKindLine || k == kKindCircle || k == kKindArc;
            if (lineKind ? lineHidden(e.att) : hidden(e.att)) return false;
            const double s = EntScale(e.att.LGrp);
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
                const TPickEllipse c{e.cx / s, e.cy / s, e.cr / s, 1.0, 0.0, 2.0 * kPi, 0.0};
                if (OutOfReach(q, c)) return false;
                return PickCurve(q, true, c, picx, picy);
            } else if constexpr (k == kKindArc) {
                const double sa = Norm360(e.sa);
                const double da = Norm360(e.ea - e.sa);
                const TPickEllipse c{e.cx / s,       e.cy / s,       e.cr / s,        e.he,
                                     sa * kDegToRad, da * kDegToRad, e.ka * kDegToRad};
                if (OutOfReach(q, c)) return false;
                return PickCurve(q, std::fabs(da) <= kTiny, c, picx, picy);
            } else if constexpr (k == kKindSolidC) {
                const TPickEllipse c = ArcSolidShape(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, s);
                // The corner of the end tangents can lie far outside the ellipse.
                const bool tangent = e.fl != 100 && e.fl != 0 && e.fl != 5;
                if (!tangent && OutOfReach(q, c)) return false;
                if (e.fl == 100) return PickSolidEllipse(q, c, picx, picy);
                if (e.fl == 0) return PickSolidSector(q, c, picx, picy);
                if (e.fl == 5) return PickSolidSegment(q, c, picx, picy);
                return PickSolidTangent(q, c, picx, picy);
            } else if constexpr (k == kKindSolidE) {
                const TPickEllipse c = ArcSolidShape(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, s);
                if (OutOfReach(q, c)) return false;
                if (e.fl != 0) return PickEllipse(q, c, picx, picy);
                return PickArc(q, c, picx, picy);
            } else if constexpr (k == kKindSolidO) {
                const TPickEllipse c = ArcSolidShape(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, s);
                if (OutOfReach(q, c, e.ri / s, e.he)) return false;
                return PickRing(q, c, e.ri / s, e.he, picx, picy);
            } else if constexpr (k == kKindSolidG) {
                // The inner flatness that keeps the band equally wide along both axes.
                const TPickEllipse c = ArcSolidShape(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, s);
                const double hi = (e.he * e.cr - e.cr) / e.ri + 1.0;
                if (OutOfReach(q, c, e.ri / s, hi)) return false;
                return PickRing(q, c, e.ri / s, hi, picx, picy);
            } else {
                return false;
            }
        }
    };

    const bool none = ForEachKind(kPickOrder, [&](auto kind) {
        const auto records = KindRecords<decltype(kind)::value>(*this);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (candidates(records[i], kind)) {
                etp = decltype(kind)::value;
                eno = static_cast<int>(i);
                return false;  // found: stop the walk
            }
        }
        return true;
    });
    if (none) {
        etp = 0;
        eno = 0;
        picx = 0.0;
        picy = 0.0;
        return false;
    }
    return true;
}
