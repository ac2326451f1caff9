// One-stroke shapes as the editor core adds them: an arc between two line ends, a rectangle on
// the grid, a circle; the preview of the stroke's last move is what the release adds; Esc takes
// a shape back whole and Ctrl+Y puts it back; the counter counts what was added; with the
// switch off the same stroke is a line.
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "editor/EditorCore.h"
#include "model/EntityVisit.h"
#include "tests/EditorTenPixelView.h"
#include "tests/TestSupport.h"
#include "util/Geometry.h"

namespace {

using namespace ten_pixel_view;

struct WorldPt {
    double x, y;
};

// The world points of f(t), t from 0 to 1, n of them, each moved by up to jitter pixels.
std::vector<QPoint> Pixels(const std::function<WorldPt(double)>& f, int n, double jitter = 1.0) {
    std::mt19937 rnd(3);
    std::uniform_int_distribution<int> u(static_cast<int>(-jitter), static_cast<int>(jitter));
    std::vector<QPoint> out;
    for (int i = 0; i < n; ++i) {
        const WorldPt p = f(static_cast<double>(i) / (n - 1));
        const bool end = i == 0 || i == n - 1;
        out.emplace_back(Px(p.x) + (end ? 0 : u(rnd)), Py(p.y) + (end ? 0 : u(rnd)));
    }
    return out;
}

// Round a rectangle's corners, then a little past the start.
std::function<WorldPt(double)> Rectangle(double x1, double y1, double x2, double y2) {
    return [=](double t) {
        const double w = x2 - x1, h = y2 - y1, total = 2 * (w + h);
        double s = t * total * 1.03;
        if (s > total) s -= total;
        if (s < w) return WorldPt{x1 + s, y1};
        if (s < w + h) return WorldPt{x2, y1 + (s - w)};
        if (s < 2 * w + h) return WorldPt{x2 - (s - w - h), y2};
        return WorldPt{x1, y2 - (s - 2 * w - h)};
    };
}

class ShapeStrokeTest : public TenPixelViewFixture {
  protected:
    void Stroke(const std::vector<QPoint>& path) {
        core->PointerDown(path.front().x(), path.front().y(), kMouseLeft);
        for (std::size_t i = 1; i < path.size(); ++i) {
            core->PointerMove(path[i].x(), path[i].y());
            // The preview of the last move, to compare with what the release adds.
            if (i + 1 == path.size()) lastPreview_ = core->FeedbackMarks().Live();
        }
        core->PointerUp(path.back().x(), path.back().y());
    }
    // The preview's segments as pairs of device pixels.
    std::vector<std::pair<QPoint, QPoint>> PreviewSegments() const {
        std::vector<std::pair<QPoint, QPoint>> out;
        for (const OverlayMark& m : lastPreview_)
            if (m.shape == OverlayMark::Shape::kSegment) out.emplace_back(m.a, m.b);
        return out;
    }
    std::vector<OverlayMark> lastPreview_;
};

TEST_F(ShapeStrokeTest, AnArcBetweenTwoLineEnds) {
    StartAt(kPaper + "0 10 5 10\r\n25 10 30 10\r\n", kGridOff);
    core->SetShapesOn(true);
    core->SetMode(kModeLine);
    // From 2 pixels off (5, 10) up over (15, 16) to 2 pixels off (25, 10).
    Stroke(Pixels(
        [](double t) {
            const double a = kPi * (1 - t);
            return WorldPt{15 + 10.02 * std::cos(a), 10.1 + 6 * std::sin(a)};
        },
        80));
    ASSERT_EQ(core->Added().arcs, 1);
    EXPECT_EQ(core->Added().lines, 0);
    const ArcEntity& e = core->Model()->Entities().arcs.Last();
    // Its ends are exactly the lines' ends.
    const double sa = e.startAngle * kDegToRad, ea = e.endAngle * kDegToRad;
    const double ends[2][2] = {{e.cx + e.cr * std::cos(sa), e.cy + e.cr * std::sin(sa)},
                               {e.cx + e.cr * std::cos(ea), e.cy + e.cr * std::sin(ea)}};
    bool left = false, right = false;
    for (const auto& p : ends) {
        left |= std::fabs(p[0] - 5) < 1e-9 && std::fabs(p[1] - 10) < 1e-9;
        right |= std::fabs(p[0] - 25) < 1e-9 && std::fabs(p[1] - 10) < 1e-9;
    }
    EXPECT_TRUE(left && right) << e.cx << " " << e.cy << " " << e.cr << " " << e.startAngle << " "
                               << e.endAngle;
    EXPECT_EQ(host.counter, QStringLiteral("線:0　点:0　円弧:1"));
}

TEST_F(ShapeStrokeTest, ARectangleOnTheGridIsOneAdditionOfFourLines) {
    StartAt(kPaper, kGridOn);
    core->SetShapesOn(true);
    core->SetMode(kModeLine);
    const int before = core->Model()->Entities().order.Count();
    Stroke(Pixels(Rectangle(10.3, 9.8, 29.7, 40.2), 200));
    ASSERT_EQ(core->Added().lines, 4);
    EXPECT_EQ(host.counter, QStringLiteral("線:4　点:0　円弧:0"));
    EXPECT_TRUE(host.message.isEmpty() || host.message == EditorCore::ModeMessage(kModeLine));
    // The four sides of the rectangle (10, 10)-(30, 40), each corner exactly on the grid, the
    // last side back to the first corner; the preview showed exactly these sides.
    const auto lines = KindRecords<kKindLine>(*core->Model());
    std::vector<std::pair<QPoint, QPoint>> added;
    for (std::size_t i = lines.size() - 4; i < lines.size(); ++i) {
        const LineEntity& l = lines[i];
        for (double v : {l.x1, l.x2}) EXPECT_TRUE(v == 10 || v == 30) << v;
        for (double v : {l.y1, l.y2}) EXPECT_TRUE(v == 10 || v == 40) << v;
        added.emplace_back(QPoint(Px(l.x1), Py(l.y1)), QPoint(Px(l.x2), Py(l.y2)));
        if (i > lines.size() - 4) {
            EXPECT_EQ(l.x1, lines[i - 1].x2);
            EXPECT_EQ(l.y1, lines[i - 1].y2);
        }
    }
    EXPECT_EQ(lines.back().x2, lines[lines.size() - 4].x1);
    EXPECT_EQ(lines.back().y2, lines[lines.size() - 4].y1);
    EXPECT_EQ(PreviewSegments(), added);

    // Esc takes the rectangle back whole; Ctrl+Y puts it back whole.
    Key(Qt::Key_Escape);
    core->KeyReleased({Qt::Key_Escape});
    EXPECT_EQ(core->Added().lines, 0);
    EXPECT_EQ(core->Model()->Entities().order.Count(), before);
    EXPECT_EQ(host.counter, QStringLiteral("線:0　点:0　円弧:0"));
    core->KeyPressed({Qt::Key_Y, false, false, true});
    EXPECT_EQ(core->Added().lines, 4);
    EXPECT_EQ(core->Model()->Entities().order.Count(), before + 4);
    core->Ok();
    core->Closed();
    const QList<QByteArray> out = ReadAll(Path("JWC_TEMP.TXT")).trimmed().split('\n');
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out.last().trimmed(), QByteArray("10 40 10 10"));
}

