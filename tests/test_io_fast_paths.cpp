// The fast ways of reading and writing exchange files give what the plain ways give: a file
// read a piece at a time has the lines of its whole decoded text; LoadExchangeFile builds the model
// that ParseLine builds from those lines one by one; numbers read as from_chars reads them and
// are written rounded as printf rounds them; and the fast save writes the bytes of the plain
// save, which are those of a character-by-character encoding of its lines.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <QStringList>
#include <QTemporaryDir>

#include "model/Drawing.h"
#include "platform/TextFile.h"
#include "platform/TextFileLines.h"
#include "tests/TestSupport.h"
#include "tools/DrawingGen.h"
#include "util/TextConvert.h"

namespace {

// The 1,000,000-entity drawing of the speed measures; fewer where the sanitizers or a debug
// build make each entity slow.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr long kBigDrawing = 100000;
#else
// The reader test and the UTF-8 save both use a tenth of this value. That is 100,000 entities in a
// release build and 10,000 where the smaller value applies.
constexpr long kBigDrawing = 1000000;
#endif

// Owns a temporary directory for one test. Every path it returns lies inside that directory, and
// QTemporaryDir removes the directory and its files when the Scratch is destroyed, so the paths
// are only good while the Scratch lives.
class Scratch {
  public:
    // A directory that could not be made is reported here, but the test goes on; the writes and
    // reads that follow then fail on their own.
    Scratch() { EXPECT_TRUE(dir_.isValid()); }
    // With the default name each call writes the same file again. One Scratch can therefore serve
    // every case of a loop, and the returned path always holds the latest bytes.
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("JWC_TEMP.TXT")) {
        const QString fn = dir_.filePath(name);
        WriteAll(fn, bytes);
        return fn;
    }
    // Builds a name inside the directory without creating anything, so a path can be handed to a
    // save or to a read that should fail.
    QString Path(const QString& name) const { return dir_.filePath(name); }

  private:
    QTemporaryDir dir_;
};

