// Reading the exchange file JWC_TEMP.TXT into the model, one command line at a time.
//
// The file is read a piece at a time and never held whole. A line of ASCII bytes (nearly every
// line: numbers and commands) is parsed as it lies in the file's buffer; any other line (texts
// with kanji) is decoded first. Both go through the same parser, which takes tokens as views
// into the line and reads numbers straight from them.
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>

#include "model/Drawing.h"
#include "platform/TextFileLines.h"
#include "util/TextConvert.h"

namespace {

constexpr int kMaxTokens = 400;
constexpr double kSolidEq = 1e-12;

bool SamePt12(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) <= kSolidEq && std::fabs(y1 - y2) <= kSolidEq;
}

template <class C>
using TextView = std::basic_string_view<C>;

template <class C>
unsigned Code(C c) {
    return static_cast<std::make_unsigned_t<C>>(c);
}

// The text of a token: an ASCII byte line's bytes are Latin-1 too.
QString TextOf(TextView<char> v) {
    return QString::fromLatin1(v.data(), static_cast<qsizetype>(v.size()));
}
QString TextOf(TextView<char16_t> v) {
    return QString(reinterpret_cast<const QChar*>(v.data()), static_cast<qsizetype>(v.size()));
}

double RealOf(TextView<char> v) {
    return StrToFloatSafe(std::string_view(v));
}
double RealOf(TextView<char16_t> v) {
    return StrToFloatSafe(QStringView(v.data(), static_cast<qsizetype>(v.size())));
}
int IntOf(TextView<char> v) {
    return StrToIntSafe(std::string_view(v));
}
int IntOf(TextView<char16_t> v) {
    return StrToIntSafe(QStringView(v.data(), static_cast<qsizetype>(v.size())));
}

template <class C, std::size_t N>
bool Is(TextView<C> t, const char (&lit)[N]) {
    if (t.size() != N - 1) return false;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if (t[i] != C(lit[i])) return false;
    return true;
}

template <class C, std::size_t N>
bool Begins(TextView<C> t, const char (&lit)[N]) {
    return t.size() >= N - 1 && Is(t.substr(0, N - 1), lit);
}

// Position of lit in t at or after from, or npos.
template <class C, std::size_t N>
std::size_t Find(TextView<C> t, const char (&lit)[N], std::size_t from = 0) {
    C pattern[N - 1];
    for (std::size_t i = 0; i + 1 < N; ++i) pattern[i] = C(lit[i]);
    return t.find(TextView<C>(pattern, N - 1), from);
}

// The one-character layer-group or layer number of "lg"/"ly" at position pos: hexadecimal,
// else 0.
template <class C>
int HexDigitAt(TextView<C> t0, std::size_t pos) {
    if (pos >= t0.size()) return 0;
    const unsigned c = Code(t0[pos]);
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return 0;
}

// Text commands and their kind codes.
template <class C>
int TextKind(TextView<C> t0) {
    if (t0.size() != 2 || t0[0] != C('c')) return -1;
    static constexpr char kSecond[] = "hvsroptkz2";
    for (int i = 0; i < 10; ++i)
        if (t0[1] == C(kSecond[i])) return i;
    return -1;
}

// The first letters of every named command: a line whose first token starts otherwise can only
// be a four-number line.
template <class C>
bool MayBeCommand(C c) {
    switch (Code(c)) {
        case 'f':
        case 'h':
        case 'b':
        case 'l':
        case 'c':
        case 'z':
        case 'p':
        case 'm':
        case '#':
        case 'B':
        case 's':
            return true;
        default:
            return false;
    }
}

}  // namespace

// Splits one line into tokens and applies the reader's rules to them, for lines held as bytes
// (C = char, ASCII only) or as UTF-16 (C = char16_t).
template <class C>
class ExchangeLineParser {
  public:
    explicit ExchangeLineParser(Drawing& g) : g_(g) {}

