// Whether a new entity drawn onto a picture leaves it as the full redraw draws it
// (Drawing::NewestCovered). A new line is swept across an entity of a later kind (texts laid
// out in every way, dimensions, marks of every code, points, circles, arcs), horizontally and
// vertically, so that it passes through, beside and clear of it, and so are a new arc and a
// new point across the kinds drawn after them: wherever the test finds nothing over the new
// entity, the picture with it drawn onto it has exactly the full redraw's pixels. Entities the
// picture does not show never cover it.
#include <gtest/gtest.h>

#include <functional>

#include <QImage>

#include "model/Drawing.h"
#include "render/DisplayAttributes.h"
#include "render/DrawEntities.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

namespace {

// A view of 60 x 40 units at four pixels a unit; every entity lies about its middle.
constexpr int kW = 240;
constexpr int kH = 160;
constexpr double kScale = 4.0;
constexpr int kEntityPen = 5;
constexpr int kNewPen = 2;

// Adds entities of later kinds to a drawing.
using Add = std::function<void(Drawing&)>;
// Adds the new entity at position p of a sweep: on the row y = p, or across, on the column
// x = p.
using NewAt = std::function<void(Drawing&, double p, bool across)>;

const NewAt kNewLine = [](Drawing& jg, double p, bool across) {
    across ? jg.AppendLine(p, 2, p, 38) : jg.AppendLine(2, p, 58, p);
};
const NewAt kNewArc = [](Drawing& jg, double p, bool across) {
    across ? jg.AppendArc(p, 20, 4, 30, 250, 1, 0) : jg.AppendArc(30, p, 4, 30, 250, 1, 0);
};
const NewAt kNewPoint = [](Drawing& jg, double p, bool across) {
    across ? jg.AppendPoint(p, 14) : jg.AppendPoint(30, p);
};

TextEntity& Text(Drawing& jg, const QString& st, double x, double y, double size) {
    auto& e = jg.AppendRecord<kKindText>();
    e.att.colour = kEntityPen;
    e.x1 = x;
    e.y1 = y;
    e.x2 = 1.0;
    e.width = e.height = size;
    e.font = QStringLiteral("ＭＳ ゴシック");
    e.content = st;
    return e;
}

// A text of size 5 at (14, 12) changed by f.
Add TextAs(const QString& st, const std::function<void(TextEntity&)>& f = {}) {
    return [st, f](Drawing& jg) {
        TextEntity& e = Text(jg, st, 14, 12, 5);
        if (f) f(e);
    };
}

Add Mark(int code) {
    return [code](Drawing& jg) {
        auto& e = jg.AppendRecord<kKindMark>();
        e.att.colour = kEntityPen;
        e.px = 30;
        e.py = 20;
        e.scale = 1.5;
        e.angle = 30;
        e.code = code;
    };
}

class NewestCover : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGuiApp();
        state_.SetView(0, 0, kScale, kW, kH);
    }

    QImage Full(Drawing& jg) {
        QImage img(kW, kH, QImage::Format_RGB32);
        QtCanvas c(&img);
        state_.Use(c);
        DrawFullPicture(c, jg, kW, kH);
        return img;
    }

    // Sweeps the new entity across the drawing add makes, along a row (across: false) and a
    // column through the middle of the view, position p on it. Where it is not covered, the
    // picture it was drawn onto must be the full redraw's (the first that is not fails the
    // sweep). Counts the positions either way.
    void Sweep(const Add& add, const NewAt& newest, int& covered, int& clear) {
        covered = clear = 0;
        auto at = [&](double p, bool across) {
            Drawing jg;
            jg.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
            add(jg);
            QImage onto = Full(jg);
            jg.EditRunning([&](RunningAttributes& running) {
                running.colour = running.pointColour = kNewPen;
            });
            newest(jg, p, across);
            QtCanvas c(&onto);
            state_.Use(c);
            EXPECT_TRUE(DrawNewest(jg, c));
            if (NewestCovered(jg, c)) {
                ++covered;
                return true;
            }
            ++clear;
            if (onto == Full(jg)) return true;
            ADD_FAILURE() << "not covered, and the picture differs from the full redraw's: at " << p
                          << (across ? " across" : " along");
            return false;
        };
        // Two pixels apart, a pixel off the grid of whole units.
        bool ok = true;
        for (double p = 0.25; p < 40 && ok; p += 0.5) ok = at(p, false);
        for (double p = 0.25; p < 60 && ok; p += 0.5) ok = at(p, true);
    }

    ProcessStateScope state_;
};