// Runs the drawing generator and copies its text into a QByteArray; the size is cast to qsizetype
// for the Qt constructor.
QByteArray Generated(long entities, bool utf8) {
    DrawingGenOptions o;
    o.entities = entities;
    o.utf8 = utf8;
    const std::string s = GenerateDrawing(o);
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// ---- Lines of a file read a piece at a time ----

struct LineCollector final : platform::TextLineSink {
    // Collects the lines in the order the reader delivers them, whichever of the two callbacks
    // brings each one.
    QStringList lines;
    bool asciiOnly = true;  // every AsciiLine held bytes below 0x80 only
    // Bytes are widened by Latin-1, which gives the right characters only for bytes below 0x80.
    // asciiOnly records whether a higher byte ever came through this path.
    void AsciiLine(std::string_view line) override {
        for (const char c : line) asciiOnly &= static_cast<unsigned char>(c) < 0x80;
        lines.append(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    }
    // The view is copied into an owned QString before it is stored.
    void TextLine(QStringView line) override { lines.append(line.toString()); }
};

TEST(FileLines, PiecesGiveTheLinesOfTheWholeDecodedText) {
    // One piece is 1 << 20 = 1,048,576 bytes; the two cases below are sized against it.
    const qsizetype piece = qsizetype{1} << 20;
    QByteArray crLfAcrossPieces(piece - 1, 'x');  // the CR ends one piece, the LF starts the next
    crLfAcrossPieces += "\r\nci 1 2 3\r\n";
    // Three pieces of '7' make a single line of 3,145,728 bytes. It is followed by a last line of
    // two bytes above 0x7F, ended by a lone CR.
    QByteArray longLine = "1 2 3 4\r\n" + QByteArray(3 * piece, '7') + "\r\n\x8a\xbf\r";
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", ""},
        {"UTF-8 mark only", "\xEF\xBB\xBF"},
        {"mixed line ends", "a\rb\nc\r\n\r\nd \r\r\n"},
        {"CP932 kanji, kana and bad bytes",
         "ci 1 2 3\r\nch 1 2 1 0 \"\x8a\xbf\x8e\x9a\xb1\r\n\x81\r\n\x80\xA0\xFD z\r\n\x82\xa0\x82"},
        {"UTF-8 with broken sequences at line ends",
         "\xEF\xBB\xBF"
         "a\r\n\xE3\x81\n\xE6\xBC\xA2\r\xC0\x8A\n\xED\xA0\x80 \xEF\xBB\xBF x\n\xF0\x9F"},
        {"UTF-16LE", QByteArray("\xFF\xFE"
                                "a\0\r\0\n\0\x22\x6F\n\0",
                                12)},
        {"UTF-16BE", QByteArray("\xFE\xFF\0a\0\r\x6F\x22\0\n\0b", 12)},
        {"CR LF across two pieces", crLfAcrossPieces},
        {"a line of three pieces", longLine},
    };
    Scratch scratch;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reference: the whole file decoded at once, whose split lines the piecewise reader
        // must reproduce.
        const platform::TextFileData whole = platform::DecodeText(c.bytes);
        LineCollector got;
        // Starts as Cp932, so for the Unicode cases the check below shows that the reader itself
        // set the encoding.
        platform::TextEncoding encoding = platform::TextEncoding::Cp932;
        ASSERT_TRUE(platform::ReadTextFileLines(scratch.Write(c.bytes), encoding, got));
        EXPECT_EQ(encoding, whole.encoding);
        // Holds for every case, including those with high bytes. Any line carrying a non-ASCII
        // byte must therefore arrive through TextLine.
        EXPECT_TRUE(got.asciiOnly);
        // QStringList equality compares the count and each line in order. A CR LF split into two
        // line ends, or an extra empty last line, makes it fail.
        EXPECT_TRUE(got.lines == platform::SplitLines(whole.text));
    }
    LineCollector none;
    platform::TextEncoding encoding = platform::TextEncoding::Cp932;
    // A missing file and a directory both make the reader return false instead of delivering
    // lines.
    EXPECT_FALSE(platform::ReadTextFileLines(scratch.Path("missing"), encoding, none));
    EXPECT_FALSE(platform::ReadTextFileLines(scratch.Path(""), encoding, none));  // a directory
}

TEST(FileLines, CountsLineStartsByTheirFirstTwoBytes) {
    Scratch scratch;
    // at indexes the counts by first byte × 256 + second byte, so the line start "ci" sits at 99 ×
    // 256 + 105 = 25,449.
    auto counts = std::make_unique<platform::LineStartCounts>();
    auto at = [&](char a, char b) {
        return (*counts)[static_cast<unsigned char>(a) * 256 + static_cast<unsigned char>(b)];
    };
    // The first line starts after the UTF-8 mark, yet it is counted under 'c','i' with the second
    // line. The mark is not taken as a line's first bytes.
    ASSERT_TRUE(platform::CountLineStarts(scratch.Write("\xEF\xBB\xBF"
                                                        "ci 1 2 3\r\nci 4 5 6\r\n12 3 4 5\r\nx"),
                                          *counts));
    EXPECT_EQ(at('c', 'i'), 2u);
    EXPECT_EQ(at('1', '2'), 1u);
    EXPECT_EQ(at('x', '\0'), 1u);  // the last line, one byte long

    // Lines across the boundary of two pieces: every line start is counted once.
    QByteArray many;
    while (many.size() < 3 * (1 << 20)) many += "pt 1 2\r\nsl 1 2 3 4\r\n";
    // Each repeat is 8 + 12 = 20 bytes. The loop stops at 157,287 repeats, 3,145,740 bytes, so the
    // lines run across two piece boundaries.
    ASSERT_TRUE(platform::CountLineStarts(scratch.Write(many), *counts));
    // Every line here ends with LF, so the newline count equals the number of line starts, and the
    // sum proves no start was lost or counted twice.
    EXPECT_EQ(at('p', 't') + at('s', 'l'), static_cast<std::uint32_t>(many.count('\n')));
    // The two kinds of line alternate, so their counts must be equal; a start counted twice at a
    // boundary would unbalance them.
    EXPECT_EQ(at('p', 't'), at('s', 'l'));
}