    // Reads one line. inPlace takes the tokens as runs of the line where it can; otherwise
    // every token is copied out character by character, as the rules put it.
    void Parse(const C* p, std::size_t len, bool inPlace = true) {
        if (len == 0) return;
        if constexpr (sizeof(C) == 1) {
            if (inPlace && FourPlainNumbers(p, p + len)) return;
        }
        if (!inPlace || !TokenizeInPlace(p, p + len)) TokenizeCopy(p, p + len);
        if (n_ == 1 && tok_[0].n == 0) return;
        Interpret();
    }

  private:
    struct Token {
        const C* p;
        std::size_t n;
    };

    // Most lines of a drawing are four numbers written plainly, one blank between them: such a
    // line is a four-number line (no command begins with a digit, "-" or "."), read in one
    // pass. Any other line returns false and is tokenised.
    bool FourPlainNumbers(const char* p, const char* e) {
        if (p == e || MayBeCommand(*p)) return false;
        double v[4];
        for (int i = 0; i < 4; ++i) {
            const char* end = ReadPlainDecimal(p, e, v[i]);
            if (!end) return false;
            if (i == 3) {
                if (end != e) return false;
            } else {
                if (end == e || *end != ' ') return false;
                p = end + 1;
            }
        }
        FourNumbers(v[0], v[1], v[2], v[3]);
        return true;
    }

    // Tokenising. Blanks and tabs separate tokens until the first double quote (dropped) or
    // equals sign (kept); everything after it, blanks included, belongs to the current token.
    // Control characters are dropped everywhere; tokens beyond the 400th are ignored.
    //
    // Most lines have tokens that are runs of the line itself; they are taken in place. A line
    // where a dropped character would join two runs into one token returns false.
    bool TokenizeInPlace(const C* p, const C* e) {
        auto separator = [](C c) { return c == C(' ') || c == C('\t'); };
        // Ends a run of token characters: a blank, a control character, a quote, an equals.
        auto stop = [](C c) { return Code(c) <= 0x20 || c == C('"') || c == C('='); };
        int k = 0;
        const C* q = p;
        while (q < e && separator(*q)) ++q;
        for (;;) {
            const C* const start = q;
            while (q < e && !stop(*q)) ++q;
            if (q < e && !separator(*q)) {
                // A quote that begins a token, or an equals sign: the rest of the line joins
                // it. Anything else (a control character, a quote inside a token) drops a
                // character from the middle of a token.
                const bool quote = *q == C('"');
                if (!(quote && q == start) && *q != C('=')) return false;
                for (const C* r = q + 1; r < e; ++r)
                    if (Code(*r) < 0x20) return false;
                const C* const from = quote ? q + 1 : start;
                tok_[k] = {from, static_cast<std::size_t>(e - from)};
                n_ = k + 1;
                return true;
            }
            tok_[k] = {start, static_cast<std::size_t>(q - start)};
            if (q == e) break;
            // A separator after a token: the next token begins, empty if the line ends.
            if (k + 1 >= kMaxTokens) {
                n_ = kMaxTokens;
                return true;
            }
            ++k;
            while (q < e && separator(*q)) ++q;
        }
        n_ = k + 1;
        return true;
    }

    // The same rules, with the tokens' characters copied out of the line.
    void TokenizeCopy(const C* p, const C* e) {
        scratch_.resize(static_cast<std::size_t>(e - p));
        C* const out = scratch_.data();
        std::size_t w = 0, from = 0;
        std::size_t offset[kMaxTokens];
        int k = 0;
        bool splitting = true;
        bool full = false;
        for (const C* q = p; q < e && !full; ++q) {
            const C c = *q;
            if (splitting && c == C('"')) {
                splitting = false;
            } else if (splitting && c == C('=')) {
                out[w++] = c;
                splitting = false;
            } else if (splitting && (c == C(' ') || c == C('\t'))) {
                if (w > from) {
                    offset[k] = from;
                    tok_[k].n = w - from;
                    if (k + 1 >= kMaxTokens) {
                        full = true;
                    } else {
                        ++k;
                        from = w;
                    }
                }
            } else if (Code(c) >= 0x20) {
                out[w++] = c;
            }
        }
        if (!full) {
            offset[k] = from;
            tok_[k].n = w - from;
        }
        n_ = k + 1;
        for (int i = 0; i < n_; ++i) tok_[i].p = out + offset[i];
    }

