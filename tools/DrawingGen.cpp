/*
 * Builds a drawing exchange file as a string, deterministic for given options. A Writer holds the
 * options, a xorshift generator seeded from them and the output text. Run writes the header, then
 * group and layer marker lines, then one Entity call per entity. Entity rolls a kind and appends
 * one or more CR LF lines of numbers. Texts are encoded once up front, to CP932 by
 * platform::EncodeCp932 or to UTF-8. GenerateDrawing runs one Writer, and WriteGeneratedDrawing
 * writes its bytes to a file.
 */
#include "tools/DrawingGen.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <QString>

#include "platform/TextFile.h"

namespace {

constexpr double kSheetW = 841.0;  // A1 landscape, paper millimetres
constexpr double kSheetH = 594.0;
constexpr int kGroups = 4;
// Mixed drawings only: group g's coordinates are sheet millimetres times kScales[g], so every
// group spans the same paper area, e.g. up to 84100 units wide in group 3 at 1:100.
constexpr double kScales[kGroups] = {1, 20, 50, 100};
// The site of the plainer drawings: 100 x 70 m at 1:100, in one layer group.
constexpr double kSiteW = 1000.0;
constexpr double kSiteH = 700.0;
constexpr double kSiteScale = 100.0;

// Text contents: kanji, kana and Latin, as drawings carry them.
constexpr const char16_t* kTexts[] = {
    u"平面図",     u"外壁 W=900",    u"建具表 SD-1",     u"寝室（洋室）", u"ＬＤＫ　１８．５帖",
    u"玄関ホール", u"A-12 断面詳細", u"構造用合板 t=12", u"1:100",        u"階段 UP",
};
constexpr int kTextCount = sizeof(kTexts) / sizeof(kTexts[0]);

// xorshift32: small, fast and the same everywhere.
struct Rng {
    std::uint32_t s;
    // A state of zero would stay zero forever, which is why the constructor turns seed 0 into 1.
    std::uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeps the top 24 bits and divides by 2^24, so the result is below 1; Below(n) truncates it
    // to a whole 0..n-1 for positive n.
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
    int Below(int n) { return static_cast<int>(Unit() * n); }
};

class Writer {
  public:
    Writer(const DrawingGenOptions& o) : o_(o), rng_{o.seed ? o.seed : 1} {
        for (int i = 0; i < kTextCount; ++i) {
            const QString t = QString::fromUtf16(kTexts[i]);
            const QByteArray b = o.utf8 ? t.toUtf8() : platform::EncodeCp932(t);
            texts_[i].assign(b.constData(), static_cast<std::size_t>(b.size()));
        }
    }

    std::string Run() {
        // UTF-8 byte-order mark, before the header.
        if (o_.utf8) out_ += "\xEF\xBB\xBF";
        Header();
        // Entities come layer by layer, as the host writes them: each layer group holds a
        // share of them, spread over its layers.
        const int groups = Mixed() ? kGroups : 1;
        long done = 0;
        for (int g = 0; g < groups; ++g) {
            // Cumulative integer shares keep the last group ending exactly at the entity count: 10
            // entities over 4 groups end at 2, 5, 7 and 10.
            const long groupEnd = o_.entities * (g + 1) / groups;
            Line("lg" + std::string(1, "0123456789ABCDEF"[g]));
            scale_ = Mixed() ? kScales[g] : kSiteScale;
            for (int l = 0; l < 16 && done < groupEnd; ++l) {
                // Spreads what is left of the group evenly over the layers left. For a group of 5,
                // layers 0 to 10 get 5/16 ... 5/6 = 0 entities but still have their marker lines
                // written; layers 11 to 15 get one each.
                const long layerEnd = done + (groupEnd - done) / (16 - l);
                Line("ly" + std::string(1, "0123456789ABCDEF"[l]));
                while (done < layerEnd) {
                    Entity();
                    ++done;
                }
            }
        }
        return std::move(out_);
    }

  private:
    bool Mixed() const {
        return o_.content == DrawingGenContent::Mixed ||
               o_.content == DrawingGenContent::OpenCorner;
    }