// ---- The model LoadExchangeFile builds ----

// The whole model as text, one line per record: numbers by their bits, so that only equal
// models give equal text.
class ModelText {
  public:
    // The sections are written in a fixed order. ExpectSameModel compares line by line, so two
    // models give equal text only when every field below matches in place.
    explicit ModelText(const Drawing& g) {
        Line("flags");
        // Each bool becomes 0 or 1 through the int parameter of I.
        for (bool b : {g.Running().layerGroupDue, g.Running().layerDue, g.Running().colourDue,
                       g.Running().lineTypeDue, g.Running().widthDue, g.Running().textSizeDue,
                       g.Running().textAnchorDue, g.Running().fontDue, g.Running().pointColourDue,
                       g.Running().solidColourDue, g.Running().inPolyline, g.Running().inDimension,
                       g.Header().utf8, g.Header().paperCoordinates, g.Header().widthsGiven})
            I(b);
        Line("running");
        for (int v :
             {g.Running().referencePoint, g.Running().layerGroup, g.Running().layer,
              g.Running().colour, g.Running().lineType, g.Running().width, g.Running().textSize,
              g.Running().textColour, g.Running().textAnchor, g.Running().bits,
              g.Running().polyline, g.Running().pointColour, g.Running().solidColour})
            I(v);
        for (double v : {g.Running().textWidth, g.Running().textHeight, g.Running().textSpacing})
            D(v);
        S(g.Running().font);
        Line("header");
        D(g.Header().axisAngle);
        S(g.Header().drawingFile);
        for (double v : g.Header().layerGroupScale) D(v);
        for (double v : {g.Header().paperWidth, g.Header().paperHeight, g.Header().areaX1,
                         g.Header().areaY1, g.Header().areaX2, g.Header().areaY2})
            D(v);
        // Only entries 1 to 10 are written; entry 0 of textSizeKinds takes no part in the
        // comparison.
        for (int j = 1; j <= 10; ++j) {
            for (double v : {g.Header().textSizeKinds[j].width, g.Header().textSizeKinds[j].height,
                             g.Header().textSizeKinds[j].spacing})
                D(v);
            I(g.Header().textSizeKinds[j].colour);
        }
        for (int v : g.Header().penRgb) I(v);
        // The current settings follow the header values in the same "header" record.
        for (int v :
             {g.Current().layerGroup, g.Current().layer, g.Current().colour, g.Current().lineType,
              g.Current().width, g.Current().textSize, g.Current().textColour})
            I(v);
        for (double v : {g.Current().textWidth, g.Current().textHeight, g.Current().textSpacing})
            D(v);
        S(g.Current().font);
        Line("tables");
        // Each reference point gives four fields, written whether or not it is marked used.
        for (const HostReferencePoint& p : g.Header().referencePoints) {
            I(p.used);
            D(p.x);
            D(p.y);
            I(p.style);
        }
        I(g.Header().referencePointCount);
        for (int v : g.Header().layerGroupStates) I(v);
        for (const QString& s : g.Header().layerGroupNames) S(s);
        for (int v : g.Header().layerStates) I(v);
        for (const QString& s : g.Header().layerNames) S(s);
        Line("pending");
        // The dimension line still being built is written with the same fields as a line entity.
        Ln(g.PendingDimensionLine());
        // The order list records each entity's kind and index, so the order in which entities were
        // read is compared as well as their contents.
        Kind("index", g.Entities().order, g.Entities().order.Count(), [&](const EntityRef& e) {
            I(e.kind);
            I(e.index);
        });
        Kind("line", g.Entities().lines, g.Entities().lines.Count(),
             [&](const LineEntity& e) { Ln(e); });
        Kind("circle", g.Entities().circles, g.Entities().circles.Count(), [&](const auto& e) {
            A(e.att);
            Ds({e.cx, e.cy, e.cr});
        });
        Kind("arc", g.Entities().arcs, g.Entities().arcs.Count(), [&](const auto& e) {
            A(e.att);
            Ds({e.cx, e.cy, e.cr, e.startAngle, e.endAngle, e.axisRatio, e.tilt});
        });
        Kind("text", g.Entities().texts, g.Entities().texts.Count(),
             [&](const TextEntity& e) { Tx(e); });
        Kind("point", g.Entities().points, g.Entities().points.Count(), [&](const auto& e) {
            A(e.att);
            Ds({e.px, e.py});
        });
        Kind("mark", g.Entities().marks, g.Entities().marks.Count(), [&](const auto& e) {
            A(e.att);
            Ds({e.px, e.py, e.scale, e.angle});
            I(e.code);
        });
        Kind("dim", g.Entities().dimensions, g.Entities().dimensions.Count(),
             [&](const DimensionEntity& e) {
                 A(e.att);
                 Ln(e.line);
                 Tx(e.text);
             });
        Kind("block", g.Entities().blocks, g.Entities().blocks.Count(), [&](const auto& e) {
            A(e.att);
            Ds({e.px, e.py});
            S(e.name);
        });
        Kind("sl2", g.Entities().twoPointSolids, g.Entities().twoPointSolids.Count(),
             [&](const auto& e) {
                 A(e.att);
                 I(e.rgb);
                 Ds({e.x1, e.y1, e.x2, e.y2});
             });
        Kind("sl3", g.Entities().triangleSolids, g.Entities().triangleSolids.Count(),
             [&](const auto& e) {
                 A(e.att);
                 I(e.rgb);
                 Ds({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3});
             });
        Kind("sl4", g.Entities().quadSolids, g.Entities().quadSolids.Count(), [&](const auto& e) {
            A(e.att);
            I(e.rgb);
            Ds({e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4});
        });
        // One writer serves both sc and se, and the other serves both so and sg, because each pair
        // shares a record type.
        auto arcSolid = [&](const ArcSolidEntity& e) {
            A(e.att);
            I(e.rgb);
            Ds({e.cx, e.cy, e.cr, e.axisRatio, e.tilt, e.startAngle, e.spanAngle});
            I(e.shape);
        };
        auto ringSolid = [&](const RingSolidEntity& e) {
            A(e.att);
            I(e.rgb);
            Ds({e.cx, e.cy, e.cr, e.axisRatio, e.tilt, e.startAngle, e.spanAngle, e.innerRadius});
        };
        Kind("sc", g.Entities().arcSolidsSc, g.Entities().arcSolidsSc.Count(), arcSolid);
        Kind("se", g.Entities().arcSolidsSe, g.Entities().arcSolidsSe.Count(), arcSolid);
        Kind("so", g.Entities().ringSolidsSo, g.Entities().ringSolidsSo.Count(), ringSolid);
        Kind("sg", g.Entities().ringSolidsSg, g.Entities().ringSolidsSg.Count(), ringSolid);
    }
    // One string per record: a section head or an entity, followed by its values.
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    // Starts a new record. Every later I, D or S call appends to the most recent record through
    // cur.
    void Line(const char* head) { lines_.emplace_back(head); }
    std::string& cur() { return lines_.back(); }
    // Each value is preceded by a space, so consecutive numbers stay apart.
    void I(int v) { cur() += ' ' + std::to_string(v); }
    // %a prints the exact bits in hexadecimal. For example, 0.1 + 0.2 and 0.3 give different text,
    // and -0.0 gives "-0x0p+0" against "0x0p+0" for +0.0.
    void D(double v) {
        char buf[40];
        std::snprintf(buf, sizeof buf, " %a", v);
        cur() += buf;
    }
    void Ds(std::initializer_list<double> vs) {
        for (double v : vs) D(v);
    }
    // The brackets keep an empty string visible and keep spaces inside the string within one
    // field; toStdString converts to UTF-8.
    void S(const QString& s) { cur() += " [" + s.toStdString() + "]"; }
    // The seven attributes that every entity carries, in a fixed order.
    void A(const EntityAttributes& a) {
        for (int v :
             {a.referencePoint, a.layerGroup, a.layer, a.colour, a.lineType, a.width, a.bits})
            I(v);
    }
    // Used both for line entities and for the line inside a dimension, as well as the pending
    // dimension line.
    void Ln(const LineEntity& e) {
        A(e.att);
        I(e.polyline);
        Ds({e.x1, e.y1, e.x2, e.y2});
    }
    // Text records end with the font and the content, both bracketed.
    void Tx(const TextEntity& e) {
        A(e.att);
        for (int v : {e.kind, e.anchor, e.sizeKind}) I(v);
        Ds({e.width, e.height, e.spacing, e.x1, e.y1, e.x2, e.y2});
        S(e.font);
        S(e.content);
    }
    // The count and the array's length, then every valid record.
    template <class V, class Fn>
    void Kind(const char* name, const V& v, int count, Fn&& fn) {
        Line(name);
        I(count);
        I(static_cast<int>(v.Allocated()));
        // The index stays below both the count and the array length, so a count larger than the
        // array writes only what is held.
        for (int i = 0; i < count && i < static_cast<int>(v.Allocated()); ++i) {
            Line(name);
            fn(v[static_cast<std::size_t>(i)]);
        }
    }