    TextView<C> T(int i) const {
        return i < n_ ? TextView<C>(tok_[i].p, tok_[i].n) : TextView<C>();
    }
    double R(int i) const { return RealOf(T(i)); }
    int I(int i) const { return IntOf(T(i)); }

    // The rest of t0 after from, followed, for each further token, by one blank and the token.
    QString JoinRest(std::size_t from) const {
        const TextView<C> t0 = T(0);
        QString s = TextOf(from < t0.size() ? t0.substr(from) : TextView<C>());
        for (int i = 1; i < n_; ++i) s += u' ' + TextOf(T(i));
        return s;
    }

    void CloseEntity() {
        g_.running_.bits = 0;
        g_.running_.referencePoint = 0;
        g_.running_.inPolyline = false;
        g_.running_.inDimension = false;
    }

    void NewText(TextEntity& t, int no) {
        t.kind = no;
        t.anchor = g_.running_.textAnchor;
        t.sizeKind = g_.running_.textSize;
        if (g_.running_.textSize >= 1 && g_.running_.textSize <= 10) {
            const TextSizeKind& m =
                g_.header_.textSizeKinds[static_cast<std::size_t>(g_.running_.textSize)];
            t.width = m.width;
            t.height = m.height;
            t.spacing = m.spacing;
            t.att.colour = m.colour;
        } else {
            t.width = g_.running_.textWidth;
            t.height = g_.running_.textHeight;
            t.spacing = g_.running_.textSpacing;
            t.att.colour = g_.running_.textColour;
        }
        t.x1 = R(1);
        t.y1 = R(2);
        t.x2 = R(3);
        t.y2 = R(4);
        t.font = g_.running_.font;
        t.content = TextOf(T(5));
    }

    void ReadRefPoint(TextView<C> t0) {
        TextView<C> s = t0.size() > 2 ? t0.substr(2) : TextView<C>();
        int kind = 0;
        const std::size_t pos[4] = {Find(t0, "-"), Find(t0, "ln"), Find(t0, "ci"), Find(t0, "ch")};
        for (int m = 0; m < 4; ++m) {
            if (pos[m] == TextView<C>::npos) continue;
            s = pos[m] > 2 ? t0.substr(2, pos[m] - 2) : TextView<C>();
            kind = m + 1;
        }
        const int i = IntOf(s);
        if (i < 1 || i > 99) return;
        g_.header_.referencePoints[static_cast<std::size_t>(i)] = {true, R(1), R(2), kind};
        ++g_.header_.referencePointCount;
    }

    void ReadNextRefPoint(TextView<C> t0) {
        std::size_t end = Find(t0, "ch", 3);
        if (end == TextView<C>::npos) end = Find(t0, "ci", 3);
        if (end == TextView<C>::npos) end = Find(t0, "ln", 3);
        if (end == TextView<C>::npos) end = t0.size();
        g_.running_.referencePoint = IntOf(t0.substr(3, end - 3));
    }

    void AddSolid2(double x1, double y1, double x2, double y2) {
        TwoPointSolidEntity& e = g_.NewEntity(g_.entities_.twoPointSolids, kKindSolid2);
        e.rgb = g_.running_.solidColour;
        e.x1 = x1;
        e.y1 = y1;
        e.x2 = x2;
        e.y2 = y2;
    }

    void AddSolid3(double x1, double y1, double x2, double y2, double x3, double y3) {
        TriangleSolidEntity& e = g_.NewEntity(g_.entities_.triangleSolids, kKindSolid3);
        e.rgb = g_.running_.solidColour;
        e.x1 = x1;
        e.y1 = y1;
        e.x2 = x2;
        e.y2 = y2;
        e.x3 = x3;
        e.y3 = y3;
    }

