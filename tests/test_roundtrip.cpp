// Reading and writing back: a fixture that uses every command the reader knows is written as
// OK writes it and compared with a golden file, in both encodings; and randomly generated
// models survive writing, reading and writing again unchanged.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "model/Drawing.h"
#include "model/EntityVisit.h"
#include "platform/TextFile.h"
#include "tests/TestSupport.h"
#include "util/TextConvert.h"

namespace {

// What the program does from start to OK: read, prepare the output state, set the attributes
// for new entities as the editor does, add one line, and write everything back.
QByteArray ReadAndWriteBack(const QString& input, const QString& fn) {
    QFile::remove(fn);
    EXPECT_TRUE(QFile::copy(input, fn));
    Drawing g;
    g.LoadExchangeFile(fn);
    g.BeginOutput();
    g.UseLayerGroup(g.Current().layerGroup);
    g.UseLayer(g.Current().layer);
    g.UseColour(0, 1);
    g.UsePointColour(0, 1);
    g.UseLineType(0, 1);
    g.AppendLine(1, 2, 3, 4);
    g.EmitLine(QStringLiteral("hd"));
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    g.SaveExchangeFile(fn);
    return ReadAll(fn);
}

// Compares line by line first, so that a failure names the line.
void ExpectSameFile(const QByteArray& got, const QByteArray& want) {
    const QStringList a = platform::SplitLines(platform::DecodeText(got).text);
    const QStringList b = platform::SplitLines(platform::DecodeText(want).text);
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        ASSERT_EQ(a[i].toStdString(), b[i].toStdString()) << "line " << i + 1;
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(got, want);
}

TEST(Golden, EveryReaderCommandWrittenBackAsOkWritesIt) {
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    ExpectSameFile(ReadAndWriteBack(TestData("write_input_cp932.txt"), fn),
                   ReadAll(TestData("write_golden_cp932.txt")));
    ExpectSameFile(ReadAndWriteBack(TestData("write_input_utf8.txt"), fn),
                   ReadAll(TestData("write_golden_utf8.txt")));
}

// ---- Random models ----

// A generator of models whose every entity is written (no degenerate geometry) and whose
// fields are those the exchange file can carry.
class ModelGen {
  public:
    explicit ModelGen(unsigned seed) : rng_(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    double Unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    template <class T>
    const T& Pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(Int(0, static_cast<int>(v.size()) - 1))];
    }

    // Values from 1e-6 to 1e12 in size, of either sign, full double precision, sometimes
    // whole numbers or zero.
    double Num() {
        const int form = Int(0, 9);
        if (form == 0) return 0.0;
        if (form == 1) return Int(-100000, 100000);
        const double m = 1.0 + 9.0 * Unit();
        const double v = m * std::pow(10.0, Int(-6, 12));
        return Int(0, 1) ? -v : v;
    }
    double Positive() { return std::abs(Num()) + 1e-3; }
    // A value that differs from base by a fair part of its size, so that the two stay apart
    // after rounding to 15 digits.
    double Beside(double base) {
        const double d = (std::abs(base) + 1.0) * (0.001 + Unit());
        return Int(0, 1) ? base + d : base - d;
    }