    void Line(const std::string& s) {
        out_ += s;
        out_ += "\r\n";
    }
    // A number as the host writes it: at most three decimals, no trailing zeros.
    void Num(double v) {
        // Rounds to three decimals, prints fixed with three, then strips trailing zeros and a bare
        // point: 12.3456 gives "12.346", 5.0 gives "5".
        v = std::round(v * 1000.0) / 1000.0;
        // -0.0 compares equal to 0.0, so this replaces a negative zero with a positive one.
        if (v == 0.0) v = 0.0;  // no "-0"
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
        char* end = r.ptr;
        while (end > buf && end[-1] == '0') --end;
        if (end > buf && end[-1] == '.') --end;
        out_.append(buf, end);
    }
    void Nums(std::initializer_list<double> vs) {
        bool first = true;
        for (double v : vs) {
            if (!first) out_ += ' ';
            first = false;
            Num(v);
        }
    }
    // A point on the sheet, in the current layer group's file units.
    double X() { return rng_.Unit() * (Mixed() ? kSheetW : kSiteW) * scale_; }
    double Y() { return rng_.Unit() * (Mixed() ? kSheetH : kSiteH) * scale_; }
    double Len(double lo, double hi) { return (lo + (hi - lo) * rng_.Unit()) * scale_; }
    // The position of an entity drawn after lines. With an open corner, a position in the
    // sheet's lower left quarter is drawn again: the largest of these entities (a text of ten
    // full-width characters of 10 mm, a dimension of 80 mm, a circle of 30 mm) reaches at most
    // about 110 mm from it.
    struct Spot {
        double x, y;
    };
    // Draws again only for OpenCorner and only when both x and y fall in the lower left quarter.
    // Every retry consumes two more random numbers, so OpenCorner's sequence soon departs from
    // Mixed's for the same seed.
    Spot After() {
        for (;;) {
            const double x = X(), y = Y();
            if (o_.content != DrawingGenContent::OpenCorner || x >= kSheetW / 2 * scale_ ||
                y >= kSheetH / 2 * scale_)
                return {x, y};
        }
    }

    void Header() {
        Line("file=C:\\jww\\generated.jww");
        Line("hk 0");
        std::string hs = "hs";
        for (int g = 0; g < 16; ++g) {
            hs += ' ';
            // In mixed drawings, groups past the fourth are given scale 1; in plain drawings, all
            // 16 get 100.
            const double scale = Mixed() ? (g < kGroups ? kScales[g] : 1) : kSiteScale;
            hs += std::to_string(static_cast<int>(scale));
        }
        Line(hs);
        Line(Mixed() ? "hzs 841 594" : "hzs 1189 841");
        Line("hcw 2 2.5 3 3.5 4 5 6 7 8 10");
        Line("hch 2 2.5 3 3.5 4 5 6 7 8 10");
        Line("hcd 0 0 0 0 0 0.5 0.5 0.5 1 1");
        Line("hcc 2 2 2 2 2 2 2 2 2 2");
    }

    void Entity() {
        // Now and then the pen and line type change, as between a drawing's parts.
        if (rng_.Below(20) == 0) Line("lc" + std::to_string(1 + rng_.Below(9)));
        if (o_.content == DrawingGenContent::SmallCircles) {
            SmallCircle();
            return;
        }
        if (o_.content == DrawingGenContent::ShortLines) {
            ShortLine();
            return;
        }
        if (rng_.Below(40) == 0) Line("lt" + std::to_string(1 + rng_.Below(9)));
        // Rolls 0..99: 60 lines, 15 circles or arcs, 10 texts, 10 solids and 5 points, marks or
        // dimensions out of each hundred, on average.
        const int roll = rng_.Below(100);
        if (roll < 60) {
            LineEntity();
        } else if (roll < 75) {
            CircleOrArc();
        } else if (roll < 85) {
            Text();
        } else if (roll < 95) {
            Solid();
        } else {
            PointMarkOrDim();
        }
    }

    void LineEntity() {
        const double x = X(), y = Y(), len = Len(0.5, 60);
        const double a = rng_.Unit() * 2 * std::numbers::pi;
        // Most lines of a drawing are horizontal or vertical.
        const double ang =
            rng_.Below(3) ? std::round(a / (std::numbers::pi / 2)) * std::numbers::pi / 2 : a;
        Nums({x, y, x + len * std::cos(ang), y + len * std::sin(ang)});
        // A line entity has no keyword: the line is its four coordinates alone.
        out_ += "\r\n";
    }

    // Sizes in file units, which are the site's millimetres.
    void SmallCircle() {
        out_ += "ci ";
        // The radius is not multiplied by scale_, unlike the position.
        Nums({X(), Y(), 0.5 + 2.5 * rng_.Unit()});
        out_ += "\r\n";
    }

    void ShortLine() {
        const double x = X(), y = Y(), len = 1.0 + 5.0 * rng_.Unit();
        const double a = rng_.Unit() * 2 * std::numbers::pi;
        Nums({x, y, x + len * std::cos(a), y + len * std::sin(a)});
        out_ += "\r\n";
    }