    void AddSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4) {
        const bool p12 = SamePt12(x1, y1, x2, y2), p13 = SamePt12(x1, y1, x3, y3);
        const bool p23 = SamePt12(x2, y2, x3, y3), p24 = SamePt12(x2, y2, x4, y4);
        const bool p34 = SamePt12(x3, y3, x4, y4), p14 = SamePt12(x1, y1, x4, y4);
        if (p12 && p13) return AddSolid2(x1, y1, x4, y4);
        if (p23 && p24) return AddSolid2(x1, y1, x2, y2);
        if (p12 && p34) return AddSolid2(x1, y1, x3, y3);
        if (p14 || p24 || p34) return AddSolid3(x1, y1, x2, y2, x3, y3);
        if (p13 || p23) return AddSolid3(x1, y1, x2, y2, x4, y4);
        if (p12) return AddSolid3(x1, y1, x3, y3, x4, y4);
        QuadSolidEntity& e = g_.NewEntity(g_.entities_.quadSolids, kKindSolid4);
        e.rgb = g_.running_.solidColour;
        e.x1 = x1;
        e.y1 = y1;
        e.x2 = x2;
        e.y2 = y2;
        e.x3 = x3;
        e.y3 = y3;
        e.x4 = x4;
        e.y4 = y4;
    }

    // The rules in their order; the first that matches is applied.
    void Interpret() {
        const TextView<C> t0 = T(0);
        if (!t0.empty() && MayBeCommand(t0[0])) {
            if (Header(t0) || Attribute(t0) || Block(t0) || Entity(t0)) return;
        }
        if (n_ == 4) FourNumbers(R(0), R(1), R(2), R(3));
    }

    bool Header(TextView<C> t0) {
        const int n = n_;
        Drawing& g = g_;
        if (Begins(t0, "file=")) {
            g.header_.drawingFile = TextOf(t0.substr(5));
        } else if (Is(t0, "hk") && n >= 2) {
            g.header_.axisAngle = R(1);
        } else if (Is(t0, "hs") && n >= 17) {
            for (int j = 0; j < 16; ++j)
                g.header_.layerGroupScale[static_cast<std::size_t>(j)] = R(j + 1);
        } else if (Is(t0, "hzs") && n >= 3) {
            g.header_.paperWidth = R(1);
            g.header_.paperHeight = R(2);
        } else if ((Is(t0, "hcw") || Is(t0, "hch") || Is(t0, "hcd") || Is(t0, "hcc")) && n >= 11) {
            const C which = t0[2];
            for (int j = 1; j <= 10; ++j) {
                TextSizeKind& m = g.header_.textSizeKinds[static_cast<std::size_t>(j)];
                if (which == C('w'))
                    m.width = R(j);
                else if (which == C('h'))
                    m.height = R(j);
                else if (which == C('d'))
                    m.spacing = R(j);
                else
                    m.colour = I(j);
            }
        } else if (Is(t0, "bz")) {
            g.header_.paperCoordinates = true;
        } else if (Is(t0, "hn") && n >= 5) {
            g.header_.areaX1 = R(1);
            g.header_.areaY1 = R(2);
            g.header_.areaX2 = R(3);
            g.header_.areaY2 = R(4);
        } else if (Is(t0, "hrgb") && n >= 9) {
            for (int j = 1; j <= n - 1 && j <= 356; ++j)
                g.header_.penRgb[static_cast<std::size_t>(j)] = I(j);
        } else if (Begins(t0, "lgn")) {
            g.header_.layerGroupNames[static_cast<std::size_t>(g.running_.layerGroup)] =
                JoinRest(3);
        } else if (Begins(t0, "lyn")) {
            g.header_.layerNames[static_cast<std::size_t>(g.running_.layerGroup * 16 +
                                                          g.running_.layer)] = JoinRest(3);
        } else {
            return false;
        }
        return true;
    }

    // "First" for the current field of an attribute kind: the first command of its kind sets
    // it and clears the flag.
    static void First(bool& flag, int& current, int value) {
        if (flag) {
            current = value;
            flag = false;
        }
    }

    bool Attribute(TextView<C> t0) {
        const int n = n_;
        Drawing& g = g_;
        const TextView<C> rest2 = t0.size() > 2 ? t0.substr(2) : TextView<C>();
        if (Begins(t0, "lg")) {
            const int grp = HexDigitAt(t0, 2);
            First(g.running_.layerGroupDue, g.current_.layerGroup, grp);
            g.running_.layerGroup = grp;
            if (n >= 2) g.header_.layerGroupStates[static_cast<std::size_t>(grp)] = I(1);
        } else if (Begins(t0, "ly")) {
            const int lay = HexDigitAt(t0, 2);
            First(g.running_.layerDue, g.current_.layer, lay);
            g.running_.layer = lay;
            if (n >= 2)
                g.header_.layerStates[static_cast<std::size_t>(g.running_.layerGroup * 16 + lay)] =
                    I(1);
        } else if (Begins(t0, "lc")) {
            const int c = IntOf(rest2);
            First(g.running_.colourDue, g.current_.colour, c);
            g.running_.colour = c;
            if (c == 10 && n >= 2) g.running_.solidColour = I(1);
        } else if (Begins(t0, "lt")) {
            const int l = IntOf(rest2);
            First(g.running_.lineTypeDue, g.current_.lineType, l);
            g.running_.lineType = l;
        } else if (Begins(t0, "lw")) {
            const int w = IntOf(rest2);
            First(g.running_.widthDue, g.current_.width, w);
            g.running_.width = w;
            g.header_.widthsGiven = true;
        } else if (Begins(t0, "cn$")) {
            const QString f = TextOf(t0.substr(3));
            if (g.current_.font.isEmpty()) g.current_.font = f;
            g.running_.font = f;
        } else if (Begins(t0, "cn")) {
            const int kind = IntOf(rest2);
            const bool freeSize = kind == 0 && n >= 5;
            if (g.running_.textSizeDue) {
                g.current_.textSize = kind;
                if (freeSize) {
                    g.current_.textWidth = R(1);
                    g.current_.textHeight = R(2);
                    g.current_.textSpacing = R(3);
                    g.current_.textColour = I(4);
                }
                g.running_.textSizeDue = false;
            }
            g.running_.textSize = kind;
            if (freeSize) {
                g.running_.textWidth = R(1);
                g.running_.textHeight = R(2);
                g.running_.textSpacing = R(3);
                g.running_.textColour = I(4);
            }
        } else if (Begins(t0, "cc")) {
            // The one character at position 2: a decimal digit, else 0; anchors beyond 8 are 0.
            const unsigned c = t0.size() > 2 ? Code(t0[2]) : 0;
            const int a = c >= '0' && c <= '9' ? static_cast<int>(c - '0') : 0;
            g.running_.textAnchor = a <= 8 ? a : 0;
        } else if (t0.size() == 2 && t0[0] == C('z') && t0[1] >= C('1') && t0[1] <= C('5')) {
            g.running_.bits |= 1 << (Code(t0[1]) - '1');
            return true;  // the attribute bits stay inside a polyline block
        } else if (Begins(t0, "pn")) {
            g.running_.pointColour = IntOf(rest2);
        } else {
            return false;
        }
        g.running_.inPolyline = false;
        return true;
    }

    bool Block(TextView<C> t0) {
        Drawing& g = g_;
        if (Is(t0, "pl")) {
            ++g.running_.polyline;
            g.running_.inPolyline = true;
            g.running_.inDimension = false;
        } else if (Is(t0, "msg")) {
            g.running_.inDimension = true;
            g.running_.inPolyline = false;
        } else if (Is(t0, "#")) {
            g.running_.inPolyline = false;
            g.running_.inDimension = false;
        } else if (Begins(t0, "hp") && n_ >= 3) {
            ReadRefPoint(t0);
        } else if (Begins(t0, "hhp")) {
            ReadNextRefPoint(t0);
        } else {
            return false;
        }
        return true;
    }

    bool Entity(TextView<C> t0) {
        const int n = n_;
        Drawing& g = g_;
        if (Is(t0, "ci") && n == 4) {
            CircleEntity& e = g.NewEntity(g.entities_.circles, kKindCircle);
            e.cx = R(1);
            e.cy = R(2);
            e.cr = R(3);
        } else if (Is(t0, "ci") && n >= 8) {
            ArcEntity& e = g.NewEntity(g.entities_.arcs, kKindArc);
            e.cx = R(1);
            e.cy = R(2);
            e.cr = R(3);
            e.startAngle = R(4);
            e.endAngle = R(5);
            e.axisRatio = R(6);
            e.tilt = R(7);
        } else if (const int kind = TextKind(t0); kind >= 0 && n >= 6) {
            if (kind == 2 && g.running_.inDimension) {
                DimensionEntity& d = g.NewEntity(g.entities_.dimensions, kKindDim);
                d.line = g.pendingDimensionLine_;
                d.line.polyline = 0;
                g.TakeRunningAttributes(d.text.att);
                NewText(d.text, 2);
            } else {
                NewText(g.NewEntity(g.entities_.texts, kKindText), kind);
            }
        } else if (Is(t0, "pt") && n == 3) {
            PointEntity& e = g.NewEntity(g.entities_.points, kKindPoint);
            e.att.colour = g.running_.pointColour;
            e.px = R(1);
            e.py = R(2);
        } else if (Is(t0, "pt") && n >= 6) {
            MarkEntity& e = g.NewEntity(g.entities_.marks, kKindMark);
            e.att.colour = g.running_.pointColour;
            e.px = R(1);
            e.py = R(2);
            e.scale = R(3);
            e.angle = R(4);
            e.code = I(5);
        } else if (Is(t0, "BL") && n >= 4) {
            BlockEntity& e = g.NewEntity(g.entities_.blocks, kKindBlock);
            e.px = R(1);
            e.py = R(2);
            e.name = TextOf(T(3));
        } else if (Is(t0, "sl") && n == 5) {
            AddSolid2(R(1), R(2), R(3), R(4));
        } else if (Is(t0, "sl") && n == 7) {
            const double x1 = R(1), y1 = R(2), x2 = R(3), y2 = R(4), x3 = R(5), y3 = R(6);
            if (SamePt12(x1, y1, x2, y2))
                AddSolid2(x1, y1, x3, y3);
            else if (SamePt12(x2, y2, x3, y3))
                AddSolid2(x1, y1, x2, y2);
            else
                AddSolid3(x1, y1, x2, y2, x3, y3);
        } else if (Is(t0, "sl") && n >= 9) {
            AddSolid4(R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8));
        } else if ((Is(t0, "sc") || Is(t0, "se")) && n >= 9) {
            const bool c = Is(t0, "sc");
            g.NewArcSolid(c ? g.entities_.arcSolidsSc : g.entities_.arcSolidsSe,
                          c ? kKindSolidC : kKindSolidE, R(1), R(2), R(3), R(4), R(5), R(6), R(7))
                .shape = I(8);
        } else if ((Is(t0, "so") || Is(t0, "sg")) && n >= 9) {
            const bool o = Is(t0, "so");
            g.NewArcSolid(o ? g.entities_.ringSolidsSo : g.entities_.ringSolidsSg,
                          o ? kKindSolidO : kKindSolidG, R(1), R(2), R(3), R(4), R(5), R(6), R(7))
                .innerRadius = R(8);
        } else {
            return false;
        }
        CloseEntity();
        return true;
    }

    // A four-number line: the pending dimension line inside a dimension block, else a line (a
    // polyline member inside a polyline block). Neither block is left.
    void FourNumbers(double x1, double y1, double x2, double y2) {
        Drawing& g = g_;
        if (g.running_.inDimension) {
            g.TakeRunningAttributes(g.pendingDimensionLine_.att);
            g.pendingDimensionLine_.polyline = 0;
            g.pendingDimensionLine_.x1 = x1;
            g.pendingDimensionLine_.y1 = y1;
            g.pendingDimensionLine_.x2 = x2;
            g.pendingDimensionLine_.y2 = y2;
        } else {
            LineEntity& e = g.NewEntity(g.entities_.lines, kKindLine);
            e.polyline = g.running_.inPolyline ? g.running_.polyline : 0;
            e.x1 = x1;
            e.y1 = y1;
            e.x2 = x2;
            e.y2 = y2;
        }
        g.running_.bits = 0;
        g.running_.referencePoint = 0;
    }

    Drawing& g_;
    Token tok_[kMaxTokens];  // the line's tokens; the first n_ are valid
    int n_ = 0;
    std::basic_string<C> scratch_;  // the characters of copied tokens
};

