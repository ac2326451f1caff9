// Texts: layout of one string (size check, direction, layout suffixes, special text, choice of
// drawing mode), fixed-pitch and proportional runs, and single characters each drawn through
// a logical font made for it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "render/Clipping.h"
#include "render/Primitives.h"
#include "render/ScratchPoints.h"
#include "render/TokenText.h"
#include "util/Geometry.h"
#include "util/JapaneseText.h"
#include "util/TextConvert.h"

namespace {

// Nearest integer with halves to the even neighbour, as the font sizes and the device point of
// a character are rounded. Non-finite values give 0 and huge ones are clamped.
int RoundEven(double x) {
    if (!std::isfinite(x)) return 0;
    const double r = std::nearbyint(x);
    if (r >= 2147483647.0) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

// Code units of the character at i: 2 for a surrogate pair, else 1 (pairs from the left).
int CharUnits(const QString& t, qsizetype i) {
    return i + 1 < t.size() && t[i].isHighSurrogate() && t[i + 1].isLowSurrogate() ? 2 : 1;
}

bool HalfAt(const QString& t, qsizetype i, int units) {
    return units == 1 && IsHalfWidth(t[i]);
}

// The character at i as a text. A redraw draws hundreds of thousands of characters, so the
// same buffer is reused (one per drawing thread); it only allocates when a canvas kept the
// previous character.
const QString& CharText(const QString& t, qsizetype i, int units) {
    thread_local QString buf;
    buf.resize(units);
    buf[0] = t[i];
    if (units == 2) buf[1] = t[i + 1];
    return buf;
}

// Width units of every character but the last code unit; control characters count 2.
int UnitsBeforeLast(const QString& t) {
    int u = 0;
    for (qsizetype i = 0; i < t.size() - 1;) {
        const int units = CharUnits(t, i);
        u += HalfAt(t, i, units) ? 1 : 2;
        i += units;
    }
    return u;
}

// Removes the last count characters (a surrogate pair is one).
void ChopChars(QString& t, int count) {
    for (int k = 0; k < count && !t.isEmpty(); ++k) {
        const qsizetype n = t.size();
        const bool pair = n >= 2 && t[n - 2].isHighSurrogate() && t[n - 1].isLowSurrogate();
        t.chop(pair ? 2 : 1);
    }
}

// A character size that the screen cannot show as characters: under 6 or over 1000 logical
// pixels.
bool OutOfDrawableSize(const ViewWindow& view, double v) {
    const double px = std::fabs(v) * view.ViewScale / view.ViewPixelRatio;
    return !std::isfinite(v) || std::fabs(v) < 1e-12 || px < 6 || px > 1000;
}

// The face name of DrawCharacter's font: a leading "@@" removed (it turns the character half a
// turn), the name cut to 31 characters. Remembered for the last name, since every character of a
// drawing usually asks for the same one.
struct FaceName {
    QString name;  // the canvas font name
    QString face;  // the logical font's face name
    bool halfTurn = false;
};

// True when no character cell within r of (x, y) has a corner in the view (so none is
// drawn), or when the glyphs of such cells, which may reach beyond their cells by up to ink,
// all miss the rows of the view the canvas draws on (one band of a picture drawn on several
// threads). False for anything not finite.
bool OutsideDrawnView(const Canvas& c, double x, double y, double r, double ink) {
    const ViewWindow& v = c.View();
    if (!(v.ViewScale > 0.0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r) ||
        !std::isfinite(ink))
        return false;
    const double px = v.WorldPixels(2.0);
    if (x + r + px < v.ViewMinX || x - r - px > v.ViewMaxX || y + r + px < v.ViewMinY ||
        y - r - px > v.ViewMaxY)
        return true;
    // Device row k shows the world heights about ViewMinY + (ViewHeight - k) / ViewScale.
    const double top = v.ViewMinY + (v.ViewHeight - c.ClipTop() + 1.0) / v.ViewScale;
    const double bottom = v.ViewMinY + (v.ViewHeight - c.ClipBottom() - 1.0) / v.ViewScale;
    const double m = r + ink + v.WorldPixels(8.0);
    return y + m < bottom || y - m > top;
}

const FaceName& FaceNameOf(const QString& font) {
    thread_local QString lastFont;
    thread_local FaceName last;
    thread_local bool valid = false;
    if (!valid || font != lastFont) {
        lastFont = font;
        last.halfTurn = font.startsWith(QStringLiteral("@@"));
        last.name = last.halfTurn ? font.mid(2) : font;
        last.face = last.name.size() > 31 ? last.name.left(31) : last.name;
        valid = true;
    }
    return last;
}

}  // namespace

namespace {

// A text as DrawTextLine draws it, once the layout suffixes and a special text are resolved: in one
// of four ways from the start point (sx, sy) along the angle a.
struct TextLayout {
    enum Way { kNothing, kBar, kProp, kRun, kCodes };
    Way way = kNothing;
    double sx = 0.0, sy = 0.0;
    double ex = 0.0, ey = 0.0;  // the bar's far end
    double a = 0.0, h = 0.0, w = 0.0, d = 0.0;
    QString text;
};

TextLayout LayOutText(const Canvas& c, double sx, double sy, double ex, double ey, double h,
                      double w, double d, const QString& text) {
    TextLayout out;
    const int w0 = DisplayWidth(text);
    if (w0 == 0) return out;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(ex) || !std::isfinite(ey))
        return out;
    if (!std::isfinite(d)) d = 0.0;