    // The records in the order the constructor wrote them.
    std::vector<std::string> lines_;
};

// Builds the text of both models and compares it record by record.
void ExpectSameModel(const Drawing& want, const Drawing& got) {
    const ModelText wantText(want), gotText(got);
    const std::vector<std::string>& a = wantText.lines();
    const std::vector<std::string>& b = gotText.lines();
    // The sizes are compared first, so indexing b in the loop stays in range; ASSERT_EQ leaves the
    // function on the first failure.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "first difference in model line " << i;
}

// What LoadExchangeFile makes of a file, the plain way: the whole text decoded, then each line.
void ReadLineByLine(Drawing& g, const QString& fn) {
    // The plain path: the whole file read and decoded in one call.
    const platform::TextFileData d = platform::ReadTextFile(fn);
    ASSERT_TRUE(d.ok);
    g.EditHeader([&](DrawingHeader& header) {
        // Only a UTF-8 file with its mark sets the flag; CP932 and UTF-16 files leave it false.
        header.utf8 = d.encoding == platform::TextEncoding::Utf8Bom;
    });
    // Lines are parsed in file order on one Drawing. A line such as "pl" changes running state
    // that the lines after it read.
    platform::ForEachLine(QStringView(d.text), [&g](QStringView line) { g.ParseLine(line); });
}