    int Colour() { return Int(0, 3) ? Int(1, 9) : Int(101, 356); }
    int LineType() {
        switch (Int(0, 2)) {
            case 0:
                return Int(1, 9);
            case 1:
                return Int(11, 19);
            default:
                return Int(31, 62);
        }
    }
    int Bits() {
        int a = 0;
        for (int b : {1, 2, 4, 8, 16})
            if (Int(0, 3) == 0) a |= b;
        if (a & 16) a &= ~8;  // "z4" and "z5" are one choice
        return a;
    }
    EntityAttributes Attr(bool widF) {
        EntityAttributes a;
        a.layerGroup = Int(0, 15);
        a.layer = Int(0, 15);
        a.colour = Colour();
        a.lineType = LineType();
        a.width = widF ? (Int(0, 2) ? 0 : Int(1, 30000)) : 0;
        a.bits = Bits();
        return a;
    }
    // Texts with blanks (also leading, trailing and doubled), quotes, equals signs, kanji,
    // half-width kana and NEC symbols; never only blanks, never control characters.
    QString Text() {
        static const std::vector<QString> parts = {"A",
                                                   "z",
                                                   " ",
                                                   "  ",
                                                   "\"",
                                                   "=",
                                                   "-1.5",
                                                   QString::fromUtf16(u"漢字"),
                                                   QString::fromUtf16(u"ｱｲｳ"),
                                                   QString::fromUtf16(u"①"),
                                                   QString::fromUtf16(u"\u3000"),
                                                   QString::fromUtf16(u"ＡＢ"),
                                                   "^@BMx",
                                                   "%%"};
        QString s;
        const int n = Int(1, 6);
        for (int i = 0; i < n; ++i) s += Pick(parts);
        if (StripBlanks(s).isEmpty()) s += "x";
        return s;
    }
    QString Font() {
        static const std::vector<QString> fonts = {QString::fromUtf16(u"ＭＳ ゴシック"),
                                                   QString::fromUtf16(u"ＭＳ 明朝"),
                                                   "Arial Black",
                                                   "a\"b",
                                                   QString::fromUtf16(u"<ＭＳ ゴシック>"),
                                                   "@X"};
        return Pick(fonts);
    }
    // Text size: a kind 1..10 with the host's sizes of a fresh model, or a free size.
    void TextStyle(TextEntity& t) {
        t.anchor = Int(0, 8);
        t.sizeKind = Int(0, 10);
        if (t.sizeKind == 0) {
            t.width = Positive();
            t.height = Positive();
            t.spacing = Num();
            t.att.colour = Colour();
        } else {
            t.width = 3.0;
            t.height = 3.0;
            t.spacing = 0.0;
            t.att.colour = 2;
        }
        t.font = Font();
    }
    void SolidColour(EntityAttributes& a, int& color) {
        if (Int(0, 1)) {
            a.colour = 10;
            color = Int(0, 16777215);
        } else {
            color = 0;
        }
    }

    std::mt19937 rng_;
};

// The fields of one new entity of each kind, after its attributes.
void Fill(ModelGen& r, LineEntity& e, auto) {
    e.x1 = r.Num();
    e.y1 = r.Num();
    e.x2 = r.Beside(e.x1);
    e.y2 = r.Num();
}
void Fill(ModelGen& r, CircleEntity& e, auto) {
    e.cx = r.Num();
    e.cy = r.Num();
    e.cr = r.Positive();
}
void Fill(ModelGen& r, ArcEntity& e, auto) {
    e.cx = r.Num();
    e.cy = r.Num();
    e.cr = r.Positive();
    e.startAngle = r.Num();
    e.endAngle = r.Num();
    e.axisRatio = r.Int(0, 1) ? 1.0 : -r.Positive();
    e.tilt = r.Num();
}
void Fill(ModelGen& r, TextEntity& e, auto) {
    e.kind = r.Int(0, 9);
    r.TextStyle(e);
    e.x1 = r.Num();
    e.y1 = r.Num();
    e.x2 = r.Positive();
    e.y2 = r.Num();
    e.content = r.Text();
}
void Fill(ModelGen& r, PointEntity& e, auto) {
    e.px = r.Num();
    e.py = r.Num();
}
void Fill(ModelGen& r, MarkEntity& e, auto) {
    e.px = r.Num();
    e.py = r.Num();
    e.scale = r.Positive();
    e.angle = r.Num();
    e.code = r.Int(-7, 11);
}
void Fill(ModelGen& r, DimensionEntity& e, auto) {
    e.line.att = e.att;
    e.text.att = e.att;
    e.text.kind = 2;
    r.TextStyle(e.text);
    if (r.Int(0, 4) == 0) {
        // No text: the writer gives the measured length, here 5 k exactly.
        const int k = r.Int(1, 1000);
        e.line.x1 = r.Int(-1000, 1000);
        e.line.y1 = r.Int(-1000, 1000);
        e.line.x2 = e.line.x1 + 3 * k;
        e.line.y2 = e.line.y1 - 4 * k;
        e.text.content = QString::number(5 * k);
    } else {
        e.line.x1 = r.Num();
        e.line.y1 = r.Num();
        e.line.x2 = r.Beside(e.line.x1);
        e.line.y2 = r.Num();
        e.text.content = r.Text();
    }
    e.text.x1 = r.Num();
    e.text.y1 = r.Num();
    e.text.x2 = r.Num();
    e.text.y2 = r.Positive();
}
void Fill(ModelGen&, BlockEntity& e, auto) {
    e.name = "blk";  // never written back
}
void Fill(ModelGen& r, TwoPointSolidEntity& e, auto) {
    r.SolidColour(e.att, e.rgb);
    e.x1 = r.Num();
    e.y1 = r.Num();
    e.x2 = r.Num();
    e.y2 = r.Beside(e.y1);
}
void Fill(ModelGen& r, TriangleSolidEntity& e, auto) {
    r.SolidColour(e.att, e.rgb);
    e.x1 = r.Num();
    e.y1 = r.Num();
    e.x2 = r.Beside(e.x1);
    e.y2 = e.y1;
    e.x3 = e.x1;
    e.y3 = r.Beside(e.y1);
}
void Fill(ModelGen& r, QuadSolidEntity& e, auto) {
    r.SolidColour(e.att, e.rgb);
    e.x1 = r.Num();
    e.y1 = r.Num();
    // A quadrilateral with four distinct corners: x1 < x4 < x2 < x3 in size steps.
    const double step = std::abs(e.x1) + 1.0;
    e.x4 = e.x1 + step;
    e.x2 = e.x4 + step;
    e.x3 = e.x2 + step;
    e.y2 = r.Num();
    e.y3 = r.Num();
    e.y4 = r.Num();
}
// The fields arc and ring solids share; the axis ratio is 1 or a random one of the given sign.
template <class S>
void FillArcSolid(ModelGen& r, S& e, double heSign) {
    r.SolidColour(e.att, e.rgb);
    e.cx = r.Num();
    e.cy = r.Num();
    e.cr = r.Positive();
    e.axisRatio = r.Int(0, 1) ? 1.0 : heSign * r.Positive();
    e.tilt = r.Num();
    e.startAngle = r.Num();
    e.spanAngle = r.Num();
}
// "sc" and "se".
void Fill(ModelGen& r, ArcSolidEntity& e, auto kind) {
    FillArcSolid(r, e, 1.0);
    e.shape = kind == kKindSolidC ? r.Pick(std::vector<int>{0, 5, 100, -1})
                                  : r.Pick(std::vector<int>{0, 100});
}
// "so" and "sg".
void Fill(ModelGen& r, RingSolidEntity& e, auto) {
    FillArcSolid(r, e, -1.0);
    e.innerRadius = e.cr * (0.1 + 0.8 * r.Unit());
}