    // Too small or too large on screen: a thick line in place of the text.
    if (OutOfDrawableSize(c.View(), h) || OutOfDrawableSize(c.View(), w)) {
        out.way = TextLayout::kBar;
        out.sx = sx;
        out.sy = sy;
        out.ex = ex;
        out.ey = ey;
        return out;
    }

    double a = AngleOf(ex - sx, ey - sy);
    if (w < 0) {
        // Mirrored text runs backwards from the end point.
        w = -w;
        d = -d;
        a += kPi;
        std::swap(sx, ex);
        std::swap(sy, ey);
    }

    // Layout suffixes: a final half-width dot "･", final full-width dots "・" and a final
    // "^" with a digit. G collects the spacing of every character but the last.
    double gap = 0.0;
    bool halfDot = false;
    int k = 0;
    int condense = 0;
    bool caret = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const int units = CharUnits(text, i);
        const bool last = i + units >= n;
        const char16_t ch = units == 1 ? text[i].unicode() : 0;
        if (!last) gap += HalfAt(text, i, units) ? d / 2 : d;
        if (ch == u'･' && last) {
            halfDot = true;
            caret = false;
        } else if (ch == u'・') {
            ++k;
            caret = false;
        } else if (ch == u'^') {
            condense = 0;
            caret = true;
        } else if (ch >= u'1' && ch <= u'9' && caret) {
            condense = ch - u'0';
            caret = false;
        } else {
            halfDot = false;
            k = 0;
            condense = 0;
            caret = false;
        }
        i += units;
    }

    QString t = text;  // shares the data until a suffix is cut off
    if (halfDot) {
        // The removed dot's width is spread over the remaining gaps.
        t.chop(1);
        const int u = UnitsBeforeLast(t);
        if (u > 0) {
            d = 2 * (w / 2 + gap) / u;
            gap += w / 2;
        }
    }
    if (k > 0) {
        ChopChars(t, k);
        const int u = UnitsBeforeLast(t);
        if (u > 0) d = 2 * (k * w + gap) / u;
    }
    if (condense > 0) {
        // Condensed by condense half-width units relative to the original width.
        ChopChars(t, 2);
        if (w0 - condense >= 2) {
            const double r = static_cast<double>(w0 - condense) / w0;
            w *= r;
            d *= r;
        }
    }

    SpecialTextResult sp = SubstSpecialText(c.Context().sp, t, w, d);
    d = sp.d;
    if (d >= 0.0009999999 && d <= 0.0100000001) {
        out.way = TextLayout::kProp;
    } else if (sp.special || !sp.text.contains(u'^')) {
        out.way = TextLayout::kRun;
    } else {
        out.way = TextLayout::kCodes;
    }
    out.sx = sx;
    out.sy = sy;
    out.a = a;
    out.h = h;
    out.w = w;
    out.d = d;
    out.text = std::move(sp.text);
    return out;
}

// The widest a character of a proportional text advances, in character widths: its measured
// proportion times the width. Glyphs of ordinary fonts advance at most about one height;
// the widest ligatures and symbols of any font stay well within four.
constexpr double kWidestProportion = 4.0;

}  // namespace

