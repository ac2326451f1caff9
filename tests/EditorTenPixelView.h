// Editor-core tests in world units: a 400 x 500 paint area showing world x 0..40 and y 0..50 at
// 10 pixels a unit, so that the world point (x, y) is the pixel (10x, 500 - 10y); drawings in
// paper coordinates, and settings with the grid on (step 10) or off.
#pragma once

#include <cmath>

#include <QByteArray>

#include "tests/EditorTestHost.h"

namespace ten_pixel_view {

constexpr int kW = 400;
constexpr int kH = 500;

inline int Px(double x) {
    return static_cast<int>(std::lround(x * 10));
}
inline int Py(double y) {
    return static_cast<int>(std::lround(kH - y * 10));
}

inline const QByteArray kPaper = "hd\r\nbz\r\nlg0\r\nly0\r\n";
inline const QByteArray kGridOn =
    "\xEF\xBB\xBF"
    "0\r\n0\r\n400\r\n500\r\n0\r\n0\r\n0\r\n1\r\n10\r\n";
inline const QByteArray kGridOff =
    "\xEF\xBB\xBF"
    "0\r\n0\r\n400\r\n500\r\n0\r\n0\r\n0\r\n0\r\n10\r\n";

class TenPixelViewFixture : public EditorCoreFixture {
  protected:
    void StartAt(const QByteArray& temp, const QByteArray& dat = {}) {
        Start(temp, dat, kW, kH);
        core->SetView(0, 0, 10, kW, kH);
    }
};

}  // namespace ten_pixel_view