void Generate(ModelGen& r, Drawing& g, int count, bool widF) {
    g.EditHeader([&](DrawingHeader& header) { header.widthsGiven = widF; });
    for (int i = 0; i < count; ++i) {
        const int kind = r.Int(1, 15);
        const EntityAttributes at = r.Attr(widF);
        WithKind(kind, [&](auto k) {
            auto& e = g.AppendRecord<k>();
            e.att = at;
            Fill(r, e, k);
        });
    }
}

// x as the file holds it: rounded to 15 significant digits (independently of the writer).
double Rounded15(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", x);
    return std::strtod(buf, nullptr);
}

// Compares the fields that the exchange file carries for each kind. Not carried: reference
// point numbers, polyline numbers, block inserts, the line type and width of texts, points
// and marks, widths of solids other than two-point and "se" ones, widths at all when the
// input had none, and the RGB value of solids not painted with colour 10.
class ModelCompare {
  public:
    ModelCompare(const Drawing& want, const Drawing& got) : w_(want), g_(got) {}

    void Run() {
        std::vector<EntityRef> written;
        for (int i = 0; i < w_.Entities().order.Count(); ++i)
            if (w_.Entities().order[static_cast<size_t>(i)].kind != kKindBlock)
                written.push_back(w_.Entities().order[static_cast<size_t>(i)]);
        ASSERT_EQ(g_.Entities().order.Count(), static_cast<int>(written.size()));
        EXPECT_EQ(g_.Header().paperCoordinates, w_.Header().paperCoordinates);
        for (size_t i = 0; i < written.size(); ++i) {
            const EntityRef& a = written[i];
            const EntityRef& b = g_.Entities().order[i];
            ASSERT_EQ(b.kind, a.kind) << "entity " << i;
            SCOPED_TRACE(testing::Message() << "entity " << i << " kind " << a.kind);
            const bool visited = VisitEntity(w_, a, [&](const auto& w, auto kind) {
                const auto got = KindRecords<kind>(g_);
                ASSERT_LT(static_cast<size_t>(b.index), got.size());
                Fields(got[static_cast<size_t>(b.index)], w, kind);
            });
            EXPECT_TRUE(visited);
        }
    }