void DrawTextLine(Canvas& c, int flags, const QString& font, double sx, double sy, double ex,
                  double ey, double h, double w, double d, const QString& text) {
    const TextLayout t = LayOutText(c, sx, sy, ex, ey, h, w, d, text);
    switch (t.way) {
        case TextLayout::kBar:
            c.pen.width = c.View().DevPixels(3);
            WorldLine(c, t.sx, t.sy, t.ex, t.ey);
            break;
        case TextLayout::kProp:
            DrawProportionalText(c, flags, font, t.sx, t.sy, t.a, t.h, t.w, t.text);
            break;
        case TextLayout::kRun:
            DrawTextRun(c, flags, font, t.sx, t.sy, t.a, t.h, t.w, t.d, t.text);
            break;
        case TextLayout::kCodes:
            DrawTextWithCodes(c, flags, font, t.sx, t.sy, t.a, t.h, t.w, t.d, t.text);
            break;
        case TextLayout::kNothing:
            break;
    }
}

bool TextInkBox(const Canvas& c, double sx, double sy, double ex, double ey, double h, double w,
                double d, const QString& text, InkBox& box) {
    const TextLayout t = LayOutText(c, sx, sy, ex, ey, h, w, d, text);
    if (t.way == TextLayout::kNothing) return false;
    // Eight logical pixels past the farthest cell, as DrawTextRun's own test of the view has
    // them, hold the bar's width and the rounding of every character to device pixels.
    const double px = c.View().WorldPixels(8.0);
    if (t.way == TextLayout::kBar) {
        box = {std::fmin(t.sx, t.ex) - px, std::fmin(t.sy, t.ey) - px, std::fmax(t.sx, t.ex) + px,
               std::fmax(t.sy, t.ey) + px};
    } else {
        // In the text's own frame, u along the angle a from the start point and v across it:
        // the characters start on u in [-back, along], no farther than a full advance for
        // every code unit (run), three where codes insert "^w" before characters and placed
        // ones add half advances, or the widest proportion (proportional); a character placed
        // over the one before reaches back by a step. Each cell spans a width along and the
        // height across from its start (up, or down for a negative height), codes raise
        // placed ones by half a height, and a glyph reaches past its cell by at most a
        // height and a width: the margin DrawTextRun's test gives its ink.
        const double n = static_cast<double>(t.text.size());
        const double ah = std::fabs(t.h), aw = std::fabs(t.w);
        const double ink = ah + aw;
        const double step = aw + std::fabs(t.d);
        double along = n * step, back = 0.0, raise = 0.0;
        if (t.way == TextLayout::kCodes) {
            along = 3.0 * n * step;
            back = step;
            raise = ah / 2;
        } else if (t.way == TextLayout::kProp) {
            along = n * kWidestProportion * aw;
        }
        const double u1 = -back - ink - px, u2 = along + aw + ink + px;
        const double v1 = std::fmin(0.0, t.h) - raise - ink - px;
        const double v2 = std::fmax(0.0, t.h) + raise + ink + px;
        const double ca = std::cos(t.a), sa = std::sin(t.a);
        // The box of the frame's rectangle: x = sx + u ca - v sa, y = sy + u sa + v ca.
        box = {t.sx + std::fmin(u1 * ca, u2 * ca) - std::fmax(v1 * sa, v2 * sa),
               t.sy + std::fmin(u1 * sa, u2 * sa) + std::fmin(v1 * ca, v2 * ca),
               t.sx + std::fmax(u1 * ca, u2 * ca) - std::fmin(v1 * sa, v2 * sa),
               t.sy + std::fmax(u1 * sa, u2 * sa) + std::fmax(v1 * ca, v2 * ca)};
    }
    // A value that overflowed, or a NaN, leaves a box that holds everything.
    if (std::isnan(box.x1) || std::isnan(box.y1) || std::isnan(box.x2) || std::isnan(box.y2))
        box = {-INFINITY, -INFINITY, INFINITY, INFINITY};
    return true;
}

