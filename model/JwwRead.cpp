// Reading the exchange file JWC_TEMP.TXT into the model, one command line at a time.
#include <cmath>

#include "model/JwwGaibu2.h"
#include "platform/TextFile.h"
#include "util/MyFuncText.h"

namespace {

// Upper bound on tokens kept per line. The tokenizer stops at the last slot rather than grow past
// it, so tok_ must have at least this many entries.
constexpr int kMaxTokens = 400;
constexpr double kSolidEq = 1e-12;

// Both coordinate differences must lie within kSolidEq. For example, (0,0) and (1e-13,0) count as
// one point, but (0,0) and (1e-11,0) do not.
bool SamePt12(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) <= kSolidEq && std::fabs(y1 - y2) <= kSolidEq;
}

// Text commands and their kind codes.
int TextKind(const QString& t0) {
    // A name's position in this list is its kind code: "ch" gives 0, "cs" gives 2 (the kind that
    // becomes a dimension text inside a "msg" block), and "c2" gives 9.
    static const char* const kNames[] = {"ch", "cv", "cs", "cr", "co",
                                         "cp", "ct", "ck", "cz", "c2"};
    // Only tokens of exactly two characters can match, so "c" and "ch1" give -1.
    if (t0.size() != 2) return -1;
    for (int i = 0; i < 10; ++i)
        if (t0 == QLatin1String(kNames[i])) return i;
    return -1;
}

// The one-character layer-group or layer number of "lg"/"ly": hexadecimal, else 0.
int HexDigitAt(const QString& t0, int pos) {
    // The '$' prefix makes the character read as hexadecimal, so "lgA" gives 10. Any result
    // outside 0..15 falls back to 0.
    const int v = StrToIntSafe(QString(u'$') + CharAt(t0, pos));
    return v >= 0 && v <= 15 ? v : 0;
}

}  // namespace

void TJGdata::OpenTempFile(const QString& fn) {
    // The flag is cleared first, so a missing or unreadable file leaves it false.
    MojiCode = false;
    if (!FileExistsSafe(fn)) return;
    const platform::TextFileData data = platform::ReadTextFile(fn);
    if (!data.ok) return;
    MojiCode = data.encoding == platform::TextEncoding::Utf8Bom;
    // Lines go to ParseLine in file order. The working w_ state carries from one line to the next,
    // so a command acts on whatever earlier lines have set.
    platform::ForEachLine(QStringView(data.text), [this](QStringView line) { ParseLine(line); });
}

void TJGdata::CloseEntity() {
    // The z attribute bits, the pending reference point number and both block flags are cleared
    // after each entity. A following four-number line is then a plain line with CrvNo 0.
    w_Attr = 0;
    w_IPNo = 0;
    w_CrvFl = false;
    w_DimFl = false;
}

void TJGdata::NewText(TJwwEntText& t, int no) {
    t.no = no;
    t.cc = w_Mbs;
    t.cn = w_Mjs;
    // Kinds 1..10 take their sizes and colour from the Mojisyu table that the
    // "hcw"/"hch"/"hcd"/"hcc" lines fill. Any other kind, such as 0 from "cn0 w h d c", uses the
    // free-size values.
    if (w_Mjs >= 1 && w_Mjs <= 10) {
        const TJwwMojisyu& m = Mojisyu[w_Mjs];
        t.mw = m.W;
        t.mh = m.H;
        t.md = m.D;
        t.att.Col = m.C;
    } else {
        t.mw = w_MjsW;
        t.mh = w_MjsH;
        t.md = w_MjsD;
        t.att.Col = w_MjsC;
    }
    t.x1 = StrToFloatSafe(tok_[1]);
    t.y1 = StrToFloatSafe(tok_[2]);
    t.x2 = StrToFloatSafe(tok_[3]);
    t.y2 = StrToFloatSafe(tok_[4]);
    t.fo = w_Font;
    // Splitting stops at the quote, so token 5 holds the whole string: `ch 0 0 1 0 "A B` gives st
    // "A B".
    t.st = tok_[5];
}