// Both models start fresh and read the same file; one takes the plain path and the other takes
// LoadExchangeFile.
void ExpectReadsAsLineByLine(const QByteArray& bytes) {
    Scratch scratch;
    const QString fn = scratch.Write(bytes);
    Drawing want, got;
    ReadLineByLine(want, fn);
    got.LoadExchangeFile(fn);
    ExpectSameModel(want, got);
}

// Each encoding uses kBigDrawing / 10 entities, 100,000 in a release build.
TEST(Reader, GeneratedDrawingReadsAsItsLinesOneByOne) {
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "CP932");
        ExpectReadsAsLineByLine(Generated(kBigDrawing / 10, utf8));
    }
}

// Lines where tokens are not plain runs of the line: a dropped control character or quote
// inside a token, an equals sign, tabs, trailing blanks; numbers in every form; more tokens
// than are kept; and texts.
QString TrickyLines() {
    // The four400 line holds "1" followed by the numbers 0 to 404, 406 tokens in all.
    QString four400 = QStringLiteral("1");
    for (int i = 0; i < 405; ++i) four400 += QStringLiteral(" %1").arg(i);
    const QStringList lines = {
        QStringLiteral("file=C:\\jww\\a b\\x.jww"),
        QStringLiteral("hs 1 20 50 100 1 1 1 1 1 1 1 1 1 1 1 1"),
        QStringLiteral("hcw 2 2.5 3 3.5 4 5 6 7 8 10"),
        QStringLiteral("hrgb 1 2 3 4 5 6 7 8 9"),
        QStringLiteral("lgA 5"),
        QStringLiteral("lgn 一階 平面"),
        QStringLiteral("ly3\t2"),
        QStringLiteral("lyn\tX  Y "),
        QStringLiteral("lc10 16711680"),
        QStringLiteral("lw3"),
        QStringLiteral("cn\"$ＭＳ 明朝"),
        QStringLiteral("cn0 2.5 2.5 0 2"),
        QStringLiteral("cc7"),
        QStringLiteral("z1"),
        QStringLiteral("z5"),
        QStringLiteral("pn4"),
        QStringLiteral("hp3ln 10 20"),
        QStringLiteral("hhp5ci"),
        QStringLiteral("ci 1 2 3"),
        QStringLiteral("ci +1.5 -2e3 .5 5. 1E2 1e+2 0.000000000000000000000123"),
        QStringLiteral("1 2 3 4"),
        QStringLiteral("  -0 +0 12345678901234567890 0.1234567890123456789"),
        QStringLiteral("1\x01"
                       "0 2 3 4"),
        QStringLiteral("1 2 3 4\t"),
        QStringLiteral("1 2 3 4 "),
        QStringLiteral("1 2\"3 4"),
        QStringLiteral("1 2 3 4="),
        QStringLiteral("1e400 nan inf 1,5"),
        QStringLiteral("pl"),
        QStringLiteral("1 1 2 2"),
        QStringLiteral("2 2 3 3"),
        QStringLiteral("#"),
        QStringLiteral("msg"),
        QStringLiteral("0 0 3 4"),
        QStringLiteral("cs 1 2 1 0 \"  寸法 5 \"\t=x"),
        QStringLiteral("ch 1 2 1 0 \"text\x02 with a control"),
        QStringLiteral("ch 1 2 1 0 \"ASCII text"),
        QStringLiteral("cv 1 2 0 1\"縦書き"),
        QStringLiteral("pt 1 2"),
        QStringLiteral("pt 1 2 1.5 90 3"),
        QStringLiteral("BL 1 2 block name"),
        QStringLiteral("sl 0 0 0 0 5 5 5 5"),
        QStringLiteral("sl 0 0 1 0 1 1"),
        QStringLiteral("sc 1 2 3 1 0 0 1.5 100"),
        QStringLiteral("so 1 2 3 1 0 0 6.28 1"),
        QStringLiteral("\"quoted first"),
        QStringLiteral("= alone"),
        QStringLiteral(" \t "),
        four400,
    };
    // Lines are joined by CR LF, and the last line alone ends with a bare LF, so both endings are
    // read.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\n");
}

