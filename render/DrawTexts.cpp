// DrawTextEntity: a text entity from its record to a start point, a direction, a character size,
// a font name and style flags, drawn by DrawTextLine.
#include <utility>

#include "model/Drawing.h"
#include "render/DrawEntities.h"
#include "render/EntityVisibility.h"
#include "render/Primitives.h"
#include "util/Geometry.h"
#include "util/JapaneseText.h"

namespace {

struct FontChoice {
    QString name;
    int flags = 0;  // 1 bold, 2 italic
};

// The font field: a trailing "!/" or "/!" (bold italic), "/" (italic) or "!" (bold), then a
// name that may be enclosed in "<" and ">"; a vertical text takes the font's vertical form,
// named with a leading "@". A few answers are remembered, since a drawing's texts mostly use
// a handful of font fields.
const FontChoice& FontChoiceOf(const QString& fo, bool vertical) {
    struct Memo {
        QString fo;
        bool vertical = false;
        bool valid = false;
        FontChoice choice;
    };
    thread_local Memo memos[8];  // one set per drawing thread
    thread_local int next = 0;
    for (Memo& m : memos)
        if (m.valid && m.vertical == vertical && m.fo == fo) return m.choice;
    Memo& memo = memos[next];
    next = (next + 1) % 8;
    memo.fo = fo;
    memo.vertical = vertical;
    memo.valid = true;

    QString name = fo;
    int flags = 0;
    if (name.endsWith(QStringLiteral("!/")) || name.endsWith(QStringLiteral("/!"))) {
        flags = 3;
        name.chop(2);
    } else if (name.endsWith(u'/')) {
        flags = 2;
        name.chop(1);
    } else if (name.endsWith(u'!')) {
        flags = 1;
        name.chop(1);
    }
    if (name.startsWith(u'<')) name.remove(0, 1);
    if (name.endsWith(u'>')) name.chop(1);
    if (vertical) name.prepend(u'@');
    memo.choice.name = name;
    memo.choice.flags = flags;
    return memo.choice;
}

// Where DrawTextLine is to draw a text entity: its start and end points, character height and
// width. False for image references, which DrawImageFrame frames.
struct TextPlace {
    double sx = 0.0, sy = 0.0, ex = 0.0, ey = 0.0, h = 0.0, w = 0.0;
    bool vertical = false;
};

bool PlaceText(const Drawing& g, const TextEntity& e, TextPlace& p) {
    if (!e.content.isEmpty() && e.content[0] == u'^' &&
        e.content.startsWith(QStringLiteral("^@BM")) && e.content.contains(u','))
        return false;

    const double s = g.EntityScale(e.att.layerGroup);
    const bool vertical = e.kind == 1;
    const int cc = e.anchor >= 0 && e.anchor <= 8 ? e.anchor : 0;
    const int col = cc % 3;  // 0 left, 1 centre, 2 right
    const int row = cc / 3;  // 0 bottom, 1 middle, 2 top
    // The run's length moves the start point only for a centre or right anchor (of a
    // vertical text, a middle or top one): a redraw draws many texts anchored at their start.
    const bool alongRun = vertical ? row != 0 : col != 0;
    double len = alongRun ? TextRunLength(e.content, e.width, e.spacing) : 0.0;
    double ht = e.height;
    if (vertical) std::swap(len, ht);

    // Offset of the start point from the base point, along and across the text.
    double u = 0.0;
    double v = 0.0;
    if (col == 1) u = -len / 2;
    if (col == 2) u = -len;
    if (row == 1) v = -ht / 2;
    if (row == 2) v = -ht;

    p.sx = e.x1 / s;
    p.sy = e.y1 / s;
    if (u != 0.0 || v != 0.0) {
        const double a = AngleOf(e.x2, e.y2);
        p.sx += RotX(u, v, 0, 0, a);
        p.sy += RotY(u, v, 0, 0, a);
    }
    p.ex = p.sx + e.x2 / s;
    p.ey = p.sy + e.y2 / s;
    p.h = vertical ? e.width : e.height;
    p.w = vertical ? e.height : e.width;
    p.vertical = vertical;
    return true;
}

}  // namespace

void DrawTextEntity(const Drawing& g, Canvas& C, bool /*dispmode*/, int dcol, const TextEntity& e) {
    TextPlace p;
    if (!PlaceText(g, e, p)) return;

    SelectEntityPen(C, e.att.layerGroup * 16 + e.att.layer, e.att.colour, 1, 0.0);
    if (dcol >= 0) {
        C.pen.color = dcol;
        C.font.color = dcol;
    }
    const FontChoice& fs = FontChoiceOf(e.font, p.vertical);
    DrawTextLine(C, fs.flags, fs.name, p.sx, p.sy, p.ex, p.ey, p.h, p.w, e.spacing, e.content);
}

bool entity_visibility::TextBox(const Canvas& C, const Drawing& g, const TextEntity& e,
                                InkBox& box) {
    TextPlace p;
    return PlaceText(g, e, p) &&
           TextInkBox(C, p.sx, p.sy, p.ex, p.ey, p.h, p.w, e.spacing, e.content, box);
}
