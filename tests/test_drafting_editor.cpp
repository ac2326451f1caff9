// The drafting snaps as the editor core uses them: the bytes a stroke near a crossing and a
// middle writes, the hover mark's shape and message per kind, the perpendicular foot of a line
// stroke, lengths in grid steps with Ctrl (and Ctrl+Shift), the preview in the chosen line
// type, and the switches kept in vantle.ini.
#include <cmath>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include "editor/EditorCore.h"
#include "render/Primitives.h"
#include "render/QtCanvas.h"
#include "tests/EditorTenPixelView.h"
#include "tests/TestSupport.h"
#include "util/Geometry.h"

namespace {

using namespace ten_pixel_view;

// Whether a read-only file stops this process from writing it (not so for the superuser).
bool ReadOnlyStopsWrites() {
#ifdef _WIN32
    return true;
#else
    return geteuid() != 0;
#endif
}

// A horizontal line (0, 30)-(36, 30), its middle at (18, 30), crossed at (20, 30) by a
// vertical one (20, 0)-(20, 50), its middle at (20, 25).
const QByteArray kCross = kPaper + "0 30 36 30\r\n20 0 20 50\r\n";

class DraftingEditorTest : public TenPixelViewFixture {
  protected:
    // The last line the exchange file was rewritten with.
    QByteArray LastLine() {
        const QList<QByteArray> lines = ReadAll(Path("JWC_TEMP.TXT")).trimmed().split('\n');
        return lines.isEmpty() ? QByteArray() : lines.last().trimmed();
    }
    // A line stroke between two pixels, with Shift and Ctrl as given at the release.
    void Stroke(QPoint a, QPoint b, bool shift = false, bool ctrl = false) {
        core->PointerDown(a.x(), a.y(), kMouseLeft);
        core->PointerMove((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, shift, ctrl);
        core->PointerMove(b.x(), b.y(), shift, ctrl);
        core->PointerUp(b.x(), b.y(), shift, ctrl);
    }
    std::vector<double> LastNumbers() {
        std::vector<double> v;
        for (const QByteArray& f : LastLine().split(' ')) v.push_back(f.toDouble());
        return v;
    }
};

TEST_F(DraftingEditorTest, AStrokeFromNearACrossingToNearAMiddleWritesTheExactPoints) {
    StartAt(kCross, kGridOff);
    core->SetMode(kModeLine);
    // Two pixels off the crossing, two pixels off the vertical line's middle.
    Stroke({Px(20) + 2, Py(30) - 1}, {Px(20) - 2, Py(25) + 2});
    ASSERT_EQ(core->Added().lines, 1);
    core->Ok();
    core->Closed();
    EXPECT_EQ(LastLine(), "20 30 20 25");
}

TEST_F(DraftingEditorTest, TheHoverMarkHasAShapeAndAMessagePerKind) {
    using S = OverlayMark::Shape;
    // Probe pixels around the mark (off the lines through it): which the mark changes.
    struct Probe {
        int dx, dy;
    };
    const Probe probes[] = {{5, 3}, {3, 3}, {-5, -5}, {0, -5}, {5, 5}};
    struct Case {
        const char* name;
        QByteArray drawing;
        DraftSwitches on;
        double x, y;  // the point marked
        int px, py;   // the pointer's offset from it, in pixels
        S shape;
        const char* message;
        const char* changed;  // per probe: '1' changed by the mark, '0' not
    };
    const DraftSwitches all{true, true, true, true};
    const Case cases[] = {
        {"line end",
         kCross,
         {},
         36,
         30,
         2,
         1,
         S::kSquare,
         "【スナップ】線の点に合わせます",
         "10111"},
        {"crossing", kCross, {}, 20, 30, 2, -1, S::kX, "【スナップ】交点に合わせます", "01101"},
        {"middle",
         kCross,
         {},
         18,
         30,
         -2,
         1,
         S::kTriangle,
         "【スナップ】中点に合わせます",
         "11011"},
        {"on a line", kCross, all, 28, 30, 0, 2, S::kDiamond, "【スナップ】線上点に合わせます",
         "01010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.drawing, kGridOff);
        core->SetDraftSwitches(c.on);
        core->SetMode(kModeLine);
        core->Redraw();
        const QImage clean = core->PaintArea().copy();
        core->PointerMove(Px(c.x) + c.px, Py(c.y) + c.py);
        const std::vector<OverlayMark>& live = core->FeedbackMarks().Live();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0].shape, c.shape);
        EXPECT_EQ(live[0].a, QPoint(Px(c.x), Py(c.y)));
        EXPECT_EQ(host.message, QString::fromUtf8(c.message));
        const QImage& shown = core->PaintArea();
        const QRgb ink = QtCanvas::ToRgb32(core->Model()->LastDisplayColour());
        for (std::size_t i = 0; i < std::size(probes); ++i) {
            const int x = Px(c.x) + probes[i].dx, y = Py(c.y) + probes[i].dy;
            const bool changed = shown.pixel(x, y) != clean.pixel(x, y);
            EXPECT_EQ(changed, c.changed[i] == '1')
                << "probe " << probes[i].dx << ", " << probes[i].dy;
            if (changed) {
                EXPECT_EQ(shown.pixel(x, y), ink);
            }
        }
        core->Closed();
        core.reset();
    }
}

TEST_F(DraftingEditorTest, ALineStrokeEndsOnThePerpendicularFootWhenSwitchedOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "perpendicular on" : "perpendicular off");
        StartAt(kCross, kGridOff);
        core->SetDraftSwitches({true, true, on, false});
        core->SetMode(kModeLine);
        // From (5, 5) up to two pixels beside (5, 30) on the horizontal line.
        core->PointerDown(Px(5), Py(5), kMouseLeft);
        core->PointerMove(Px(5) + 2, Py(30) + 2);
        const std::vector<OverlayMark>& live = core->FeedbackMarks().Live();
        ASSERT_FALSE(live.empty());
        EXPECT_EQ(live.back().shape == OverlayMark::Shape::kRightAngle, on);
        core->PointerUp(Px(5) + 2, Py(30) + 2);
        core->Ok();
        core->Closed();
        EXPECT_EQ(LastLine(), on ? QByteArray("5 5 5 30") : QByteArray("5 5 5.2 29.8"));
        core.reset();
    }
}