    void CircleOrArc() {
        out_ += "ci ";
        const auto [x, y] = After();
        const double r = Len(0.5, 30);
        if (rng_.Below(2)) {
            Nums({x, y, r});
        } else {
            const double sa = rng_.Below(360) * 1.0;
            // he is 1 in three cases of four, else in [0.3, 0.9). The last number is 0 when he is
            // 1, else a whole 0..179, and the end angle lies 10 to 349 degrees past the start.
            const double he = rng_.Below(4) ? 1.0 : 0.3 + 0.6 * rng_.Unit();
            Nums({x, y, r, sa, sa + 10 + rng_.Below(340), he,
                  he == 1.0 ? 0.0 : rng_.Below(180) * 1.0});
        }
        out_ += "\r\n";
    }

    void Text() {
        // In one text of ten, a line of the form "cn" plus 1..10 comes first.
        if (rng_.Below(10) == 0) Line("cn" + std::to_string(1 + rng_.Below(10)));
        const bool vertical = rng_.Below(10) == 0;
        out_ += vertical ? "cv " : "ch ";
        const double a = rng_.Below(5) ? 0.0 : rng_.Unit() * 2 * std::numbers::pi;
        const auto [x, y] = After();
        // The direction is written as cosine and sine; four texts of five are level and write "1
        // 0".
        Nums({x, y, std::cos(a), std::sin(a)});
        // Only an opening quote is written; the text runs to the line end.
        out_ += " \"";
        out_ += texts_[rng_.Below(kTextCount)];
        out_ += "\r\n";
    }

    void Solid() {
        // In one solid of four, an "lc10" line with the low 24 bits of a random number comes
        // first.
        if (rng_.Below(4) == 0) Line("lc10 " + std::to_string(rng_.Next() & 0xFFFFFF));
        const double x = X(), y = Y(), d = Len(0.5, 20), e = Len(0.5, 20);
        const double pi = std::numbers::pi;
        // Below(7) yields 0..6; case 6 falls to the default.
        switch (rng_.Below(7)) {
            case 0:
                out_ += "sl ";
                Nums({x, y, x + d, y + e});
                break;
            case 1:
                out_ += "sl ";
                Nums({x, y, x + d, y, x, y + e});
                break;
            case 2:
                out_ += "sl ";
                Nums({x, y, x + d, y, x + d, y + e, x, y + e});
                break;
            case 3:
                out_ += "sc ";
                Nums({x, y, d, 1, 0, rng_.Unit() * 2 * pi, pi / 2, 0});
                break;
            case 4:
                out_ += "se ";
                Nums({x, y, d, 1, 0, 0, pi, 0});
                break;
            case 5:
                out_ += "so ";
                Nums({x, y, d, 1, 0, 0, 2 * pi, d / 2});
                break;
            default:
                out_ += "sg ";
                Nums({x, y, d, 0.5, 0, 0, 2 * pi, d / 3});
                break;
        }
        out_ += "\r\n";
    }

    void PointMarkOrDim() {
        const auto [x, y] = After();
        switch (rng_.Below(3)) {
            case 0:
                out_ += "pt ";
                Nums({x, y});
                break;
            case 1:
                out_ += "pt ";
                Nums({x, y, 1.0 + rng_.Below(4), rng_.Below(4) * 90.0, 1.0 + rng_.Below(8)});
                break;
            default: {
                const double len = Len(5, 80);
                // The dimension is a "msg" line, then its line, then a "cs" text.
                Line("msg");
                Nums({x, y, x + len, y});
                out_ += "\r\ncs ";
                // The text sits above the midpoint, 2 paper millimetres up at the group's scale.
                // Its content is the length as Num prints it, e.g. 4000.5.
                Nums({x + len / 2, y + 2 * scale_, 1, 0});
                out_ += " \"";
                Num(len);
                break;
            }
        }
        out_ += "\r\n";
    }

    const DrawingGenOptions& o_;
    Rng rng_;
    double scale_ = 1.0;
    std::string texts_[kTextCount];
    std::string out_;
};

}  // namespace

std::string GenerateDrawing(const DrawingGenOptions& options) {
    return Writer(options).Run();
}

bool WriteGeneratedDrawing(const DrawingGenOptions& options, const std::string& path) {
    const std::string bytes = GenerateDrawing(options);
    // Binary mode so the CR LF ends and encoded bytes are written unchanged.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short write; buffered bytes can still fail there, so both results
    // must succeed.
    return std::fclose(f) == 0 && ok;
}
