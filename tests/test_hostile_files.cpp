// Hostile exchange files: what another program (or a broken disk) may hand over. Each is read
// through the same path as at start-up, written back as OK writes it, and the written file
// read and written again: nothing crashes or hangs, the model holds the defined result, and
// the written file is stable. The small ones are also drawn, fitted, into a real canvas. Big
// inputs are generated here at run time (under the sanitizers at a tenth of their size);
// bench_hostile measures how fast they are read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>

#include "model/Drawing.h"
#include "platform/TextFile.h"
#include "render/QtCanvas.h"
#include "render/RedrawPicture.h"
#include "render/ScratchPoints.h"
#include "render/TokenText.h"
#include "render/ViewFit.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

namespace {

// Under the sanitizers every line read costs many times more; there the big inputs are a tenth
// of their size, which runs the same code.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kShrink = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kShrink = 10;
#else
constexpr int kShrink = 1;
#endif
#else
constexpr int kShrink = 1;
#endif
constexpr int kMillion = 1000000 / kShrink;

class HostileFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Reads bytes as the program reads JWC_TEMP.TXT.
    void Read(Drawing& g, const QByteArray& bytes) {
        const QString fn = dir_.filePath("JWC_TEMP.TXT");
        WriteAll(fn, bytes);
        g.LoadExchangeFile(fn);
    }
    // The file OK writes for g (without added entities), as bytes.
    QByteArray WriteBack(Drawing& g) {
        const QString fn = dir_.filePath("OUT.TXT");
        g.BeginOutput();
        g.EmitLine(QStringLiteral("hd"));
        g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
        g.SaveExchangeFile(fn);
        return ReadAll(fn);
    }
    // Writes g back, reads that file and writes it again: the same bytes both times.
    QByteArray ExpectStableWriteBack(Drawing& g) {
        const QByteArray first = WriteBack(g);
        Drawing again;
        Read(again, first);
        const QByteArray second = WriteBack(again);
        EXPECT_EQ(first.size(), second.size());
        EXPECT_TRUE(first == second) << "the written file changes when read and written again";
        return first;
    }
    // Draws g fitted into a small picture, as vantle-render does.
    static void DrawFitted(Drawing& g) {
        EnsureGuiApp();
        ProcessStateScope state;
        state.Context().sp.fileName = g.Header().drawingFile;
        state.Context().sp.now = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
        state.Context().sp.fileDate =
            FileDateOf(state.Context().sp.fileName, state.Context().sp.now);
        g.ComputeExtents();
        ASSERT_TRUE(FitViewToExtents(state.View(), g.Extents(), 240, 160));
        QtCanvas c(240, 160);
        state.Use(c);
        DrawFullPicture(c, g, 240, 160);
    }

    QTemporaryDir dir_;
};

QByteArray Lines(std::initializer_list<QByteArray> lines) {
    QByteArray out;
    for (const QByteArray& l : lines) out += l + "\r\n";
    return out;
}

// A line of count tokens made by fn(i), i from 1.
template <class Fn>
QByteArray Tokens(const QByteArray& head, int count, Fn fn) {
    QByteArray l = head;
    for (int i = 1; i <= count; ++i) l += ' ' + fn(i);
    return l;
}

QByteArray Num(int i) {
    return QByteArray::number(i);
}

// More than 400 tokens: the 400th and later are dropped, so each command sees its first 399
// values; "hrgb" fills the 356 entries of its table and ignores the rest.
TEST_F(HostileFile, LinesOfManyTokens) {
    Drawing g;
    Read(g, Lines({Tokens("hrgb", 1000, Num), Tokens("lgn", 500, Num), Tokens("", 1000, Num),
                   Tokens("ci", 500, Num), Tokens("pt", 600, Num)}));
    for (int j = 1; j <= 356; ++j) ASSERT_EQ(g.Header().penRgb[static_cast<size_t>(j)], j);
    QString name;
    for (int i = 1; i <= 399; ++i) name += u' ' + QString::number(i);
    EXPECT_EQ(g.Header().layerGroupNames[0], name);
    EXPECT_EQ(g.Entities().lines.Count(), 0);  // 1000 numbers are no four-number line
    ASSERT_EQ(g.Entities().arcs.Count(), 1);
    EXPECT_EQ(g.Entities().arcs[0].tilt, 7.0);
    ASSERT_EQ(g.Entities().marks.Count(), 1);
    EXPECT_EQ(g.Entities().marks[0].code, 5);
    EXPECT_EQ(g.Entities().order.Count(), 2);
    ExpectStableWriteBack(g);
    DrawFitted(g);
}

