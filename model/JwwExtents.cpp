// Drawing extents: a quick box in world coordinates around the defining points of every
// entity (end points, centres, quadrant points of arcs), for fitting the view to the drawing.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "model/JwwGaibu2.h"
#include "render/UnitGval.h"
#include "util/MyFuncGeom.h"
#include "util/MyFuncImage.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kExtLimit = 1e8;

// Keeps the extents inside +-1e8: a minimum below is raised, a maximum above is lowered.
void LimitExtents() {
    if (ExtMinX < -kExtLimit) ExtMinX = -kExtLimit;
    if (ExtMinY < -kExtLimit) ExtMinY = -kExtLimit;
    if (ExtMaxX > kExtLimit) ExtMaxX = kExtLimit;
    if (ExtMaxY > kExtLimit) ExtMaxY = kExtLimit;
}

// An angle in degrees brought into [0, 360) by whole turns; never loops without end, and a
// value that is not finite gives 0.
double Norm360(double a) {
    if (!std::isfinite(a)) return 0.0;
    if (std::fabs(a) > 36000.0) a = std::fmod(a, 360.0);
    while (a < 0.0) a += 360.0;
    while (a >= 360.0) a -= 360.0;
    return a;
}

}  // namespace

double TJGdata::EntScale(int lgrp) const {
    if (Zusun || lgrp < 0 || lgrp >= static_cast<int>(LGrpScale.size())) return 1.0;
    const double s = LGrpScale[static_cast<size_t>(lgrp)];
    // A scale of 0 (or a broken one) would send every coordinate to infinity; draw such a
    // layer group at paper size instead.
    if (s == 0.0 || !std::isfinite(s)) return 1.0;
    return s;
}

void TJGdata::SetMinMaxPt(double x, double y, double scale) {
    ExtMinX = ExtMaxX = x / scale;
    ExtMinY = ExtMaxY = y / scale;
    LimitExtents();
}

void TJGdata::AddMinMaxPt(double x, double y, double scale) {
    const double wx = x / scale;
    const double wy = y / scale;
    if (wx < ExtMinX) ExtMinX = wx;
    if (wx > ExtMaxX) ExtMaxX = wx;
    if (wy < ExtMinY) ExtMinY = wy;
    if (wy > ExtMaxY) ExtMaxY = wy;
    LimitExtents();
}

void TJGdata::AddMinMaxArc(double cx, double cy, double r, double sa, double ea, double he,
                           double ka, double scale) {
    const double tilt = ka * kDegToRad;
    // The point of the ellipse at parameter angle t (degrees).
    auto add = [&](double t) {
        const double lx = r * std::cos(t * kDegToRad);
        const double ly = r * he * std::sin(t * kDegToRad);
        AddMinMaxPt(cx + RotX(lx, ly, 0.0, 0.0, tilt), cy + RotY(lx, ly, 0.0, 0.0, tilt), scale);
    };

    const double sweep = Norm360(ea - sa);
    if (std::fabs(sweep) <= 1e-10) {
        for (double q : {0.0, 90.0, 180.0, 270.0}) add(q);
        return;
    }
    add(sa);
    add(ea);
    // The quadrant points the arc passes on its way counter-clockwise from sa.
    const double g = Norm360(sa);
    for (double q : {0.0, 90.0, 180.0, 270.0}) {
        double d = q == 0.0 ? 360.0 - g : q - g;
        if (d < 0.0) d += 360.0;
        if (sweep >= d) add(q);
    }
}

