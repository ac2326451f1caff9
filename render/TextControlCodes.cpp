// Inline control codes of texts: "^" followed by one code character switches styles, pen
// colours and the font, turns the codes off and on, or places the next character specially
// (half height raised or on the baseline, or over the character before it).
#include <cmath>

#include "render/DisplayAttributes.h"
#include "render/Primitives.h"
#include "render/ScratchPoints.h"
#include "util/JapaneseText.h"
#include "util/TextConvert.h"

namespace {

// Built once, on first use. The "^\" code followed by a double quote makes this the walker's font
// at the next Flush.
const QString& GothicFont() {
    static const QString name = QStringLiteral("ＭＳ ゴシック");
    return name;
}

// The state of one DrawTextWithCodes call.
class CodeWalker {
  public:
    // The run style and the current style both start at flags. The cosine and sine of the angle
    // are computed once for every advance. The pen colour and the font at the start are kept so
    // that "^%" and "^&" can restore them.
    CodeWalker(Canvas& c, int flags, const QString& font, double sx, double sy, double a, double h,
               double w, double d)
        : c_(c),
          flags_(flags),
          x_(sx),
          y_(sy),
          a_(a),
          ca_(std::cos(a)),
          sa_(std::sin(a)),
          h_(h),
          w_(w),
          d_(d),
          runStyle_(flags),
          curStyle_(flags),
          font_(font),
          startColor_(c.pen.color),
          startFont_(font) {}

    void Walk(const QString& text);

  private:
    // Draws the collected run and lets the pending colour and font changes take effect.
    void Flush(bool withReset = true);
    // Places one character (q code units of text from i) by the special mode.
    void Place(const QString& text, qsizetype i, int q, bool half);
    // Draws with runStyle_, the style in force when the run began. A style code changes curStyle_
    // and then calls Flush, which draws the old run before copying curStyle_ into runStyle_, so
    // the code affects only the text after it.
    void Draw(double x, double y, double h, double w, double d, const QString& s) {
        DrawTextRun(c_, runStyle_, font_, x, y, a_, h, w, d, s);
    }