// Numbers at and beyond the ends of the double and int ranges: what overflows reads as 0,
// what fits is kept and written so that it reads back finite.
TEST_F(HostileFile, ExtremeNumbers) {
    Drawing g;
    Read(g, Lines({"lc4294967296", "pt 1e308 -1e999", "ci -0 0 4294967296",
                   "1.7976931348623157e308 0 -1.7976931348623157e308 1",
                   "ci 0 0 1." + QByteArray(128, '0'), "ci 5 5 1e999", "sl 0 0 1 0 0 -1e300",
                   "so 0 0 10 1 0 0 3 -1e9", "hhp4294967296", "pt 2 2"}));
    EXPECT_EQ(g.Current().colour, 0);
    ASSERT_EQ(g.Entities().points.Count(), 2);
    EXPECT_EQ(g.Entities().points[0].px, 1e308);
    EXPECT_EQ(g.Entities().points[0].py, 0.0);
    EXPECT_EQ(g.Entities().points[1].att.referencePoint, 0);
    ASSERT_EQ(g.Entities().circles.Count(), 3);
    EXPECT_TRUE(std::signbit(g.Entities().circles[0].cx));
    EXPECT_EQ(g.Entities().circles[0].cr, 4294967296.0);
    EXPECT_EQ(g.Entities().circles[1].cr, 1.0);  // a literal of 130 characters
    EXPECT_EQ(g.Entities().circles[2].cr, 0.0);  // not written back
    ASSERT_EQ(g.Entities().lines.Count(), 1);
    EXPECT_EQ(g.Entities().lines[0].x1, std::numeric_limits<double>::max());

    const QByteArray out = ExpectStableWriteBack(g);
    EXPECT_TRUE(out.contains("\r\npt 1E308 0\r\n"));
    EXPECT_TRUE(out.contains("\r\nci 0 0 4294967296\r\n"));  // -0 is written as 0
    EXPECT_TRUE(out.contains("\r\n1.79769313486231E308 0 -1.79769313486231E308 1\r\n"));
    EXPECT_TRUE(out.contains("\r\nci 0 0 1\r\n"));
    EXPECT_FALSE(out.contains("ci 5 5"));
    Drawing back;
    Read(back, out);
    ASSERT_EQ(back.Entities().lines.Count(), 1);
    EXPECT_TRUE(std::isfinite(back.Entities().lines[0].x1) &&
                back.Entities().lines[0].x1 > 1.79e308);
    DrawFitted(g);
}

// One line of 50 MB: a text of 50 million characters, kept whole and written back whole; and
// as many blank-separated numbers, of which all beyond the 400th are dropped.
TEST_F(HostileFile, FiftyMegabyteSingleLine) {
    constexpr qsizetype kSize = 50 * 1000 * 1000 / kShrink;
    const QByteArray xs(kSize, 'x');
    {
        Drawing g;
        Read(g, "ch 0 0 1 0 \"" + xs + "\r\n");
        ASSERT_EQ(g.Entities().texts.Count(), 1);
        EXPECT_EQ(g.Entities().texts[0].content.size(), kSize);
        const QByteArray out = WriteBack(g);
        const QByteArray head = "\r\nch 0 0 1 0 \"";
        const qsizetype at = out.indexOf(head);
        ASSERT_GE(at, 0);
        EXPECT_TRUE(QByteArrayView(out).sliced(at + head.size()).startsWith(xs + "\r\n"));
    }
    {
        QByteArray numbers(kSize, ' ');
        for (qsizetype i = 0; i < kSize; i += 2) numbers[i] = '1';
        Drawing g;
        Read(g, numbers);
        EXPECT_EQ(g.Entities().order.Count(), 0);
    }
}

// A million "pl" lines: one counter step each. The line after them is the millionth polyline.
TEST_F(HostileFile, MillionPolylineMarkers) {
    QByteArray bytes;
    for (int i = 0; i < kMillion; ++i) bytes += "pl\r\n";
    bytes += "0 0 1 1\r\n";
    Drawing g;
    Read(g, bytes);
    EXPECT_EQ(g.Running().polyline, kMillion);
    ASSERT_EQ(g.Entities().lines.Count(), 1);
    EXPECT_EQ(g.Entities().lines[0].polyline, kMillion);
    EXPECT_TRUE(ExpectStableWriteBack(g).contains("\r\n0 0 1 1\r\n"));
}

// 200,000 dimension blocks opened with their lines but no text: no entity until the one text
// at the end, which takes the last pending line.
TEST_F(HostileFile, DeepDimensionNestingWithoutText) {
    QByteArray bytes;
    for (int i = 0; i < kMillion / 5; ++i) bytes += "msg\r\n" + Num(i) + " 0 " + Num(i) + " 5\r\n";
    Drawing g;
    Read(g, bytes);
    EXPECT_EQ(g.Entities().order.Count(), 0);
    EXPECT_TRUE(g.Running().inDimension);
    g.ParseLine(u"cs 0 0 1 0 \"d");
    ASSERT_EQ(g.Entities().dimensions.Count(), 1);
    EXPECT_EQ(g.Entities().dimensions[0].line.x1, kMillion / 5 - 1.0);
    ExpectStableWriteBack(g);
    DrawFitted(g);
}