void TJGdata::GetMinMaxZahyo() {
    // The first defining point of the first entity, in the order of the arrays below.
    auto cnt = [](int count, const auto& arr) {
        return std::min(count, static_cast<int>(arr.size()));
    };
    const int nLine = cnt(EntLineN, EntLine), nCirc = cnt(EntCircN, EntCirc),
              nArc = cnt(EntArcN, EntArc), nPnt = cnt(EntPntN, EntPnt),
              nMark = cnt(EntMarkN, EntMark), nText = cnt(EntTextN, EntText),
              nDim = cnt(EntDimN, EntDim), nSld2 = cnt(EntSld2N, EntSld2),
              nSld3 = cnt(EntSld3N, EntSld3), nSld4 = cnt(EntSld4N, EntSld4),
              nSldC = cnt(EntSldCN, EntSldC), nSldE = cnt(EntSldEN, EntSldE),
              nSldO = cnt(EntSldON, EntSldO), nSldG = cnt(EntSldGN, EntSldG);

    if (nLine > 0) {
        SetMinMaxPt(EntLine[0].x1, EntLine[0].y1, EntScale(EntLine[0].att.LGrp));
    } else if (nCirc > 0) {
        SetMinMaxPt(EntCirc[0].cx, EntCirc[0].cy, EntScale(EntCirc[0].att.LGrp));
    } else if (nArc > 0) {
        SetMinMaxPt(EntArc[0].cx, EntArc[0].cy, EntScale(EntArc[0].att.LGrp));
    } else if (nPnt > 0) {
        SetMinMaxPt(EntPnt[0].px, EntPnt[0].py, EntScale(EntPnt[0].att.LGrp));
    } else if (nMark > 0) {
        SetMinMaxPt(EntMark[0].px, EntMark[0].py, EntScale(EntMark[0].att.LGrp));
    } else if (nText > 0) {
        SetMinMaxPt(EntText[0].x1, EntText[0].y1, EntScale(EntText[0].att.LGrp));
    } else if (nDim > 0) {
        const TJwwEntLine& l = EntDim[0].lin;
        SetMinMaxPt(l.x1, l.y1, EntScale(l.att.LGrp));
    } else if (nSld2 > 0) {
        SetMinMaxPt(EntSld2[0].x1, EntSld2[0].y1, EntScale(EntSld2[0].att.LGrp));
    } else if (nSld3 > 0) {
        SetMinMaxPt(EntSld3[0].x1, EntSld3[0].y1, EntScale(EntSld3[0].att.LGrp));
    } else if (nSld4 > 0) {
        SetMinMaxPt(EntSld4[0].x1, EntSld4[0].y1, EntScale(EntSld4[0].att.LGrp));
    } else if (nSldC > 0) {
        SetMinMaxPt(EntSldC[0].cx, EntSldC[0].cy, EntScale(EntSldC[0].att.LGrp));
    } else if (nSldE > 0) {
        SetMinMaxPt(EntSldE[0].cx, EntSldE[0].cy, EntScale(EntSldE[0].att.LGrp));
    } else if (nSldO > 0) {
        SetMinMaxPt(EntSldO[0].cx, EntSldO[0].cy, EntScale(EntSldO[0].att.LGrp));
    } else if (nSldG > 0) {
        SetMinMaxPt(EntSldG[0].cx, EntSldG[0].cy, EntScale(EntSldG[0].att.LGrp));
    }

    // Margins, so that an empty drawing or a single entity still gives a usable box.
    if (EntN == 0) {
        ExtMinX = ExtMinY = -100.0;
        ExtMaxX = ExtMaxY = 100.0;
    } else if (EntN == 1) {
        ExtMinX -= 100.0;
        ExtMinY -= 100.0;
        ExtMaxX += 100.0;
        ExtMaxY += 100.0;
    }
    LimitExtents();

    for (int i = 0; i < nLine; ++i) {
        const TJwwEntLine& e = EntLine[static_cast<size_t>(i)];
        const double s = EntScale(e.att.LGrp);
        AddMinMaxPt(e.x1, e.y1, s);
        AddMinMaxPt(e.x2, e.y2, s);
    }
    for (int i = 0; i < nCirc; ++i) {
        const TJwwEntCircle& e = EntCirc[static_cast<size_t>(i)];
        AddMinMaxArc(e.cx, e.cy, e.cr, 0.0, 0.0, 1.0, 0.0, EntScale(e.att.LGrp));
    }
    for (int i = 0; i < nArc; ++i) {
        const TJwwEntArc& e = EntArc[static_cast<size_t>(i)];
        AddMinMaxArc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka, EntScale(e.att.LGrp));
    }
    for (int i = 0; i < nPnt; ++i) {
        const TJwwEntPnt& e = EntPnt[static_cast<size_t>(i)];
        AddMinMaxPt(e.px, e.py, EntScale(e.att.LGrp));
    }
    for (int i = 0; i < nMark; ++i) {
        const TJwwEntMark& e = EntMark[static_cast<size_t>(i)];
        AddMinMaxPt(e.px, e.py, EntScale(e.att.LGrp));
    }
    for (int i = 0; i < nText; ++i) {
        const TJwwEntText& e = EntText[static_cast<size_t>(i)];
        const double s = EntScale(e.att.LGrp);
        AddMinMaxPt(e.x1, e.y1, s);
        double w = 0.0;
        double h = 0.0;
        if (ImageSpecExtent(e.st, w, h)) {
            // The picture's size is in sheet millimetres, like the frame the renderer draws
            // from x1 / s to x1 / s + w; scale it up so that the division lands there too.
            AddMinMaxPt(e.x1 + w * s, e.y1 + h * s, s);
        }
    }
    for (int i = 0; i < nDim; ++i) {
        const TJwwEntDim& e = EntDim[static_cast<size_t>(i)];
        const double s = EntScale(e.att.LGrp);
        AddMinMaxPt(e.lin.x1, e.lin.y1, s);
        AddMinMaxPt(e.lin.x2, e.lin.y2, s);
        AddMinMaxPt(e.txt.x1, e.txt.y1, s);
    }
    for (int i = 0; i < nSld2; ++i) {
        const TJwwEntSld2& e = EntSld2[static_cast<size_t>(i)];
        const double s = EntScale(e.att.LGrp);
        AddMinMaxPt(e.x1, e.y1, s);
        AddMinMaxPt(e.x2, e.y2, s);
    }
    for (int i = 0; i < nSld3; ++i) {
        const TJwwEntSld3& e = EntSld3[static_cast<size_t>(i)];
        const double s = EntScale(e.att.LGrp);
        AddMinMaxPt(e.x1, e.y1, s);
        AddMinMaxPt(e.x2, e.y2, s);
        AddMinMaxPt(e.x3, e.y3, s);
    }
    for (int i = 0; i < nSld4; ++i) {
        const TJwwEntSld4& e = EntSld4[static_cast<size_t>(i)];
        const double s = EntScale(e.att.LGrp);
        AddMinMaxPt(e.x1, e.y1, s);
        AddMinMaxPt(e.x2, e.y2, s);
        AddMinMaxPt(e.x3, e.y3, s);
        AddMinMaxPt(e.x4, e.y4, s);
    }
    // Arc solids hold radians and a signed span; the extents take degrees, counter-clockwise.
    auto addArcSolid = [&](double cx, double cy, double cr, double he, double ka, double sa,
                           double da, int lgrp) {
        double start = sa * kRadToDeg;
        double end = (sa + da) * kRadToDeg;
        if (da < 0.0) std::swap(start, end);
        AddMinMaxArc(cx, cy, cr, start, end, he, ka * kRadToDeg, EntScale(lgrp));
    };
    for (int i = 0; i < nSldC; ++i) {
        const TJwwEntSldC& e = EntSldC[static_cast<size_t>(i)];
        addArcSolid(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.att.LGrp);
    }
    for (int i = 0; i < nSldE; ++i) {
        const TJwwEntSldC& e = EntSldE[static_cast<size_t>(i)];
        addArcSolid(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.att.LGrp);
    }
    for (int i = 0; i < nSldO; ++i) {
        const TJwwEntSldD& e = EntSldO[static_cast<size_t>(i)];
        addArcSolid(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.att.LGrp);
    }
    for (int i = 0; i < nSldG; ++i) {
        const TJwwEntSldD& e = EntSldG[static_cast<size_t>(i)];
        addArcSolid(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.att.LGrp);
    }
}