TEST_F(NewestCover, WhereNothingIsFoundOverTheNewEntityThePictureIsTheFullRedraws) {
    const Add text = TextAs(QStringLiteral("W=900 平面図"));
    const Add dimension = [](Drawing& jg) {
        auto& e = jg.AppendRecord<kKindDim>();
        e.line.att.colour = kEntityPen;
        e.line.x1 = 15, e.line.y1 = 12, e.line.x2 = 45, e.line.y2 = 12;
        e.text.att.colour = kEntityPen;
        e.text.x1 = 28, e.text.y1 = 13, e.text.x2 = 1, e.text.width = e.text.height = 3;
        e.text.content = QStringLiteral("3000");
    };
    const Add point = [](Drawing& jg) {
        auto& e = jg.AppendRecord<kKindPoint>();
        e.att.colour = kEntityPen;
        e.att.width = 150;
        e.px = 30, e.py = 20;
    };
    const struct {
        const char* what;
        Add add;
        NewAt newest;
    } cases[] = {
        {"text", text, kNewLine},
        {"turned text anchored at its middle",
         TextAs(QStringLiteral("ABCDEFG"),
                [](TextEntity& e) { e.x2 = 0.8, e.y2 = 0.6, e.anchor = 4; }),
         kNewLine},
        {"vertical text", TextAs(QStringLiteral("平面図ABC"), [](TextEntity& e) { e.kind = 1; }),
         kNewLine},
        {"mirrored text", TextAs(QStringLiteral("ABCDEF"), [](TextEntity& e) { e.width = -5; }),
         kNewLine},
        {"spaced text", TextAs(QStringLiteral("AB 平面"), [](TextEntity& e) { e.spacing = 2; }),
         kNewLine},
        {"proportional text",
         TextAs(QStringLiteral("Wide WWW iii"), [](TextEntity& e) { e.spacing = 0.005; }),
         kNewLine},
        {"text with codes", TextAs(QStringLiteral("A^uB^oC^wxyD^n平^bE^cF")), kNewLine},
        {"text with layout suffixes", TextAs(QStringLiteral("ABC・・")), kNewLine},
        {"condensed text", TextAs(QStringLiteral("ABCDEFGH^3")), kNewLine},
        {"text too small to show: a bar",
         TextAs(QStringLiteral("ABC"),
                [](TextEntity& e) { e.width = e.height = 0.5, e.x2 = 12, e.y2 = 5; }),
         kNewLine},
        {"dimension", dimension, kNewLine},
        {"point", point, kNewLine},
        {"circle",
         [](Drawing& jg) {
             auto& e = jg.AppendRecord<kKindCircle>();
             e.att.colour = kEntityPen, e.att.lineType = 1;
             e.cx = 30, e.cy = 20, e.cr = 12;
         },
         kNewLine},
        {"flat turned arc",
         [](Drawing& jg) {
             auto& e = jg.AppendRecord<kKindArc>();
             e.att.colour = kEntityPen, e.att.lineType = 1;
             e.cx = 30, e.cy = 20, e.cr = 14, e.startAngle = 200, e.endAngle = 80,
             e.axisRatio = 0.5, e.tilt = 30;
         },
         kNewLine},
        {"text over a new arc", text, kNewArc},
        {"dimension over a new arc", dimension, kNewArc},
        {"point over a new arc", point, kNewArc},
        {"mark over a new arc", Mark(1), kNewArc},
        {"text over a new point", text, kNewPoint},
        {"dimension over a new point", dimension, kNewPoint},
        {"mark over a new point", Mark(1), kNewPoint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int covered = 0, clear = 0;
        Sweep(c.add, c.newest, covered, clear);
        // The sweep passes through the entity and clear of it.
        EXPECT_GT(covered, 0);
        EXPECT_GT(clear, 0);
    }
}

TEST_F(NewestCover, MarksOfEveryCodeAreFoundWhereTheyAreDrawn) {
    for (int code : {-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(code);
        int covered = 0, clear = 0;
        Sweep(Mark(code), kNewLine, covered, clear);
        EXPECT_GT(covered, 0);
        EXPECT_GT(clear, 0);
    }
}

TEST_F(NewestCover, EntitiesThePictureDoesNotShowCoverNothing) {
    const Add text = TextAs(QStringLiteral("W=900 平面図"));
    const Add onLayer =
        TextAs(QStringLiteral("W=900 平面図"), [](TextEntity& e) { e.att.layer = 3; });
    const Add auxiliary =
        TextAs(QStringLiteral("W=900 平面図"), [](TextEntity& e) { e.att.colour = 9; });
    int covered = 0, clear = 0;
    state_.Attr().SetLayer(3, 3, 1.0, QString(), QString());
    Sweep(onLayer, kNewLine, covered, clear);
    EXPECT_EQ(covered, 0) << "on a hidden layer";
    Sweep(text, kNewLine, covered, clear);
    EXPECT_GT(covered, 0) << "on a shown layer";

    state_.Attr().SetAuxiliaryShown(0);
    Sweep(auxiliary, kNewLine, covered, clear);
    EXPECT_EQ(covered, 0) << "auxiliary, not shown";
    state_.Attr().SetAuxiliaryShown(1);
    Sweep(auxiliary, kNewLine, covered, clear);
    EXPECT_GT(covered, 0) << "auxiliary, shown";
}

}  // namespace