  private:
    static void Num(double got, double want) { EXPECT_EQ(got, Rounded15(want)); }
    void Layer(const EntityAttributes& g, const EntityAttributes& w) {
        EXPECT_EQ(g.referencePoint, 0);
        EXPECT_EQ(g.layerGroup, w.layerGroup);
        EXPECT_EQ(g.layer, w.layer);
    }
    void Wid(const EntityAttributes& g, const EntityAttributes& w) {
        EXPECT_EQ(g.width, w_.Header().widthsGiven ? w.width : 0);
    }
    void Pen(const EntityAttributes& g, const EntityAttributes& w) {
        Layer(g, w);
        EXPECT_EQ(g.colour, w.colour);
        EXPECT_EQ(g.lineType, w.lineType);
        Wid(g, w);
        EXPECT_EQ(g.bits, w.bits);
    }
    void Text(const TextEntity& g, const TextEntity& w) {
        EXPECT_EQ(g.kind, w.kind);
        EXPECT_EQ(g.anchor, w.anchor);
        EXPECT_EQ(g.sizeKind, w.sizeKind);
        Num(g.width, w.width);
        Num(g.height, w.height);
        Num(g.spacing, w.spacing);
        EXPECT_EQ(g.att.colour, w.att.colour);
        EXPECT_EQ(g.att.layerGroup, w.att.layerGroup);
        EXPECT_EQ(g.att.layer, w.att.layer);
        Num(g.x1, w.x1);
        Num(g.y1, w.y1);
        Num(g.x2, w.x2);
        Num(g.y2, w.y2);
        EXPECT_EQ(g.font, w.font);
        EXPECT_EQ(g.content, w.content);
    }
    template <class S>
    void Solid(const S& g, const S& w) {
        Layer(g.att, w.att);
        EXPECT_EQ(g.att.colour, w.att.colour);
        EXPECT_EQ(g.att.bits, w.att.bits);
        if (w.att.colour == 10) {
            EXPECT_EQ(g.rgb, w.rgb);
        }
    }
    template <class S>
    void ArcSolid(const S& g, const S& w) {
        Solid(g, w);
        Num(g.cx, w.cx);
        Num(g.cy, w.cy);
        Num(g.cr, w.cr);
        Num(g.axisRatio, w.axisRatio);
        Num(g.tilt, w.tilt);
        Num(g.startAngle, w.startAngle);
        Num(g.spanAngle, w.spanAngle);
    }

    // The fields of one entity of each kind: g read back, w written.
    void Fields(const LineEntity& g, const LineEntity& w, auto) {
        Pen(g.att, w.att);
        EXPECT_EQ(g.polyline, 0);
        Num(g.x1, w.x1);
        Num(g.y1, w.y1);
        Num(g.x2, w.x2);
        Num(g.y2, w.y2);
    }
    void Fields(const CircleEntity& g, const CircleEntity& w, auto) {
        Pen(g.att, w.att);
        Num(g.cx, w.cx);
        Num(g.cy, w.cy);
        Num(g.cr, w.cr);
    }
    void Fields(const ArcEntity& g, const ArcEntity& w, auto) {
        Pen(g.att, w.att);
        Num(g.cx, w.cx);
        Num(g.cy, w.cy);
        Num(g.cr, w.cr);
        Num(g.startAngle, w.startAngle);
        Num(g.endAngle, w.endAngle);
        Num(g.axisRatio, w.axisRatio);
        Num(g.tilt, w.tilt);
    }
    void Fields(const TextEntity& g, const TextEntity& w, auto) {
        Text(g, w);
        EXPECT_EQ(g.att.bits, w.att.bits);
    }
    void Fields(const PointEntity& g, const PointEntity& w, auto) {
        Layer(g.att, w.att);
        EXPECT_EQ(g.att.colour, w.att.colour);
        Wid(g.att, w.att);
        EXPECT_EQ(g.att.bits, w.att.bits);
        Num(g.px, w.px);
        Num(g.py, w.py);
    }
    void Fields(const MarkEntity& g, const MarkEntity& w, auto) {
        Layer(g.att, w.att);
        EXPECT_EQ(g.att.colour, w.att.colour);
        Wid(g.att, w.att);
        EXPECT_EQ(g.att.bits, w.att.bits);
        Num(g.px, w.px);
        Num(g.py, w.py);
        Num(g.scale, w.scale);
        Num(g.angle, w.angle);
        EXPECT_EQ(g.code, w.code);
    }
    void Fields(const DimensionEntity& g, const DimensionEntity& w, auto) {
        Layer(g.att, w.att);
        Pen(g.line.att, w.line.att);
        // The bits arrive with the dimension line; the dimension's own are cleared.
        EXPECT_EQ(g.att.bits | g.line.att.bits, w.att.bits);
        Num(g.line.x1, w.line.x1);
        Num(g.line.y1, w.line.y1);
        Num(g.line.x2, w.line.x2);
        Num(g.line.y2, w.line.y2);
        Text(g.text, w.text);
    }
    void Fields(const BlockEntity&, const BlockEntity&, auto) {
        ADD_FAILURE() << "block inserts are not written back";
    }
    void Fields(const TwoPointSolidEntity& g, const TwoPointSolidEntity& w, auto) {
        Solid(g, w);
        Wid(g.att, w.att);
        Num(g.x1, w.x1);
        Num(g.y1, w.y1);
        Num(g.x2, w.x2);
        Num(g.y2, w.y2);
    }
    void Fields(const TriangleSolidEntity& g, const TriangleSolidEntity& w, auto) {
        Solid(g, w);
        for (auto [a, b] : {std::pair{g.x1, w.x1},
                            {g.y1, w.y1},
                            {g.x2, w.x2},
                            {g.y2, w.y2},
                            {g.x3, w.x3},
                            {g.y3, w.y3}})
            Num(a, b);
    }
    void Fields(const QuadSolidEntity& g, const QuadSolidEntity& w, auto) {
        Solid(g, w);
        for (auto [a, b] : {std::pair{g.x1, w.x1},
                            {g.y1, w.y1},
                            {g.x2, w.x2},
                            {g.y2, w.y2},
                            {g.x3, w.x3},
                            {g.y3, w.y3},
                            {g.x4, w.x4},
                            {g.y4, w.y4}})
            Num(a, b);
    }
    // "sc" and "se": only "se" carries a width.
    void Fields(const ArcSolidEntity& g, const ArcSolidEntity& w, auto kind) {
        ArcSolid(g, w);
        if (kind == kKindSolidE) Wid(g.att, w.att);
        EXPECT_EQ(g.shape, w.shape);
    }
    void Fields(const RingSolidEntity& g, const RingSolidEntity& w, auto) {
        ArcSolid(g, w);
        Num(g.innerRadius, w.innerRadius);
    }