    Canvas& c_;
    int flags_;
    double x_, y_;
    double a_, ca_, sa_;
    double h_, w_, d_;
    QString run_;
    int runStyle_;
    int curStyle_;
    // -1 when there is none; otherwise the digit 1 to 9 from "^$", turned into a pen colour at the
    // next Flush.
    int pendingColor_ = -1;
    // -1 when there is none. 1 restores the start pen colour (the brush follows it), 2 sets the
    // fixed font and 3 restores the start font.
    int pendingReset_ = -1;
    // 0 when there is none; otherwise the position in "udonbBcw" plus one. It applies only to the
    // next character, and every character branch of Walk sets it back to 0.
    int special_ = 0;
    // The width units of the previous character: 1 for half-width, 2 for full-width. Place uses it
    // to step back over that character.
    int prevUnits_ = 0;
    // False after "^*". While it is false, only "^^" acts as a code.
    bool codesOn_ = true;
    QString font_;
    int startColor_;
    QString startFont_;
};

// The point advances by the run's DisplayWidth times half of w + d along the angle. For example, a
// width of 3 with w = 4 and d = 2 moves it 3 * 6 / 2 = 9.
void CodeWalker::Flush(bool withReset) {
    if (!run_.isEmpty()) {
        Draw(x_, y_, h_, w_, d_, run_);
        const double adv = DisplayWidth(run_) * (w_ + d_) / 2;
        x_ += adv * ca_;
        y_ += adv * sa_;
        run_.resize(0);
    }
    runStyle_ = curStyle_;
    if (pendingColor_ != -1) {
        c_.pen.color = AttributesOf(c_).PenColour(pendingColor_);
        pendingColor_ = -1;
    }
    // Flush(false) is used only when "^^" turns codes back on. It applies a pending colour but
    // leaves pendingReset_ untouched.
    if (!withReset) return;
    if (pendingReset_ == 1) {
        c_.pen.color = startColor_;
        c_.brush.color = c_.pen.color;
    } else if (pendingReset_ == 2) {
        font_ = GothicFont();
    } else if (pendingReset_ == 3) {
        font_ = startFont_;
    }
    pendingReset_ = -1;
}

// The character is drawn offset from the current point, back along the reverse of the angle and up
// across it. Only "u", "d" and "c" move the point afterwards, always by half of w + d, even for a
// full-width character. With no mode set, nothing is drawn.
void CodeWalker::Place(const QString& text, qsizetype i, int q, bool half) {
    const QString s = text.mid(i, q);
    // For example, with w = 8 and d = 2, a full-width previous character (p = 2) gives back0 = 2 *
    // 2 / 2 + 2 * 8 / 4 = 6.
    const double p = prevUnits_;
    // Distance back to the start of the previous character.
    const double back0 = p * d_ / 2 + p * w_ / 4;
    const double ah = std::fabs(h_);
    double back = 0.0;  // along a + pi
    double up = 0.0;    // along a + pi / 2
    double hh = h_;
    double ww = w_;
    double dd = d_;
    bool advance = false;
    switch (special_) {
        case 1:  // "u": half height, raised by half the height
            up = ah / 2;
            hh = h_ / 2;
            ww = half ? w_ : w_ / 2;
            advance = true;
            break;
        case 2:  // "d": half height on the baseline
            hh = h_ / 2;
            ww = half ? w_ : w_ / 2;
            advance = true;
            break;
        case 3:  // "o": half size over the previous character, raised by a quarter
            back = back0 + (half ? w_ / 8 : w_ / 4);
            up = ah / 4;
            hh = h_ / 2;
            ww = w_ / 2;
            break;
        case 4:  // "n": full size over the previous character
            back = back0 + (half ? w_ / 4 : w_ / 2);
            break;
        case 5:  // "b"
            back = back0 + (half ? 0.125 * w_ : w_ / 4);
            break;
        case 6:  // "B"
            back = back0 + (half ? 0.15 * w_ : 0.3 * w_);
            break;
        case 7:  // "c": half height raised by a quarter
            up = ah / 4;
            hh = h_ / 2;
            ww = half ? w_ : w_ / 2;
            advance = true;
            break;
        case 8:  // "w": one or two half-width characters, small, over the previous one
            // q is 1 or 2 here. Each code unit moves the start back a further w / 8, and the zero
            // spacing keeps a pair of characters together.
            back = back0 + q * w_ / 8;
            up = ah / 4;
            hh = h_ / 2;
            ww = w_ / 2;
            dd = 0.0;
            break;
        default:
            return;
    }
    // Back is taken along (-cos a, -sin a) and up along (-sin a, cos a), the angle plus a quarter
    // turn.
    const double px = x_ - back * ca_ - up * sa_;
    const double py = y_ - back * sa_ + up * ca_;
    Draw(px, py, hh, ww, dd, s);
    if (advance) {
        const double adv = (w_ + d_) / 2;
        x_ += adv * ca_;
        y_ += adv * sa_;
    }
}

// Walks the text by characters, where a surrogate pair counts as one. Each pass handles a
// full-width character, a half-width character other than "^", or a "^" together with the code
// character after it.
void CodeWalker::Walk(const QString& text) {
    run_.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const int units =
            i + 1 < n && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QChar ch = text[i];
        const bool half = units == 1 && IsHalfWidth(ch);
        if (!half) {
            // Full-width: kanji, kana, control characters, surrogate pairs.
            if (special_ == 8) {
                run_ += QStringLiteral("^w");
                run_.append(text.constData() + i, units);
            } else if (special_ != 0) {
                Place(text, i, units, false);
            } else {
                run_.append(text.constData() + i, units);
            }
            special_ = 0;
            prevUnits_ = 2;
            i += units;
            continue;
        }
        if (ch != u'^') {
            if (special_ == 8) {
                // A following half-width character is placed together with this one.
                const int q = i + 1 < n && IsHalfWidth(text[i + 1]) ? 2 : 1;
                Place(text, i, q, true);
                i += q;
            } else {
                if (special_ != 0) {
                    Place(text, i, 1, true);
                } else {
                    run_ += ch;
                }
                ++i;
            }
            special_ = 0;
            prevUnits_ = 1;
            continue;
        }
        // A "^".
        if (i == n - 1) {
            run_ += ch;
            break;
        }
        const QChar x = text[i + 1];
        i += 2;
        // While codes are off, the run so far is drawn before "^^" turns them on again. Any other
        // pair stays in the run as text.
        if (!codesOn_) {
            if (x == u'^') {
                Flush(false);
                codesOn_ = true;
            } else {
                run_ += ch;
                run_ += x;
                prevUnits_ = 1;
            }
            continue;
        }
        // Each style code adds its flag to curStyle_ and then flushes, so styles accumulate until
        // "^#" or "^%" sets the style back to flags.
        switch (x.unicode()) {
            case u'!':
                curStyle_ |= kFontBold;
                Flush();
                break;
            case u'/':
                curStyle_ |= kFontItalic;
                Flush();
                break;
            case u'_':
                curStyle_ |= kFontUnderline;
                Flush();
                break;
            case u'-':
                curStyle_ |= kFontStrikeOut;
                Flush();
                break;
            case u'#':
                curStyle_ = flags_;
                Flush();
                break;
            case u'$': {
                // "^$" at the end of the text is drawn as text. A character other than 1 to 9
                // after it is also kept as text, together with "^$".
                if (i >= n) {
                    run_ += QStringLiteral("^$");
                    break;
                }
                const QChar digit = text[i];
                ++i;
                if (digit >= u'1' && digit <= u'9') {
                    pendingColor_ = digit.unicode() - u'0';
                    Flush();
                } else {
                    run_ += QStringLiteral("^$");
                    run_ += digit;
                    prevUnits_ = 1;
                }
                break;
            }
            // The character after "^\" is always consumed. Only a double quote sets the fixed
            // font; any other character only flushes the run.
            case u'\\':
                if (i < n) {
                    if (text[i] == u'"') pendingReset_ = 2;
                    ++i;
                }
                Flush();
                break;
            case u'&':
                pendingReset_ = 3;
                Flush();
                break;
            case u'%':
                curStyle_ = flags_;
                pendingReset_ = 1;
                Flush();
                break;
            // Codes go off after the run so far is drawn. From here on, only "^^" is read as a
            // code.
            case u'*':
                codesOn_ = false;
                Flush();
                break;
            case u'u':
            case u'd':
            case u'o':
            case u'n':
            case u'b':
            case u'B':
            case u'c':
            case u'w': {
                // The mode applies only when a character other than "^" follows; otherwise the
                // pair is drawn as text. indexOf gives 0 to 7, so special_ becomes 1 to 8,
                // matching the cases in Place. The flush draws the run first, so the placed
                // character goes after it.
                if (i < n && text[i] != u'^') {
                    static const QString kModes = QStringLiteral("udonbBcw");
                    special_ = static_cast<int>(kModes.indexOf(x)) + 1;
                    Flush();
                } else {
                    run_ += ch;
                    run_ += x;
                    prevUnits_ = 1;
                }
                break;
            }
            default:
                run_ += ch;
                run_ += x;
                prevUnits_ = 1;
                break;
        }
    }
    // The last run is drawn without advancing. Pen and brush colours changed by codes are not
    // restored, so they stay on the canvas after the call.
    if (!run_.isEmpty()) Draw(x_, y_, h_, w_, d_, run_);
}

}  // namespace

void DrawTextWithCodes(Canvas& c, int flags, const QString& font, double sx, double sy, double a,
                       double h, double w, double d, const QString& text) {
    // A fresh walker for each call, so no state carries over from one text to the next.
    CodeWalker(c, flags, font, sx, sy, a, h, w, d).Walk(text);
}