TEST_F(DraftingEditorTest, CtrlGivesLengthsInGridStepsAndCtrlShiftAlsoDirectionsIn15Degrees) {
    const double c15 = std::cos(kPi / 12), s15 = std::sin(kPi / 12);
    struct Case {
        const char* name;
        double dx, dy;  // the pointer's move from (1, 1), in world units
        bool shift;
        double ex, ey;  // the end written
    };
    // The grid's step is 10 (paper millimetres: world units here).
    const Case cases[] = {
        {"13 long: one step", 13, 0, false, 11, 1},
        {"15 long: half steps away from zero", 0, 15, false, 1, 21},
        {"3 long: never zero steps", -3, 0, false, -9, 1},
        {"diagonal 20 long", 16, 12, false, 17, 13},
        {"with Shift: 15 degrees", 14, 3, true, 1 + 10 * c15, 1 + 10 * s15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(kPaper, kGridOff);
        core->SetMode(kModeLine);
        Stroke({Px(1), Py(1)}, {Px(1 + c.dx), Py(1 + c.dy)}, c.shift, true);
        core->Ok();
        core->Closed();
        const std::vector<double> v = LastNumbers();
        ASSERT_EQ(v.size(), 4u) << LastLine().toStdString();
        EXPECT_NEAR(v[0], 1, 1e-9);
        EXPECT_NEAR(v[1], 1, 1e-9);
        EXPECT_NEAR(v[2], c.ex, 1e-9);
        EXPECT_NEAR(v[3], c.ey, 1e-9);
        core.reset();
    }
}

TEST_F(DraftingEditorTest, ThePreviewFollowsCtrlMidStrokeAndIsDrawnInTheChosenLineType) {
    StartAt(kPaper, kGridOff);
    core->SetMode(kModeLine);
    core->PointerDown(Px(1), Py(1), kMouseLeft);
    core->PointerMove(Px(14), Py(1));
    EXPECT_TRUE(host.message.contains(QStringLiteral("長さ 13")));
    EXPECT_FALSE(host.message.contains(QStringLiteral("（Ctrl：長さ刻み）")));
    core->KeyPressed({Qt::Key_Control, false, false, true});
    EXPECT_TRUE(host.message.contains(QStringLiteral("長さ 10")));
    EXPECT_TRUE(host.message.endsWith(QStringLiteral("（Ctrl：長さ刻み）")));
    const OverlayMark line = core->FeedbackMarks().Live().front();
    EXPECT_EQ(line.shape, OverlayMark::Shape::kSegment);
    EXPECT_EQ(line.b, QPoint(Px(11), Py(1)));
    EXPECT_EQ(line.style, 0);  // the drawing's current line type, 1: solid
    core->KeyReleased({Qt::Key_Control, false, false, false});
    EXPECT_TRUE(host.message.contains(QStringLiteral("長さ 13")));
    core->CancelPress();

    // Line type 2, drawn dotted: the line and arc previews are dotted too.
    core->SetLineType(2);
    core->PointerDown(Px(1), Py(1), kMouseLeft);
    core->PointerMove(Px(14), Py(1));
    EXPECT_EQ(core->FeedbackMarks().Live().front().style, kDottedPen);
    core->PointerUp(Px(14), Py(1));
    core->SetMode(kModeArc);
    Drag(Px(1), Py(10), Px(5), Py(14));
    core->PointerDown(Px(5), Py(14), kMouseLeft);
    core->PointerMove(Px(9), Py(10));
    ASSERT_FALSE(core->FeedbackMarks().Live().empty());
    for (const OverlayMark& m : core->FeedbackMarks().Live())
        if (m.shape == OverlayMark::Shape::kSegment) {
            EXPECT_EQ(m.style, kDottedPen);
        }
}

TEST_F(DraftingEditorTest, TheSwitchesAreKeptInVantleIni) {
    const DraftSwitches defaults{true, true, false, false};
    struct Case {
        const char* name;
        QByteArray ini;  // empty: no file
        bool readOnly;
        DraftSwitches read;
        QByteArray kept;  // the file after closing; empty: written by the program
    };
    const QByteArray some =
        "[snap]\nintersection=false\nmidpoint=true\nperpendicular=true\n"
        "nearest=TRUE\n[other]\nkey=value\n[pen]\nshapes=true\n";
    const Case cases[] = {
        {"missing", {}, false, defaults, {}},
        {"broken", "\x01\xFF[snap\nintersection=maybe\n=\n[[", false, defaults, {}},
        {"values", some, false, {false, true, true, true}, {}},
        {"read-only", some, true, {false, true, true, true}, some},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnly && !ReadOnlyStopsWrites()) continue;
        const QString ini = Path("vantle.ini");
        QFile::remove(ini);
        if (!c.ini.isEmpty()) WriteAll(ini, c.ini);
        if (c.readOnly) QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadUser);
        host = EditorTestHost{};
        StartAt(kPaper, kGridOff);
        EXPECT_EQ(core->DraftSnaps(), c.read);
        EXPECT_EQ(core->ShapesRecognised(), c.ini == some);  // group pen, key shapes
        // The user switches the crossings over; closing writes the switches back.
        DraftSwitches changed = c.read;
        changed.intersection = !changed.intersection;
        core->SetDraftSwitches(changed);
        core->Cancel();
        core->Closed();
        core.reset();
        if (!c.kept.isEmpty()) {
            EXPECT_EQ(ReadAll(ini), c.kept);
        } else {
            QSettings s(ini, QSettings::IniFormat);
            EXPECT_EQ(s.value("snap/intersection").toString(),
                      changed.intersection ? "true" : "false");
            EXPECT_EQ(s.value("snap/midpoint").toString(), changed.midpoint ? "true" : "false");
            EXPECT_EQ(s.value("snap/perpendicular").toString(),
                      changed.perpendicular ? "true" : "false");
            EXPECT_EQ(s.value("snap/nearest").toString(), changed.nearest ? "true" : "false");
            EXPECT_EQ(s.value("pen/shapes").toString(), c.ini == some ? "true" : "false");
            if (c.ini == some) {
                EXPECT_EQ(s.value("other/key").toString(), "value");
            }
        }
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
        // The next start reads what was written.
        if (c.kept.isEmpty()) {
            StartAt(kPaper, kGridOff);
            EXPECT_EQ(core->DraftSnaps(), changed);
            core->Cancel();
            core->Closed();
            core.reset();
        }
    }
}

}  // namespace