TEST(Reader, TrickyLinesReadAsOneByOneInEveryEncoding) {
    const QString text = TrickyLines();
    // The raw UTF-16 code units are in host byte order. The FF FE mark declares little-endian, so
    // these bytes match the mark on a little-endian host.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // The same lines in CP932, in UTF-8 with its mark, and in UTF-16LE; each must give the model
    // of the plain path.
    ExpectReadsAsLineByLine(platform::EncodeCp932(text));
    ExpectReadsAsLineByLine("\xEF\xBB\xBF" + text.toUtf8());
    ExpectReadsAsLineByLine("\xFF\xFE" + utf16);
}

// ---- Numbers ----

TEST(Numbers, DecimalsReadAsFromCharsReadsThem) {
    // A fixed seed makes every run test the same strings, so a failing string can be found again.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 300000; ++i) {
        // rng() % 3 is zero one time in three, and only then is a minus sign written.
        std::string s = rng() % 3 ? "" : "-";
        // From 1 to 21 digits, more than a double holds, so rounding of long decimals is covered.
        const int digits = 1 + static_cast<int>(rng() % 21);
        // dot ranges from 0 to digits. A value of 0 or of digits writes no point; for digits 4 and
        // dot 2, the digits 5, 0, 7, 1 give "50.71".
        const int dot = static_cast<int>(rng() % (digits + 1));
        for (int j = 0; j < digits; ++j) {
            if (j == dot && j > 0) s += '.';
            s += static_cast<char>('0' + rng() % 10);
        }
        double want = 0.0;
        // from_chars is the reference. Every string built above is a valid decimal, so its result
        // is not checked.
        std::from_chars(s.data(), s.data() + s.size(), want);
        const QString q = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
        const double fromBytes = StrToFloatSafe(std::string_view(s));
        const double fromText = StrToFloatSafe(QStringView(q));
        // memcmp compares the bits. This tells -0 from +0 when every digit is zero and the sign
        // was drawn.
        ASSERT_EQ(std::memcmp(&want, &fromBytes, sizeof want), 0) << s;
        ASSERT_EQ(std::memcmp(&want, &fromText, sizeof want), 0) << s;
    }
}

