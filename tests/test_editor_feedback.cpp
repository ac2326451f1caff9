// Feedback while drawing: the overlay over the picture (composed only where it changed), the
// hover mark of the point a stroke would start from, the line preview that the release adds
// exactly, Shift following mid-stroke, and the arc preview.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "editor/EditorCore.h"
#include "editor/Overlay.h"
#include "model/EntityTypes.h"
#include "render/QtCanvas.h"
#include "tests/EditorTenPixelView.h"

namespace {

// ---- The overlay alone ----

// A frame composed step by step must always equal one composed afresh from the picture.
TEST(OverlayTest, ComposingStepByStepEqualsComposingAfresh) {
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    Overlay overlay;
    QImage frame, fresh;
    QtCanvas frameCanvas(&frame), freshCanvas(&fresh);
    overlay.Compose(picture, true, frame, frameCanvas);

    std::mt19937 rng(7);
    auto coord = [&](int n) {
        return static_cast<int>(rng() % static_cast<unsigned>(n + 80)) - 40;
    };
    auto mark = [&](OverlayMark::Shape shape) {
        OverlayMark m;
        m.shape = shape;
        m.a = QPoint(coord(300), coord(200));
        m.b = QPoint(coord(300), coord(200));
        m.size = 2 + static_cast<int>(rng() % 6);
        m.colour = static_cast<int>(rng() & 0xFFFFFF);
        m.width = static_cast<int>(rng() % 3);
        return m;
    };
    const OverlayMark::Shape liveShapes[] = {
        OverlayMark::Shape::kSquare, OverlayMark::Shape::kCross, OverlayMark::Shape::kSegment,
        OverlayMark::Shape::kBand};
    for (int step = 0; step < 300; ++step) {
        switch (rng() % 5) {
            case 0:
            case 1:
                overlay.AddPress(
                    mark(rng() % 2 ? OverlayMark::Shape::kDot : OverlayMark::Shape::kSquare));
                break;
            case 2: {
                std::vector<OverlayMark> live;
                // A band is XORed: it comes alone, as the rubber bands do.
                const auto shape = liveShapes[rng() % 4];
                const int n = shape == OverlayMark::Shape::kBand ? 1 : 1 + rng() % 4;
                for (int i = 0; i < n; ++i) live.push_back(mark(shape));
                overlay.SetLive(live);
                break;
            }
            case 3:
                overlay.ClearLive();
                break;
            default:
                if (rng() % 4 == 0) overlay.ClearPress();
                break;
        }
        const QRect changed = overlay.Compose(picture, false, frame, frameCanvas);
        overlay.Compose(picture, true, fresh, freshCanvas);
        ASSERT_EQ(frame, fresh) << "step " << step;
        EXPECT_TRUE(picture.rect().contains(changed) || changed.isEmpty());
    }
    overlay.Clear();
    overlay.Compose(picture, false, frame, frameCanvas);
    EXPECT_EQ(frame, picture);
}

// ---- Hover, previews and Shift in the editor core ----

using namespace ten_pixel_view;

const QByteArray kEntities = kPaper +
                             "10 10 30 10\r\n"
                             "ci 20 30 5\r\n"
                             "ci 5 40 3 0 90 1 0\r\n"
                             "pt 35 45\r\n"
                             "ch 35 20 1 0 \"abc\r\n";

class EditorFeedbackTest : public TenPixelViewFixture {
  protected:
    void StartAt(const QByteArray& temp, const QByteArray& dat = {}) {
        TenPixelViewFixture::StartAt(temp, dat);
        core->Redraw();
        clean_ = core->PaintArea().copy();
    }
    void Hover(double x, double y, int dx = 2, int dy = -1) {
        core->PointerMove(Px(x) + dx, Py(y) + dy);
    }
    std::vector<OverlayMark> Live() const { return core->FeedbackMarks().Live(); }
    QImage clean_;
};

struct HoverCase {
    const char* name;
    double x, y;    // near this point
    bool marked;    // a mark shows where a stroke would start
    double mx, my;  // the marked point
    OverlayMark::Shape shape;
    const char* message;  // the message line; null: the mode's prompt
};

TEST_F(EditorFeedbackTest, HoverMarksThePointAStrokeWouldStartFrom) {
    using S = OverlayMark::Shape;
    const HoverCase cases[] = {
        {"line end", 10, 10, true, 10, 10, S::kSquare, "【スナップ】線の点に合わせます"},
        {"circle quadrant", 25, 30, true, 25, 30, S::kSquare, "【スナップ】円の点に合わせます"},
        {"arc end", 8, 40, true, 8, 40, S::kSquare, "【スナップ】円弧の点に合わせます"},
        {"point", 35, 45, true, 35, 45, S::kSquare, "【スナップ】点の点に合わせます"},
        {"text insertion", 35, 20, true, 35, 20, S::kSquare, "【スナップ】文字の点に合わせます"},
        {"empty paper", 2, 25, false, 0, 0, S::kSquare, nullptr},
    };
    StartAt(kEntities);
    const int started = core->Counts().started;
    for (int mode : {kModeGridBase, kModeLine, kModeArc}) {
        core->SetMode(mode);
        for (const HoverCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in mode " + std::to_string(mode));
            Hover(c.x, c.y);
            const QImage& shown = core->PaintArea();
            if (!c.marked) {
                EXPECT_TRUE(Live().empty());
                EXPECT_EQ(host.message, EditorCore::ModeMessage(mode));
                EXPECT_EQ(shown, clean_);  // every mark shown before is gone without a trace
                continue;
            }
            ASSERT_EQ(Live().size(), 1u);
            EXPECT_EQ(Live()[0].shape, c.shape);
            EXPECT_EQ(Live()[0].a, QPoint(Px(c.mx), Py(c.my)));
            EXPECT_EQ(host.message, QString::fromUtf8(c.message));
            // The 10-pixel square in the colour of new entities, over the picture.
            const QRgb ink = QtCanvas::ToRgb32(core->Model()->LastDisplayColour());
            EXPECT_EQ(shown.pixel(Px(c.mx) - 5, Py(c.my) + 2), ink);
            EXPECT_EQ(shown.pixel(Px(c.mx) + 2, Py(c.my) - 5), ink);
        }
        // Leaving the paint area takes the mark away and brings the prompt back.
        Hover(10, 10);
        core->PointerLeft();
        EXPECT_TRUE(Live().empty());
        EXPECT_EQ(host.message, EditorCore::ModeMessage(mode));
        EXPECT_EQ(core->PaintArea(), clean_);
    }
    // The view mode marks nothing; hovering never redraws the drawing.
    core->SetMode(kModeView);
    Hover(10, 10);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(core->Counts().started, started);
}

TEST_F(EditorFeedbackTest, HoverOnTheGridShowsACross) {
    StartAt(kPaper, kGridOn);
    core->SetMode(kModeLine);
    Hover(24, 36);
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_EQ(Live()[0].shape, OverlayMark::Shape::kCross);
    EXPECT_EQ(Live()[0].a, QPoint(Px(20), Py(40)));
    EXPECT_EQ(host.message, QStringLiteral("【スナップ】目盛の点に合わせます"));
    EXPECT_EQ(core->PaintArea().pixel(Px(20) + 3, Py(40)),
              QtCanvas::ToRgb32(core->Model()->LastDisplayColour()));
}

// The length and the angle the message line shows during a stroke.
void ReadPreview(const QString& message, double& length, double& angle) {
    const QString l = message.section(QStringLiteral("長さ "), 1).section(QChar(0x3000), 0, 0);
    const QString a = message.section(QStringLiteral("角度 "), 1).section(QChar(0xB0), 0, 0);
    length = l.toDouble();
    angle = a.toDouble();
}

struct StrokeCase {
    const char* name;
    QByteArray temp, dat;
    double x1, y1, x2, y2;  // the pointer's points
    bool shift;
    double ex1, ey1, ex2, ey2;  // the line added, in file units
};

TEST_F(EditorFeedbackTest, TheLineAddedIsTheLastPreview) {
    const QByteArray kScaled = "hd\r\nhs 50 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\n";
    const StrokeCase cases[] = {
        {"entity snap", kEntities, kGridOff, 10.3, 9.8, 34.8, 45.2, false, 10, 10, 35, 45},
        {"grid snap", kPaper, kGridOn, 4.9, 5.1, 24, 36, false, 0, 10, 20, 40},
        {"raw", kPaper, kGridOff, 1, 1, 11, 2, false, 1, 1, 11, 2},
        {"scaled group, paper off", kScaled, kGridOff, 1, 1, 11, 1, false, 50, 50, 550, 50},
        {"shift from a snapped start", kEntities, kGridOff, 10.3, 9.8, 30, 12, true, 10, 10, 30,
         10},
    };
    for (const StrokeCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.temp, c.dat);
        core->SetMode(kModeLine);
        const int startedBefore = core->Counts().started;
        core->PointerDown(Px(c.x1), Py(c.y1), kMouseLeft);
        core->PointerMove(Px((c.x1 + c.x2) / 2), Py((c.y1 + c.y2) / 2), c.shift);
        core->PointerMove(Px(c.x2), Py(c.y2), c.shift);
        ASSERT_FALSE(Live().empty());
        const OverlayMark preview = Live()[0];
        ASSERT_EQ(preview.shape, OverlayMark::Shape::kSegment);
        double length = 0.0, angle = 0.0;
        ReadPreview(host.message, length, angle);
        const int started = core->Counts().started;
        EXPECT_EQ(started, startedBefore);
        core->PointerUp(Px(c.x2), Py(c.y2), c.shift);

        ASSERT_GE(core->Model()->Entities().lines.Count(), 1);
        const LineEntity& l =
            core->Model()->Entities().lines[core->Model()->Entities().lines.Count() - 1];
        EXPECT_NEAR(l.x1, c.ex1, 1e-9);
        EXPECT_NEAR(l.y1, c.ey1, 1e-9);
        EXPECT_NEAR(l.x2, c.ex2, 1e-9);
        EXPECT_NEAR(l.y2, c.ey2, 1e-9);
        // The preview showed this line: its ends on screen, its length and angle as written.
        const double s = core->Model()->EntityScale(core->Model()->Current().layerGroup);
        EXPECT_EQ(preview.a, QPoint(Px(l.x1 / s), Py(l.y1 / s)));
        EXPECT_EQ(preview.b, QPoint(Px(l.x2 / s), Py(l.y2 / s)));
        EXPECT_NEAR(length, std::hypot(l.x2 - l.x1, l.y2 - l.y1), 5e-4);
        double a = std::atan2(l.y2 - l.y1, l.x2 - l.x1) * 180 / 3.14159265358979;
        if (a < 0) a += 360;
        EXPECT_NEAR(angle, a, 0.05);
        core.reset();
    }
}