TEST_F(ShapeStrokeTest, ACircleAndTheSameStrokeAsALineWithTheSwitchOff) {
    auto circle = [](double t) {
        const double a = 0.5 + 2 * kPi * 1.02 * t;
        return WorldPt{20 + 8 * std::cos(a), 25 + 8 * std::sin(a)};
    };
    StartAt(kPaper, kGridOff);
    core->SetMode(kModeLine);
    // Off (the default): the stroke is a line from its start to its end.
    EXPECT_FALSE(core->ShapesRecognised());
    Stroke(Pixels(circle, 150));
    EXPECT_EQ(core->Added().lines, 1);
    EXPECT_EQ(core->Added().circles, 0);
    Key(Qt::Key_Escape);
    core->KeyReleased({Qt::Key_Escape});

    core->SetShapesOn(true);
    Stroke(Pixels(circle, 150));
    ASSERT_EQ(core->Added().circles, 1);
    const CircleEntity& c = core->Model()->Entities().circles.Last();
    EXPECT_NEAR(c.cx, 20, 0.08);
    EXPECT_NEAR(c.cy, 25, 0.08);
    EXPECT_NEAR(c.cr, 8, 0.08);
    EXPECT_EQ(host.counter, QStringLiteral("線:0　点:0　円弧:0　円:1"));
    // Ctrl rounds the radius to the grid's step (10).
    core->PointerDown(Px(20) + 80, Py(25), kMouseLeft);
    const std::vector<QPoint> path = Pixels(circle, 150);
    for (const QPoint& p : path) core->PointerMove(p.x(), p.y(), false, true);
    core->PointerUp(path.back().x(), path.back().y(), false, true);
    ASSERT_EQ(core->Added().circles, 2) << core->Added().lines << " " << core->Added().arcs;
    EXPECT_EQ(core->Model()->Entities().circles.Last().cr, 10);
}

}  // namespace