void TJGdata::ReadRefPoint(const QString& t0) {
    QString s = SubstrFrom(t0, 2);
    int kind = 0;
    static const char* const kMarkers[] = {"-", "ln", "ci", "ch"};
    // Each marker found overwrites the number's end and the kind, so the last marker in the list
    // wins. The kinds are "-" 1, "ln" 2, "ci" 3, "ch" 4, or 0 when none is found. For example,
    // "hp12ci" gives number 12 with kind 3.
    for (int m = 0; m < 4; ++m) {
        const int pos = PosZ(QLatin1String(kMarkers[m]), t0);
        if (pos >= 0) {
            s = Substr(t0, 2, pos - 2);
            kind = m + 1;
        }
    }
    const int i = StrToIntSafe(s);
    // Only numbers 1..99 are stored. Any other number leaves IPoints and IPointN untouched.
    if (i < 1 || i > 99) return;
    IPoints[i] = {true, StrToFloatSafe(tok_[1]), StrToFloatSafe(tok_[2]), kind};
    ++IPointN;
}

void TJGdata::ReadNextRefPoint(const QString& t0) {
    // The number runs from index 3 up to a "ch", else a "ci", else an "ln", else the end, so
    // "hhp7ln" gives 7. It stays pending until CloseEntity or a four-number line clears it.
    qsizetype end = t0.indexOf(QLatin1String("ch"), 3);
    if (end < 0) end = t0.indexOf(QLatin1String("ci"), 3);
    if (end < 0) end = t0.indexOf(QLatin1String("ln"), 3);
    if (end < 0) end = t0.size();
    w_IPNo = StrToIntSafe(QStringView(t0).mid(3, end - 3));
}

void TJGdata::AddSolid2(double x1, double y1, double x2, double y2) {
    TJwwEntSld2& e = NewEntity(EntSld2, EntSld2N, kKindSolid2);
    // Every solid takes the fill colour set by the last "lc10 c" line.
    e.Color = w_SlCol;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
}

void TJGdata::AddSolid3(double x1, double y1, double x2, double y2, double x3, double y3) {
    TJwwEntSld3& e = NewEntity(EntSld3, EntSld3N, kKindSolid3);
    e.Color = w_SlCol;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.x3 = x3;
    e.y3 = y3;
}

void TJGdata::AddSolid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                        double y4) {
    const bool p12 = SamePt12(x1, y1, x2, y2), p13 = SamePt12(x1, y1, x3, y3);
    const bool p23 = SamePt12(x2, y2, x3, y3), p24 = SamePt12(x2, y2, x4, y4);
    const bool p34 = SamePt12(x3, y3, x4, y4), p14 = SamePt12(x1, y1, x4, y4);
    // The order of the tests decides the shape. For corners (0,0),(0,0),(1,0),(1,1) only p12
    // holds, so every earlier test fails and the result is the triangle p1,p3,p4. All four corners
    // equal gives a two-point solid from p1 to p4.
    if (p12 && p13) return AddSolid2(x1, y1, x4, y4);
    if (p23 && p24) return AddSolid2(x1, y1, x2, y2);
    if (p12 && p34) return AddSolid2(x1, y1, x3, y3);
    if (p14 || p24 || p34) return AddSolid3(x1, y1, x2, y2, x3, y3);
    if (p13 || p23) return AddSolid3(x1, y1, x2, y2, x4, y4);
    if (p12) return AddSolid3(x1, y1, x3, y3, x4, y4);
    TJwwEntSld4& e = NewEntity(EntSld4, EntSld4N, kKindSolid4);
    e.Color = w_SlCol;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    e.x3 = x3;
    e.y3 = y3;
    e.x4 = x4;
    e.y4 = y4;
}