TEST_F(EditorFeedbackTest, PreviewFollowsShiftMidStroke) {
    StartAt(kEntities);
    core->SetMode(kModeLine);
    core->PointerDown(Px(10), Py(10), kMouseLeft);
    core->PointerMove(Px(30), Py(12));
    ASSERT_FALSE(Live().empty());
    EXPECT_EQ(Live()[0].b, QPoint(Px(30), Py(12)));
    // Shift goes down with the pointer still: the end drops onto the horizontal.
    EXPECT_FALSE(core->KeyPressed({Qt::Key_Shift}));
    EXPECT_EQ(Live()[0].b, QPoint(Px(30), Py(10)));
    EXPECT_TRUE(host.message.contains(QStringLiteral("角度 0.0°")));
    core->KeyReleased({Qt::Key_Shift});
    EXPECT_EQ(Live()[0].b, QPoint(Px(30), Py(12)));
    core->PointerUp(Px(30), Py(12));
    EXPECT_DOUBLE_EQ(
        core->Model()->Entities().lines[core->Model()->Entities().lines.Count() - 1].y2, 12.0);
}

TEST_F(EditorFeedbackTest, ArcPreviewRunsThroughTheFirstStagesPoints) {
    StartAt(kEntities);
    core->SetMode(kModeArc);
    // Start at the line's end, pass at (20, 20).
    Drag(Px(10) + 2, Py(10), Px(20), Py(20));
    ASSERT_TRUE(core->ArcPending());
    // The start stays marked while the second stroke goes on.
    const auto& press = core->FeedbackMarks().Press();
    EXPECT_TRUE(std::any_of(press.begin(), press.end(), [](const OverlayMark& m) {
        return m.shape == OverlayMark::Shape::kSquare && m.a == QPoint(Px(10), Py(10));
    }));
    core->PointerDown(Px(28), Py(15), kMouseLeft);
    core->PointerMove(Px(30), Py(12));
    std::vector<QPoint> chain;
    for (const OverlayMark& m : Live())
        if (m.shape == OverlayMark::Shape::kSegment) {
            if (chain.empty()) chain.push_back(m.a);
            chain.push_back(m.b);
        }
    ASSERT_GE(chain.size(), 3u);
    EXPECT_EQ(chain.front(), QPoint(Px(10), Py(10)));
    EXPECT_EQ(chain.back(), QPoint(Px(30), Py(12)));
    // It runs near the pass point (within a chord's sag).
    double nearest = 1e9;
    for (const QPoint& p : chain)
        nearest = std::min(nearest, std::hypot(p.x() - Px(20), p.y() - Py(20)));
    EXPECT_LT(nearest, 8.0);
    core->PointerUp(Px(30), Py(12));
    EXPECT_EQ(core->Added().arcs, 1);
    EXPECT_FALSE(core->ArcPending());
}

}  // namespace