    const Drawing& w_;
    const Drawing& g_;
};

EntityAttributes AttOf(const Drawing& g, const EntityRef& e) {
    EntityAttributes at;
    VisitEntity(g, e, [&](const auto& rec, auto) { at = rec.att; });
    return at;
}

QByteArray WriteModel(Drawing& g, const QString& fn) {
    g.BeginOutput();
    g.EmitLine(QStringLiteral("hd"));
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    g.SaveExchangeFile(fn);
    return ReadAll(fn);
}

struct RoundTripCase {
    unsigned seed;
    bool utf8;
    bool widF;
    bool paperCoordinates;
};

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, WrittenModelReadsBackAndWritesTheSameBytes) {
    const RoundTripCase c = GetParam();
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");

    ModelGen r(c.seed);
    Drawing gen;
    Generate(r, gen, 3000, c.widF);
    gen.EditHeader([&](DrawingHeader& header) { header.utf8 = c.utf8; });
    gen.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = c.paperCoordinates; });
    // The reader takes the first layer commands for the host's current layer; the writer
    // writes the host's layer last. They agree when the first entity is on that layer.
    for (int i = 0; i < gen.Entities().order.Count(); ++i) {
        const EntityRef& e = gen.Entities().order[static_cast<size_t>(i)];
        if (e.kind == kKindBlock) continue;
        const EntityAttributes a = AttOf(gen, e);
        gen.EditCurrent([&](CurrentAttributes& current) { current.layerGroup = a.layerGroup; });
        gen.EditCurrent([&](CurrentAttributes& current) { current.layer = a.layer; });
        break;
    }
    const QByteArray first = WriteModel(gen, fn);

    Drawing back;
    back.LoadExchangeFile(fn);
    EXPECT_EQ(back.Header().utf8, c.utf8);
    EXPECT_EQ(back.Header().widthsGiven, c.widF);
    {
        SCOPED_TRACE("model read back");
        ModelCompare(gen, back).Run();
    }
    const QByteArray second = WriteModel(back, fn);
    ExpectSameFile(second, first);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RoundTrip,
                         testing::Values(RoundTripCase{1, false, true, false},
                                         RoundTripCase{2, true, false, true},
                                         RoundTripCase{3, true, true, false}));

}  // namespace