void DrawTextRun(Canvas& c, int flags, const QString& font, double x, double y, double a, double h,
                 double w, double d, const QString& text) {
    // Every cell of the run lies within its length plus a cell's size of the start: when that
    // disc misses the part of the view the canvas draws on, no character would be drawn.
    const double reach = static_cast<double>(text.size()) * (std::fabs(w) + std::fabs(d)) +
                         std::fabs(h) + std::fabs(w);
    if (OutsideDrawnView(c, x, y, reach, std::fabs(h) + std::fabs(w))) return;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const int units = CharUnits(text, i);
        const bool half = HalfAt(text, i, units);
        DrawCharacter(c, flags, font, x, y, h, w, a, CharText(text, i, units));
        const double adv = half ? (w + d) / 2 : w + d;
        x += adv * ca;
        y += adv * sa;
        i += units;
    }
}

void DrawProportionalText(Canvas& c, int flags, const QString& font, double x, double y, double a,
                          double h, double w, const QString& text) {
    const FaceName& fn = FaceNameOf(font);
    const QString measure = fn.halfTurn ? fn.name : font;
    const double q = h != 0.0 ? w / h : 0.0;
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const int units = CharUnits(text, i);
        const QString& ch = CharText(text, i, units);
        // The character's own proportion, measured in a 400-pixel font.
        c.SetFontName(measure);
        c.SetFontHeight(-400);
        const QSize ext = c.TextExtent(ch);
        const double g = ext.height() > 0 ? double(ext.width()) / ext.height() * h * q : 0.0;
        // The glyph keeps the font's own width (the text's character width w); it is placed in
        // a cell of its measured width g.
        DrawCharacter(c, flags, font, x, y, h, w, a, ch);
        x += g * ca;
        y += g * sa;
        i += units;
    }
}

void DrawCharacter(Canvas& c, int flags, const QString& font, double x, double y, double h,
                   double w, double a, const QString& ch) {
    const ViewWindow& v = c.View();
    if (ch.isEmpty()) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(h) || !std::isfinite(w) ||
        !std::isfinite(a))
        return;
    const double ca = std::cos(a);
    const double sa = std::sin(a);

    // T: the top-left corner of the character cell.
    double tx = x;
    double ty = y;
    if (h >= 0) {
        tx = x - h * sa;
        ty = y + h * ca;
    } else {
        h = -h;
    }

    // Skipped when none of the four corners of its cell lies inside the view.
    const double cw = ch.size() == 1 ? std::fabs(w) / 2 : std::fabs(w);
    const double cx[4] = {tx, tx + cw * ca, tx + h * sa, tx + cw * ca + h * sa};
    const double cy[4] = {ty, ty + cw * sa, ty - h * ca, ty + cw * sa - h * ca};
    bool visible = false;
    for (int i = 0; i < 4 && !visible; ++i)
        visible = ClipCode(cx[i], cy[i], v.ViewMinX, v.ViewMinY, v.ViewMaxX, v.ViewMaxY) == 0;
    if (!visible) return;

    const int hf = RoundEven(h * v.ViewScale);
    const int wf = RoundEven(std::fabs(w) * v.ViewScale / 2);
    int ef = RoundEven(a / kPi * 1800);

    const FaceName& fn = FaceNameOf(font);
    if (fn.halfTurn) {
        // Half a turn: drawn from the diagonally opposite corner of a full-width cell.
        ef += 1800;
        if (ef >= 3600) ef -= 3600;
        tx += std::fabs(w) * ca + h * sa;
        ty += std::fabs(w) * sa - h * ca;
    }

    c.SetFontName(fn.name);
    c.SetFontStyle(flags & 15);

    LogFont lf;
    lf.height = hf;
    lf.width = wf;
    lf.escapement = ef;
    lf.orientation = 0;
    lf.weight = (flags & kFontBold) ? 700 : 400;
    lf.italic = (flags & kFontItalic) != 0;
    lf.underline = (flags & kFontUnderline) != 0;
    lf.strikeOut = (flags & kFontStrikeOut) != 0;
    lf.charSet = ch.size() == 1 && IsHalfWidth(ch[0]) ? 1 : 77;
    lf.faceName = fn.face;

    const int dx = RoundEven((tx - v.ViewMinX) * v.ViewScale);
    const long long dyWide =
        static_cast<long long>(v.ViewHeight) - RoundEven((ty - v.ViewMinY) * v.ViewScale);
    const int dy = static_cast<int>(std::clamp<long long>(dyWide, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));

    c.SetFontHandle(lf);
    c.font.color = c.pen.color;
    c.brush.style = BrushStyle::Clear;
    c.TextOut(dx, dy, ch);
}