namespace {

// Hands the file's lines to the parser: ASCII lines as bytes, the others as text.
class FileLines final : public platform::TextLineSink {
  public:
    explicit FileLines(Drawing& g) : bytes_(g), text_(g) {}
    void AsciiLine(std::string_view line) override {
        any_ = true;
        bytes_.Parse(line.data(), line.size());
    }
    void TextLine(QStringView line) override {
        any_ = true;
        text_.Parse(line.utf16(), static_cast<std::size_t>(line.size()));
    }
    bool any() const { return any_; }

  private:
    ExchangeLineParser<char> bytes_;
    ExchangeLineParser<char16_t> text_;
    bool any_ = false;
};

}  // namespace

void Drawing::ReserveForFile(const QString& fn) {
    // The first two bytes of each line tell which entity it can create. Room for every array
    // such a line may add to means no array is moved while the file is read; room that stays
    // unused is never touched, so it costs address space only.
    auto counts = std::make_unique<platform::LineStartCounts>();
    if (!platform::CountLineStarts(fn, *counts)) return;
    auto starting = [&](char a, char b) {
        return static_cast<std::size_t>(
            (*counts)[static_cast<unsigned char>(a) * 256 + static_cast<unsigned char>(b)]);
    };
    auto startingWith = [&](char a) {
        std::size_t sum = 0;
        for (int b = 0; b < 256; ++b) sum += starting(a, static_cast<char>(b));
        return sum;
    };
    std::size_t lines = startingWith('-') + startingWith('+') + startingWith('.');
    for (char d = '0'; d <= '9'; ++d) lines += startingWith(d);
    std::size_t texts = 0;
    for (const char k : {'h', 'v', 's', 'r', 'o', 'p', 't', 'k', 'z', '2'})
        texts += starting('c', k);
    const std::size_t ci = starting('c', 'i'), pt = starting('p', 't'), sl = starting('s', 'l');
    const std::size_t sc = starting('s', 'c'), se = starting('s', 'e');
    const std::size_t so = starting('s', 'o'), sg = starting('s', 'g');
    const std::size_t bl = starting('B', 'L');
    entities_.order.ReserveMore(lines + ci + texts + pt + sl + sc + se + so + sg + bl);
    entities_.lines.ReserveMore(lines);
    entities_.circles.ReserveMore(ci);
    entities_.arcs.ReserveMore(ci);
    entities_.texts.ReserveMore(texts);
    entities_.dimensions.ReserveMore(starting('c', 's'));
    entities_.points.ReserveMore(pt);
    entities_.marks.ReserveMore(pt);
    entities_.blocks.ReserveMore(bl);
    entities_.twoPointSolids.ReserveMore(sl);
    entities_.triangleSolids.ReserveMore(sl);
    entities_.quadSolids.ReserveMore(sl);
    entities_.arcSolidsSc.ReserveMore(sc);
    entities_.arcSolidsSe.ReserveMore(se);
    entities_.ringSolidsSo.ReserveMore(so);
    entities_.ringSolidsSg.ReserveMore(sg);
}

void Drawing::LoadExchangeFile(const QString& fn) {
    Rewritten();
    header_.utf8 = false;
    if (!FileExistsSafe(fn)) return;
    ReserveForFile(fn);
    FileLines lines(*this);
    platform::TextEncoding encoding = platform::TextEncoding::Cp932;
    if (!platform::ReadTextFileLines(fn, encoding, lines)) {
        // A file that cannot be read leaves the model as it was made. One that fails part of
        // the way has been read into it in part: it is made afresh.
        if (lines.any()) {
            Clear();
            header_.penRgb.fill(0);
        }
        return;
    }
    header_.utf8 = encoding == platform::TextEncoding::Utf8Bom;
    Rewritten();
}

void Drawing::ParseLine(QStringView line) {
    // A line may change header values and records read before it.
    Rewritten();
    // One line on its own, the plain way; LoadExchangeFile's lines take the same rules with their
    // tokens in place.
    ExchangeLineParser<char16_t>(*this).Parse(line.utf16(), static_cast<std::size_t>(line.size()),
                                              false);
}