// The general format built on printf's rounding to 15 significant digits ("%.14e").
std::string ReferenceFloatText(double x) {
    // Infinities, NaN and both zeros all give "0".
    if (!std::isfinite(x) || x == 0.0) return "0";
    char buf[64];
    // %.14e writes one digit, a point and 14 more: 15 significant digits, correctly rounded.
    std::snprintf(buf, sizeof buf, "%.14e", x);
    const char* p = buf;
    std::string out = *p == '-' ? "-" : "";
    if (*p == '-') ++p;
    std::string digits;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits += *p;
    // p rests on the 'e', so atoi reads the signed exponent after it.
    int exp10 = std::atoi(p + 1);
    // The largest double rounds up to 1.79769313486232e+308, which is above the largest double.
    // Its digits are cut to 179769313486231 instead.
    if (exp10 == 308 && digits > "179769313486231") digits = "179769313486231";
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int k = static_cast<int>(digits.size());
    // The value is 0.digits × 10^E. For 0.0001, %.14e gives exponent -4, so E = -3, and the text
    // is "0." + "000" + "1".
    const int E = exp10 + 1;
    // E from -3 to 0 gives a leading "0." and -E zeros. For 0.00001, E = -4 falls outside this
    // range, and the value is written "1E-5" below.
    if (E >= -3 && E <= 0) return out + "0." + std::string(-E, '0') + digits;
    // For 1200, the digits "12" and E = 4 give "12" followed by two zeros. For 123.45, the digits
    // "12345" and E = 3 give "123.45".
    if (E > 0 && E <= 15) {
        out += digits.substr(0, std::min(k, E)) + std::string(std::max(0, E - k), '0');
        return k > E ? out + "." + digits.substr(E) : out;
    }
    // Above 15 integer digits or below 0.001, the text is scientific. 999999999999999.9 rounds to
    // exponent 15, so E = 16, and it is written "1E15".
    out += digits.substr(0, 1);
    if (k > 1) out += "." + digits.substr(1);
    return out + "E" + std::to_string(E - 1);
}

TEST(Numbers, WrittenAsPrintfRoundsThemToFifteenDigits) {
    std::mt19937_64 rng(12);
    std::uniform_real_distribution<double> coord(-1e6, 1e6);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.1 + 0.2,
                                  1e15,
                                  1e16,
                                  0.0001,
                                  0.00001,
                                  5e-324,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  999999999999999.9,
                                  123456789012345.6};
    // Five values per round over 100,000 rounds, so 500,000 random values are checked after the 12
    // chosen ones.
    for (int i = 0; i < 100000; ++i) {
        const double x = coord(rng);
        // Random bits include NaN, infinities and subnormals, all of which go through the same
        // comparison.
        std::uint64_t bits = rng();
        double any = 0.0;
        std::memcpy(&any, &bits, sizeof any);
        // A coordinate rounded to thousandths, then divided by 10^3 to 10^6.
        const double decimals =
            std::round(x * 1000.0) / std::pow(10.0, 3 + static_cast<int>(rng() % 4));
        // Sixteen significant digits with a few decimals: one digit more than is written.
        const double sixteen = static_cast<double>(1000000000000000 + rng() % 9000000000000000) /
                               std::pow(10.0, static_cast<int>(rng() % 7));
        for (double v : {x, any, decimals, std::nextafter(decimals, 1e300), sixteen})
            values.push_back(v);
    }
    // Every value must give the reference text from three writers: the QString one and
    // FloatToChars into both bytes and UTF-16 units.
    for (const double v : values) {
        const std::string want = ReferenceFloatText(v);
        ASSERT_EQ(FloatToText(v).toStdString(), want) << v;
        // Each buffer is sized by kFloatTextMax; the returned count is the number of units
        // written.
        char bytes[kFloatTextMax];
        char16_t units[kFloatTextMax];
        ASSERT_EQ(std::string(bytes, static_cast<std::size_t>(FloatToChars(v, bytes))), want);
        const int n = FloatToChars(v, units);
        ASSERT_EQ(QString(reinterpret_cast<const QChar*>(units), n).toStdString(), want);
    }
}

