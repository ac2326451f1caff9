// DrawTextEntity: a text entity from its record to a start point, a direction, a character size,
// a font name and style flags, drawn by GrText.
#include <utility>

#include "model/Drawing.h"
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

}  // namespace

void Drawing::DrawTextEntity(Canvas& C, bool /*dispmode*/, int dcol, const TextEntity& e) {
    // Image references are framed by DrawImageFrame.
    if (e.st.startsWith(QStringLiteral("^@BM")) && e.st.contains(u',')) return;

    const double s = EntScale(e.att.LGrp);
    GrEntPen(C, e.att.LGrp * 16 + e.att.Lay, e.att.Col, 1, 0.0);
    if (dcol >= 0) {
        C.pen.color = dcol;
        C.font.color = dcol;
    }

    const bool vertical = e.no == 1;
    const double px = e.x1 / s;
    const double py = e.y1 / s;
    double len = TextRunLength(e.st, e.mw, e.md);
    double ht = e.mh;
    if (vertical) std::swap(len, ht);

    // Offset of the start point from the base point, along and across the text.
    double u = 0.0;
    double v = 0.0;
    const int cc = e.cc >= 0 && e.cc <= 8 ? e.cc : 0;
    const int col = cc % 3;  // 0 left, 1 centre, 2 right
    const int row = cc / 3;  // 0 bottom, 1 middle, 2 top
    if (col == 1) u = -len / 2;
    if (col == 2) u = -len;
    if (row == 1) v = -ht / 2;
    if (row == 2) v = -ht;

    const double a = AngleOf(e.x2, e.y2);
    const double sx = px + RotX(u, v, 0, 0, a);
    const double sy = py + RotY(u, v, 0, 0, a);
    const double ex = sx + e.x2 / s;
    const double ey = sy + e.y2 / s;

    const double h = vertical ? e.mw : e.mh;
    const double w = vertical ? e.mh : e.mw;

    const FontChoice& fs = FontChoiceOf(e.fo, vertical);
    GrText(C, fs.flags, fs.name, sx, sy, ex, ey, h, w, e.md, e.st);
}