// Texts of lone surrogates, control characters and the non-characters U+FFFE and U+FFFF, in
// a UTF-16 and a UTF-8 file: a lone surrogate becomes U+FFFD, control characters are dropped,
// the rest is kept and comes back unchanged.
TEST_F(HostileFile, TextsOfLoneSurrogatesControlsAndNonCharacters) {
    const char16_t units[] = {u'a', 0xD800, u'b',   0xDC00, 0x01,   0x1F,
                              0x7F, 0xFFFF, 0xFFFE, 0xD83D, 0xDE00, 0xDBFF};
    const QString text(reinterpret_cast<const QChar*>(units), std::size(units));
    const QString want = QString::fromUtf16(u"a\uFFFDb\uFFFD\u007F\uFFFF\uFFFE\U0001F600\uFFFD");
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const QString lines = "hd\r\nch 0 0 1 0 \"" + text + "\r\nch 0 5 1 0 \"" + text;
    const QByteArray utf8Text = "\xEF\xBB\xBFhd\r\nch 0 0 1 0 \"a\xED\xA0\x80\x62\xEF\xBF\xBF\r\n";
    for (const QByteArray& bytes : {QByteArray("\xFF\xFE") + QByteArray(utf16(lines)), utf8Text}) {
        Drawing g;
        Read(g, bytes);
        ASSERT_GE(g.Entities().texts.Count(), 1);
        if (bytes.startsWith("\xFF\xFE")) {
            ASSERT_EQ(g.Entities().texts.Count(), 2);
            EXPECT_EQ(g.Entities().texts[0].content, want);
            EXPECT_EQ(g.Entities().texts[1].content,
                      want);  // the lone surrogate at the very end as well
        } else {
            EXPECT_TRUE(g.Entities().texts[0].content.startsWith(u'a'));
            EXPECT_TRUE(g.Entities().texts[0].content.endsWith(QString::fromUtf16(u"b\uFFFF")));
        }
        const QByteArray out = ExpectStableWriteBack(g);
        EXPECT_TRUE(out.startsWith("\xEF\xBB\xBF"));  // CP932 has none of these
        Drawing back;
        Read(back, out);
        ASSERT_EQ(back.Entities().texts.Count(), g.Entities().texts.Count());
        for (int i = 0; i < g.Entities().texts.Count(); ++i)
            EXPECT_EQ(back.Entities().texts[i].content, g.Entities().texts[i].content);
        DrawFitted(g);
    }
}

// A drawing-file path of 10,000 characters is kept whole; its date is looked up without harm.
TEST_F(HostileFile, LongDrawingFilePath) {
    const QByteArray path = "C:\\" + QByteArray(10000, 'p') + ".jww";
    Drawing g;
    Read(g, Lines({"file=" + path, "ch 0 0 1 0 \"%f %d", "0 0 1 1"}));
    EXPECT_EQ(g.Header().drawingFile, QString::fromLatin1(path));
    ExpectStableWriteBack(g);
    DrawFitted(g);
}

// An image reference with 10,000 commas: an image frame like any other, whose size is read
// from its first fields.
TEST_F(HostileFile, ImageReferenceOfTenThousandCommas) {
    Drawing g;
    Read(g, Lines({"ch 0 0 1 0 \"^@BMpicture.bmp,100,50" + QByteArray(10000, ','),
                   "ch 0 0 1 0 \"^@BM" + QByteArray(10000, ','), "0 0 200 100"}));
    ASSERT_EQ(g.Entities().texts.Count(), 2);
    ExpectStableWriteBack(g);
    DrawFitted(g);
}

// A million tiny circles, about 17 MB: every one read, with its radius, and the extents
// taken over all of them.
TEST_F(HostileFile, MillionTinyCircles) {
    QByteArray bytes;
    bytes.reserve(18 * kMillion);
    for (int i = 0; i < kMillion; ++i)
        bytes += "ci " + Num(i % 1000) + ' ' + Num(i / 1000) + " 0.001\r\n";
    Drawing g;
    Read(g, bytes);
    ASSERT_EQ(g.Entities().circles.Count(), kMillion);
    EXPECT_EQ(g.Entities().circles[kMillion - 1].cx, 999.0);
    EXPECT_EQ(g.Entities().circles[kMillion - 1].cr, 0.001);
    ProcessStateScope state;
    g.ComputeExtents();
    EXPECT_NEAR(g.Extents().minX, -0.001, 1e-12);
    EXPECT_NEAR(g.Extents().maxY, kMillion / 1000 - 1 + 0.001, 1e-9);
}

}  // namespace
