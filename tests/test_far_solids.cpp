// Solids that reach far beyond the view, read from exchange-file lines and drawn by the entity
// renderer into a real canvas: zoomed in, a filled solid stays filled; a vertex at the far end
// of the double range is clipped where it leaves the picture, never mirrored to the other side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "model/Drawing.h"
#include "render/DrawEntities.h"
#include "render/QtCanvas.h"
#include "render/RecordingCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

namespace {

constexpr int kRed = 0x0000FF;
constexpr int kWhite = 0xFFFFFF;
constexpr int kSize = 400;

class FarSolids : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGuiApp();
        state_.Use(canvas_);
        state_.Use(recorded_);
    }

    // Reads the lines (all solids in their own red) and draws them with the world point
    // (cx, cy) in the middle of a 400 x 400 picture at the given pixels per unit.
    void Draw(std::initializer_list<const char*> lines, double cx, double cy, double scale) {
        jg_.ParseLine(u"lc10 255");
        for (const char* l : lines) jg_.ParseLine(QString::fromLatin1(l));
        state_.SetView(cx - kSize / 2.0 / scale, cy - kSize / 2.0 / scale, scale, kSize, kSize);
        DrawAll(jg_, canvas_);
        DrawAll(jg_, recorded_);
    }
    // The colour at a world point.
    int At(double x, double y) const {
        return canvas_.PixelAt(state_.View().WorldToDevX(x), state_.View().WorldToDevY(y));
    }
    // Every device point the recorded polygons passed to the canvas lies within the picture
    // widened by the fill margin.
    void ExpectNoHugeCoordinates() const {
        const auto polygons = recorded_.Of(RecordingCanvas::Op::Polygon);
        EXPECT_FALSE(polygons.empty());
        for (const auto& p : polygons)
            for (DevPoint q : p.pts) {
                EXPECT_LE(std::abs(q.x - kSize / 2), kSize / 2 + 1001) << q.x;
                EXPECT_LE(std::abs(q.y - kSize / 2), kSize / 2 + 1001) << q.y;
            }
    }

    ProcessStateScope state_;
    Drawing jg_;
    QtCanvas canvas_{kSize, kSize};
    RecordingCanvas recorded_{kSize, kSize};
};

// A wall 200 units long and 2 thick, seen at 100 pixels a unit: its first edge is 20000
// pixels long. The whole band across the picture is filled, not only its outline.
TEST_F(FarSolids, ZoomedInWallStaysFilled) {
    Draw({"sl -100 -1 100 -1 100 1 -100 1"}, 0, 0, 100);
    for (double x : {-1.9, 0.0, 1.9})
        for (double y : {-0.9, 0.0, 0.9}) EXPECT_EQ(At(x, y), kRed) << x << "," << y;
    EXPECT_EQ(At(0, 1.5), kWhite);
    EXPECT_EQ(At(0, -1.5), kWhite);
    ExpectNoHugeCoordinates();
}

// The same for the arc solids and rings, which are filled polygons too: a ring of radius 10000
// and width 2, seen at its rightmost point, and a sector of radius 10000 seen at its centre.
// At 100 pixels a unit each chord is 27778 pixels long.
TEST_F(FarSolids, ZoomedInRingAndSectorStayFilled) {
    Draw({"so 0 0 10000 1 0 -1 2 9998", "sc 0 50000 10000 1 0 -1 2 0"}, 9999, 0, 100);
    EXPECT_EQ(At(9999, 0), kRed);
    EXPECT_EQ(At(9999, 1.5), kRed);
    EXPECT_EQ(At(9997, 0), kWhite);  // in the ring's hole
    EXPECT_EQ(At(10000.5, 0), kWhite);
    ExpectNoHugeCoordinates();
    canvas_.Image().fill(Qt::white);
    recorded_.Clear();
    state_.SetView(-2, 49998, 100, kSize, kSize);
    DrawAll(jg_, canvas_);
    DrawAll(jg_, recorded_);
    EXPECT_EQ(At(1, 50001), kRed);
    EXPECT_EQ(At(-1, 49999), kWhite);  // the sector runs from -1 to 1 radian
    ExpectNoHugeCoordinates();
}

// The lines of the report: a triangle whose third corner lies 1e300 below, and a ring whose
// inner radius is -1e9. Below the first edge the triangle fills the picture down to its
// bottom; above it nothing is drawn.
TEST_F(FarSolids, FarVertexIsClippedNotMirrored) {
    Draw({"sl 0 0 1 0 0 -1e300"}, 0.5, 0, 100);
    EXPECT_EQ(At(0.5, -0.5), kRed);
    EXPECT_EQ(At(0.5, -1.9), kRed);
    EXPECT_EQ(At(0.5, 0.5), kWhite);
    EXPECT_EQ(At(0.5, 1.9), kWhite);
    EXPECT_EQ(At(-0.5, -1), kWhite);
    EXPECT_EQ(At(1.5, -1), kWhite);
    ExpectNoHugeCoordinates();
}

TEST_F(FarSolids, RingWithFarInnerRadiusKeepsToThePicture) {
    Draw({"so 0 0 10 1 0 0 3 -1e9"}, 0, 0, 10);
    ExpectNoHugeCoordinates();
}

}  // namespace