// ---- Saving ----

// The bytes of lines encoded one character at a time: each character (a surrogate pair
// together) on its own through the code-page encoder; or UTF-8 with its mark.
QByteArray ReferenceEncoding(const QStringList& lines, bool utf8) {
    // The UTF-8 output begins with its three-byte mark; the code-page output has none.
    QByteArray out = utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString& line : lines) {
        if (utf8) {
            out += line.toUtf8();
        } else {
            // Each character is encoded alone. A high surrogate followed by a low one is passed as
            // a pair, so the two halves are never encoded apart.
            for (qsizetype i = 0; i < line.size(); ++i) {
                const bool pair = line[i].isHighSurrogate() && i + 1 < line.size() &&
                                  line[i + 1].isLowSurrogate();
                out += platform::EncodeCp932(QStringView(line).mid(i, pair ? 2 : 1));
                if (pair) ++i;
            }
        }
        // Every line, the last included, ends with CR LF.
        out += "\r\n";
    }
    return out;
}

// OK's output: "hd", every entity, the closing layer commands, saved.
QByteArray SaveAll(Drawing& g, const QString& fn, bool fast) {
    // Each save runs the same steps in this order from the same model, with only the fast flag
    // changed, and the returned bytes are read back from disk.
    g.SetFastSave(fast);
    g.DropOutput();
    g.BeginOutput();
    g.EmitLine(QStringLiteral("hd"));
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    g.SaveExchangeFile(fn);
    return ReadAll(fn);
}

void ExpectFastSaveAsPlain(const QByteArray& input, bool writesUtf8) {
    Scratch scratch;
    Drawing g;
    // The model is loaded once, and both saves are taken from it.
    g.LoadExchangeFile(scratch.Write(input));
    const QByteArray plain = SaveAll(g, scratch.Path("plain.txt"), false);
    // The first Count entries of the output after the plain save are copied before the fast save
    // runs.
    const QStringList lines(g.Output().begin(), g.Output().begin() + g.Output().Count());
    const QByteArray fast = SaveAll(g, scratch.Path("fast.txt"), true);
    // Comparing the sizes first reports a difference in length apart from a difference in content.
    EXPECT_EQ(fast.size(), plain.size());
    EXPECT_TRUE(fast == plain) << "the fast save writes other bytes than the plain save";
    EXPECT_TRUE(plain == ReferenceEncoding(lines, writesUtf8))
        << "the plain save is not the lines' encoding";
}

TEST(Save, BigDrawingWritesThePlainPathsBytes) {
    // The CP932 drawing is saved at full size, and the UTF-8 one at a tenth.
    ExpectFastSaveAsPlain(Generated(kBigDrawing, false), false);
    ExpectFastSaveAsPlain(Generated(kBigDrawing / 10, true), true);
}

TEST(Save, TextsCp932CannotHoldAreWrittenAsUtf8ByBothPaths) {
    // A Latin letter, a Hangul syllable and a character that needs a surrogate pair, in a text
    // line of a UTF-16LE file; this file is expected to save as UTF-8.
    const QString text = QStringLiteral("ch 1 2 1 0 \"Ä 한 \U0001F600\r\n1 2 3 4\r\n");
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    ExpectFastSaveAsPlain("\xFF\xFE" + utf16, true);
    // The tricky lines read from CP932 are expected to save as CP932.
    ExpectFastSaveAsPlain(platform::EncodeCp932(TrickyLines()), false);
}

}  // namespace
