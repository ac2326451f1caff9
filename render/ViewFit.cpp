/*
 * Fits a view to an extents box: the smaller of the two per-axis scales, at nine tenths, keeps the
 * whole box on screen, centred.
 */
#include "render/ViewFit.h"

#include <cmath>

#include "model/ExtentsValues.h"
#include "render/ViewWindow.h"

bool FitViewToExtents(ViewWindow& view, const ExtentsBox& ext, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    view.ViewWidth = width;
    view.ViewHeight = height;

    double w = std::fabs(ext.maxX - ext.minX);
    double h = std::fabs(ext.maxY - ext.minY);
    // Written as a negation so that a NaN width is floored as well.
    if (!(w > 1e-12)) w = 1e-12;
    if (!(h > 1e-12)) h = 1e-12;

    const double sx = width / w * 0.9;
    const double sy = height / h * 0.9;
    view.ViewScale = sx >= sy ? sy : sx;
    view.CentreOn((ext.maxX + ext.minX) / 2.0, (ext.maxY + ext.minY) / 2.0);
    return true;
}