void TJGdata::ParseLine(QStringView line) {
    if (line.isEmpty()) return;

    // Tokenise. Blanks and tabs separate tokens until the first double quote (dropped) or
    // equals sign (kept); everything after it, blanks included, belongs to the current token.
    // Tokens beyond the 400th are ignored.
    for (QString& t : tok_) {
        if (t.isEmpty()) break;  // tokens are filled in order: the rest are empty already
        t.truncate(0);
    }
    int k = 0;
    bool splitting = true;
    for (const QChar ch : line) {
        const char16_t c = ch.unicode();
        if (splitting && c == u'"') {
            splitting = false;
        } else if (splitting && c == u'=') {
            tok_[k].append(ch);
            splitting = false;
        } else if (splitting && (c == u' ' || c == u'\t')) {
            // Runs of blanks collapse, and leading blanks never create an empty token.
            if (!tok_[k].isEmpty()) {
                // Once the 400th token is reached, the rest of the line is dropped.
                if (k + 1 >= kMaxTokens) break;
                ++k;
            }
        } else if (c < 0x20) {
            // control characters are dropped
        } else {
            tok_[k].append(ch);
        }
    }
    const int n = k + 1;
    const QString& t0 = tok_[0];
    // A line of only blanks or control characters yields nothing.
    if (n == 1 && t0.isEmpty()) return;

    auto R = [this](int i) { return StrToFloatSafe(tok_[i]); };
    auto I = [this](int i) { return StrToIntSafe(tok_[i]); };
    auto is = [&t0](const char* s) { return t0 == QLatin1String(s); };
    auto begins = [&t0](const char* s) { return t0.startsWith(QLatin1String(s)); };
    // The rest of token 0 is rejoined with the other tokens by single blanks: "lgnFirst  floor"
    // gives "First floor".
    auto joinRest = [&](int from) {
        QString s = SubstrFrom(t0, from);
        for (int i = 1; i < n; ++i) s += u' ' + tok_[i];
        return s;
    };

    // ---- Header commands ----
    if (begins("file=")) {
        ZumenFile = SubstrFrom(t0, 5);
        return;
    }
    if (is("hk") && n >= 2) {
        Jikukaku = R(1);
        return;
    }
    if (is("hs") && n >= 17) {
        for (int j = 0; j < 16; ++j) LGrpScale[j] = R(j + 1);
        return;
    }
    if (is("hzs") && n >= 3) {
        ZumenXsize = R(1);
        ZumenYsize = R(2);
        return;
    }
    // The third character picks which attribute of all ten text kinds to set. Tokens 1..10 map to
    // Mojisyu[1..10].
    if ((is("hcw") || is("hch") || is("hcd") || is("hcc")) && n >= 11) {
        const char16_t which = t0[2].unicode();
        for (int j = 1; j <= 10; ++j) {
            TJwwMojisyu& m = Mojisyu[j];
            if (which == u'w')
                m.W = R(j);
            else if (which == u'h')
                m.H = R(j);
            else if (which == u'd')
                m.D = R(j);
            else
                m.C = I(j);
        }
        return;
    }
    if (is("bz")) {
        Zusun = true;
        return;
    }
    if (is("hn") && n >= 5) {
        AreaX1 = R(1);
        AreaY1 = R(2);
        AreaX2 = R(3);
        AreaY2 = R(4);
        return;
    }
    if (is("hrgb") && n >= 9) {
        // Entries 1..n-1 are set, stopping at 356.
        for (int j = 1; j <= n - 1 && j <= 356; ++j) RGB[j] = I(j);
        return;
    }
    // "lgn" and "lyn" must be tested before "lg" and "ly", which match them too. The name goes to
    // the group or layer that the last "lg"/"ly" selected.
    if (begins("lgn")) {
        LGrpName[w_LGrp] = joinRest(3);
        return;
    }
    if (begins("lyn")) {
        LayName[w_LGrp * 16 + w_Lay] = joinRest(3);
        return;
    }

    // ---- Attribute commands ----
    if (begins("lg")) {
        const int g = HexDigitAt(t0, 2);
        // While the flag is set, the first such line also sets the Cur value; after that only the
        // working value changes. "ly", "lc", "lt", "lw" and "cn" follow the same pattern.
        if (w_FlgLGrp) {
            CurLGrp = g;
            w_FlgLGrp = false;
        }
        w_LGrp = g;
        if (n >= 2) LGrpStat[g] = I(1);
        w_CrvFl = false;
        return;
    }
    if (begins("ly")) {
        const int y = HexDigitAt(t0, 2);
        if (w_FlgLay) {
            CurLay = y;
            w_FlgLay = false;
        }
        w_Lay = y;
        // Layer slots are numbered group*16+layer, so group 2, layer 3 is slot 35.
        if (n >= 2) LayStat[w_LGrp * 16 + y] = I(1);
        w_CrvFl = false;
        return;
    }
    if (begins("lc")) {
        const int c = StrToIntSafe(QStringView(t0).mid(2));
        if (w_FlgCol) {
            CurCol = c;
            w_FlgCol = false;
        }
        w_Col = c;
        // Colour 10 with a second token sets the fill colour used by solids.
        if (c == 10 && n >= 2) w_SlCol = I(1);
        w_CrvFl = false;
        return;
    }
    if (begins("lt")) {
        const int l = StrToIntSafe(QStringView(t0).mid(2));
        if (w_FlgLtp) {
            CurLtp = l;
            w_FlgLtp = false;
        }
        w_Ltp = l;
        w_CrvFl = false;
        return;
    }
    if (begins("lw")) {
        const int w = StrToIntSafe(QStringView(t0).mid(2));
        if (w_FlgWid) {
            CurWid = w;
            w_FlgWid = false;
        }
        w_Wid = w;
        WidF = true;
        w_CrvFl = false;
        return;
    }
    // This must come before the plain "cn" test, which would also match. CurFont takes only the
    // first font named.
    if (begins("cn$")) {
        const QString f = SubstrFrom(t0, 3);
        if (CurFont.isEmpty()) CurFont = f;
        w_Font = f;
        w_CrvFl = false;
        return;
    }
    if (begins("cn")) {
        const int kind = StrToIntSafe(QStringView(t0).mid(2));
        // Free sizes are read only for kind 0 with four values after it.
        const bool freeSize = kind == 0 && n >= 5;
        if (w_FlgMjs) {
            CurMjs = kind;
            if (freeSize) {
                CurMjsW = R(1);
                CurMjsH = R(2);
                CurMjsD = R(3);
                CurMjsC = I(4);
            }
            w_FlgMjs = false;
        }
        w_Mjs = kind;
        if (freeSize) {
            w_MjsW = R(1);
            w_MjsH = R(2);
            w_MjsD = R(3);
            w_MjsC = I(4);
        }
        w_CrvFl = false;
        return;
    }
    if (begins("cc")) {
        const int a = StrToIntSafe(CharAt(t0, 2));
        w_Mbs = a >= 0 && a <= 8 ? a : 0;
        w_CrvFl = false;
        return;
    }
    if (t0.size() == 2 && t0[0] == u'z' && t0[1] >= u'1' && t0[1] <= u'5') {
        // "z1".."z5" set bits 0..4 ("z3" sets 4), which add up until the entity is closed.
        w_Attr |= 1 << (t0[1].unicode() - u'1');
        return;
    }
    if (begins("pn")) {
        w_PtCol = StrToIntSafe(QStringView(t0).mid(2));
        w_CrvFl = false;
        return;
    }

    // ---- Block markers and reference points ----
    if (is("pl")) {
        // Later four-number lines carry this number as CrvNo until an attribute command, "msg",
        // "#" or a finished entity clears w_CrvFl.
        ++w_CrvNo;
        w_CrvFl = true;
        w_DimFl = false;
        return;
    }
    if (is("msg")) {
        // Inside this block a four-number line becomes the pending dimension line, and a "cs" text
        // becomes a dimension that uses it.
        w_DimFl = true;
        w_CrvFl = false;
        return;
    }
    if (is("#")) {
        w_CrvFl = false;
        w_DimFl = false;
        return;
    }
    if (begins("hp") && n >= 3) {
        ReadRefPoint(t0);
        return;
    }
    if (begins("hhp")) {
        ReadNextRefPoint(t0);
        return;
    }

    // ---- Entities ----
    if (is("ci") && n == 4) {
        TJwwEntCircle& e = NewEntity(EntCirc, EntCircN, kKindCircle);
        e.cx = R(1);
        e.cy = R(2);
        e.cr = R(3);
        return CloseEntity();
    }
    if (is("ci") && n >= 8) {
        TJwwEntArc& e = NewEntity(EntArc, EntArcN, kKindArc);
        e.cx = R(1);
        e.cy = R(2);
        e.cr = R(3);
        e.sa = R(4);
        e.ea = R(5);
        e.he = R(6);
        e.ka = R(7);
        return CloseEntity();
    }
    if (const int kind = TextKind(t0); kind >= 0 && n >= 6) {
        if (kind == 2 && w_DimFl) {
            TJwwEntDim& d = NewEntity(EntDim, EntDimN, kKindDim);
            d.lin = EntSunLine;
            d.lin.CrvNo = 0;
            // NewText runs after SetEntAttr and overwrites the colour, so a dimension text takes
            // its colour from the text kind.
            SetEntAttr(d.txt.att);
            NewText(d.txt, 2);
        } else {
            NewText(NewEntity(EntText, EntTextN, kKindText), kind);
        }
        return CloseEntity();
    }
    // Two numbers make a point and five or more make a mark, both coloured by the last "pn".
    if (is("pt") && n == 3) {
        TJwwEntPnt& e = NewEntity(EntPnt, EntPntN, kKindPoint);
        e.att.Col = w_PtCol;
        e.px = R(1);
        e.py = R(2);
        return CloseEntity();
    }
    if (is("pt") && n >= 6) {
        TJwwEntMark& e = NewEntity(EntMark, EntMarkN, kKindMark);
        e.att.Col = w_PtCol;
        e.px = R(1);
        e.py = R(2);
        e.bai = R(3);
        e.ang = R(4);
        e.cod = I(5);
        return CloseEntity();
    }
    if (is("BL") && n >= 4) {
        TJwwEntBlk& e = NewEntity(EntBlk, EntBlkN, kKindBlock);
        e.px = R(1);
        e.py = R(2);
        e.nam = tok_[3];
        return CloseEntity();
    }
    if (is("sl") && n == 5) {
        AddSolid2(R(1), R(2), R(3), R(4));
        return CloseEntity();
    }
    if (is("sl") && n == 7) {
        const double x1 = R(1), y1 = R(2), x2 = R(3), y2 = R(4), x3 = R(5), y3 = R(6);
        // A repeated corner collapses the solid: p1 = p2 gives the segment p1-p3, and p2 = p3
        // gives p1-p2.
        if (SamePt12(x1, y1, x2, y2))
            AddSolid2(x1, y1, x3, y3);
        else if (SamePt12(x2, y2, x3, y3))
            AddSolid2(x1, y1, x2, y2);
        else
            AddSolid3(x1, y1, x2, y2, x3, y3);
        return CloseEntity();
    }
    if (is("sl") && n >= 9) {
        AddSolid4(R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8));
        return CloseEntity();
    }
    if ((is("sc") || is("se")) && n >= 9) {
        const bool c = is("sc");
        // "sc" and "se" share a record type; token 8 goes into fl of the record that NewArcSolid
        // returns.
        NewArcSolid(c ? EntSldC : EntSldE, c ? EntSldCN : EntSldEN, c ? kKindSolidC : kKindSolidE,
                    R(1), R(2), R(3), R(4), R(5), R(6), R(7))
            .fl = I(8);
        return CloseEntity();
    }
    if ((is("so") || is("sg")) && n >= 9) {
        const bool o = is("so");
        // For "so" and "sg", token 8 goes into ri.
        NewArcSolid(o ? EntSldO : EntSldG, o ? EntSldON : EntSldGN, o ? kKindSolidO : kKindSolidG,
                    R(1), R(2), R(3), R(4), R(5), R(6), R(7))
            .ri = R(8);
        return CloseEntity();
    }
    // Here token 0 is itself a number. Any line that matches no rule above, with any other token
    // count, adds nothing.
    if (n == 4) {
        // A four-number line: the pending dimension line inside a dimension block, else a line
        // (a polyline member inside a polyline block). Neither block is left.
        if (w_DimFl) {
            SetEntAttr(EntSunLine.att);
            EntSunLine.CrvNo = 0;
            EntSunLine.x1 = R(0);
            EntSunLine.y1 = R(1);
            EntSunLine.x2 = R(2);
            EntSunLine.y2 = R(3);
        } else {
            TJwwEntLine& e = NewEntity(EntLine, EntLineN, kKindLine);
            e.CrvNo = w_CrvFl ? w_CrvNo : 0;
            e.x1 = R(0);
            e.y1 = R(1);
            e.x2 = R(2);
            e.y2 = R(3);
        }
        // The block flags are kept, so the polyline or dimension block goes on to the next line.
        w_Attr = 0;
        w_IPNo = 0;
    }
}
