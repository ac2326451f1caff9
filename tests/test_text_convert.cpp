// Number and text helpers: parsing, general-format printing, rounding, cutting, classification,
// files and colours.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "util/TextConvert.h"

namespace {

struct IntCase {
    const char16_t* text;
    int expected;
};

// Rejected text gives 0 in every row, so a reject cannot be told from a real zero. Leading spaces
// are skipped, but a leading tab or any trailing character rejects the text. "$", "x" and "0x"
// prefixes read hex, and a sign may precede them. Values outside int give 0 instead of wrapping:
// "$80000000" is 2147483648, one past the maximum, so it is 0, while "-2147483648" is accepted.
TEST(StrToIntSafe, Table) {
    const IntCase cases[] = {
        {u"12", 12},
        {u" 12", 12},
        {u"   -7", -7},
        {u"12 ", 0},
        {u"+5", 5},
        {u"-7", -7},
        {u"$F", 15},
        {u"$f", 15},
        {u"0x1f", 31},
        {u"0X1F", 31},
        {u"x10", 16},
        {u"X10", 16},
        {u"-$10", -16},
        {u"$", 0},
        {u"0x", 0},
        {u"1.5", 0},
        {u"", 0},
        {u" ", 0},
        {u"-", 0},
        {u"2147483647", 2147483647},
        {u"2147483648", 0},
        {u"-2147483648", std::numeric_limits<int>::min()},
        {u"-2147483649", 0},
        {u"$7FFFFFFF", 2147483647},
        {u"$80000000", 0},
        {u"99999999999999999999", 0},
        {u"１２", 0},
        {u"\t12", 0},
        {u"1e3", 0},
        {u"$G", 0},
        {u"007", 7},
    };
    // The text is built from the UTF-16 literal, and is streamed so a failing row names itself.
    for (const IntCase& c : cases) {
        const QString s = QString::fromUtf16(c.text);
        EXPECT_EQ(StrToIntSafe(s), c.expected) << s.toStdString();
    }
}

struct FloatCase {
    const char16_t* text;
    double expected;
};

// A comma decimal, hex, "inf" and "nan" all give 0, and so does a value too large for a double. A
// lone "." is rejected, but ".5" and "5." are accepted.
TEST(StrToFloatSafe, Table) {
    const FloatCase cases[] = {
        {u"1.5", 1.5},     {u"-2e3", -2000.0}, {u"  3", 3.0},       {u"+0.25", 0.25},
        {u"1,5", 0.0},     {u"abc", 0.0},      {u"", 0.0},          {u"1.5 ", 0.0},
        {u"1e", 0.0},      {u"1e+2", 100.0},   {u"2.5E-3", 0.0025}, {u".5", 0.5},
        {u"5.", 5.0},      {u".", 0.0},        {u"-", 0.0},         {u"inf", 0.0},
        {u"nan", 0.0},     {u"1e999", 0.0},    {u"-1e999", 0.0},    {u"0x10", 0.0},
        {u"1189", 1189.0}, {u"1e-400", 0.0},
    };
    for (const FloatCase& c : cases) {
        const QString s = QString::fromUtf16(c.text);
        EXPECT_EQ(StrToFloatSafe(s), c.expected) << s.toStdString();
    }
}

// A literal is read whatever its length: digits beyond what a double holds, leading zeros,
// a long exponent. Only a malformed one, however long, gives 0.
TEST(StrToFloatSafe, LiteralsOfAnyLength) {
    // Worked row: "-0." with 200 zeros then "1e201" is 1e-201 times 1e201, negated, so -1.
    // Likewise "1e000…3" has exponent 3 and gives 1000.
    const QString zeros(200, u'0');
    const struct {
        QString text;
        double expected;
    } cases[] = {
        {"1." + QString(128, u'0'), 1.0},  // 130 characters
        {zeros + "2.5", 2.5},
        {"-0." + zeros + "1e201", -1.0},
        {"1e" + zeros + "3", 1000.0},
        {"3." + QString(100000, u'3'), 3.3333333333333335},
        {QString(400, u'9'), 0.0},  // 1e400 does not fit a double
        {"1." + zeros + "x", 0.0},
        {"1." + zeros + " ", 0.0},
    };
    // Only the first 40 characters are printed, so the 100000-character row cannot flood the log.
    for (const auto& c : cases)
        EXPECT_EQ(StrToFloatSafe(c.text), c.expected) << c.text.left(40).toStdString();
}

struct TextCase {
    double value;
    const char* expected;
};

// At most 15 significant digits are kept, so 0.1 + 0.2 prints as "0.3". Plain notation covers
// exponents -4 to 14 (0.0001, 123456789012345); beyond that E form is used, with no plus sign or
// padding (1E-5, 1E15). Negative zero, infinity and NaN all print "0".
TEST(FloatToText, GeneralFormat) {
    const TextCase cases[] = {
        {3.0, "3"},
        {-0.5, "-0.5"},
        {0.1 + 0.2, "0.3"},
        {1189.0, "1189"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {1e16, "1E16"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {12.5, "12.5"},
        {100.0, "100"},
        {0.25, "0.25"},
        {2.5e-7, "2.5E-7"},
        {1.5e20, "1.5E20"},
        {0.0, "0"},
        {-0.0, "0"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {-1234.5678, "-1234.5678"},
        {0.001234, "0.001234"},
        {9.99999999999999999, "10"},
        {1e-300, "1E-300"},
        {std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(FloatToText(c.value), QString(c.expected)) << c.value;
}

// Printing, reading back and printing again must give the same text. The value read back must lie
// within a relative 1e-14 of the original, as 15 digits allow.
TEST(FloatToText, ReadsBackToTheSameFifteenDigits) {
    const double values[] = {1.0 / 7.0, 123456.789, -9.87654321e-12, 4.4e100, 299792458.0};
    for (double v : values) {
        const QString t = FloatToText(v);
        EXPECT_EQ(FloatToText(StrToFloatSafe(t)), t);
        EXPECT_NEAR(StrToFloatSafe(t), v, std::fabs(v) * 1e-14);
    }
}

// Every finite double is written as a text that reads back as a finite number with the same
// 15 digits. Next to the largest double the rounded digits would overflow; the largest
// 15-digit value that does not is written instead.
TEST(FloatToText, ExtremesReadBackFinite) {
    // The maximum is about 1.7976931348623157e308. Rounding it to 15 digits gives ...232E308,
    // which is above the maximum, so the digits are rounded down to ...231.
    const double max = std::numeric_limits<double>::max();
    EXPECT_EQ(FloatToText(max), "1.79769313486231E308");
    EXPECT_EQ(FloatToText(-max), "-1.79769313486231E308");
    EXPECT_EQ(FloatToText(1.797693134862315e308), "1.79769313486231E308");
    EXPECT_EQ(FloatToText(1.79769313486231e308), "1.79769313486231E308");
    EXPECT_EQ(FloatToText(1.7976931348623e308), "1.7976931348623E308");
    // The smallest normal and subnormal values are included. The check that the value read back is
    // not 0 shows that their texts are not flushed to zero.
    const double values[] = {max,
                             -max,
                             std::nextafter(max, 0.0),
                             1.797693134862315e308,
                             9.99999999999999e307,
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             1e-320};
    for (double v : values) {
        const QString t = FloatToText(v);
        const double back = StrToFloatSafe(t);
        EXPECT_TRUE(std::isfinite(back) && back != 0.0) << t.toStdString();
        EXPECT_EQ(FloatToText(back), t);
        EXPECT_LE(std::fabs(back - v), std::fabs(v) * 1e-14) << t.toStdString();
    }
}

// Halves round away from zero. Values beyond int saturate at its limits, infinity included, and
// NaN gives 0.
TEST(RoundInt, HalvesAwayFromZeroAndDefinedOutOfRange) {
    EXPECT_EQ(RoundInt(2.5), 3);
    EXPECT_EQ(RoundInt(-2.5), -3);
    EXPECT_EQ(RoundInt(2.4999), 2);
    EXPECT_EQ(RoundInt(-0.4), 0);
    EXPECT_EQ(RoundInt(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(RoundInt(-1e20), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(RoundInt(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
}

// Values are rounded to ten decimal places: 5.00000000004 drops to 5, while 5.00000000006 rises to
// 5.0000000001.
TEST(RoundTiny, RemovesNoiseBelowTenthOfNano) {
    EXPECT_EQ(RoundTiny(90.00000000000001), 90.0);
    EXPECT_EQ(RoundTiny(-90.00000000000001), -90.0);
    EXPECT_EQ(FloatToText(RoundTiny(5.00000000004)), "5");
    EXPECT_EQ(FloatToText(RoundTiny(5.00000000006)), "5.0000000001");
    EXPECT_EQ(RoundTiny(0.0), 0.0);
}

// PosZ looks for its first argument in its second. It gives -1 when the first is not found or is
// empty. SubstrFrom and Substr give empty or shortened results past the end instead of failing.
// TextLen counts UTF-16 units, so "漢字a" is 3.
TEST(TextCutting, PositionsAreZeroBased) {
    EXPECT_EQ(PosZ("lg", "lgn"), 0);
    EXPECT_EQ(PosZ("ln", "hp3ln"), 3);
    EXPECT_EQ(PosZ("x", ""), -1);
    EXPECT_EQ(PosZ("", "abc"), -1);
    EXPECT_EQ(SubstrFrom("lc10", 2), "10");
    EXPECT_EQ(SubstrFrom("lc10", 4), "");
    EXPECT_EQ(SubstrFrom("lc10", 99), "");
    EXPECT_EQ(Substr("ly1", 2, 1), "1");
    EXPECT_EQ(Substr("ly1", 0, 0), "");
    EXPECT_EQ(Substr("ly1", 1, 99), "y1");
    EXPECT_EQ(Substr("ly1", 5, 1), "");
    EXPECT_EQ(TextLen(""), 0);
    EXPECT_EQ(TextLen(QString::fromUtf16(u"漢字a")), 3);
    EXPECT_EQ(CharAt("abc", 1), "b");
    EXPECT_EQ(CharAt("abc", 3), "");
}

// StripBlanks removes ASCII spaces, ideographic spaces, tabs and control characters. IsHalfWidth
// holds for printable ASCII and half-width katakana, but not for tab, DEL, hiragana or empty text.
// SurrogateKind gives 1 for a high surrogate first, 2 for a low one and 0 otherwise.
TEST(TextClassification, BlanksWidthsSurrogates) {
    EXPECT_EQ(StripBlanks(QString::fromUtf16(u" \u3000\t \u3000")), "");
    EXPECT_EQ(StripBlanks(QString::fromUtf16(u" a\u3000b\tc\x01")), "abc");
    EXPECT_FALSE(IsHalfWidth(QStringLiteral("\t")));
    EXPECT_TRUE(IsHalfWidth(QString(QChar(0xFF71))));
    EXPECT_FALSE(IsHalfWidth(QString(QChar(0x3042))));
    EXPECT_TRUE(IsHalfWidth(QStringLiteral(" ")));
    EXPECT_TRUE(IsHalfWidth(QStringLiteral("~")));
    EXPECT_FALSE(IsHalfWidth(QString(QChar(0x7F))));
    EXPECT_FALSE(IsHalfWidth(QString()));
    const QString pair = QString::fromUtf16(u"\U0001F004");
    EXPECT_EQ(SurrogateKind(pair), 1);
    EXPECT_EQ(SurrogateKind(pair.mid(1)), 2);
    EXPECT_EQ(SurrogateKind("a"), 0);
    EXPECT_EQ(SurrogateKind(""), 0);
    EXPECT_EQ(UpperText("abc"), "ABC");
}

TEST(Files, ExistDeleteChangeExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("a.txt");
    EXPECT_FALSE(FileExistsSafe(file));
    EXPECT_FALSE(DeleteFileSafe(file));
    {
        // The block ends f's lifetime, closing the empty file before it is checked and deleted.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(FileExistsSafe(file));
    EXPECT_FALSE(FileExistsSafe(dir.path()));  // a directory is no file
    EXPECT_FALSE(DeleteFileSafe(dir.path()));
    EXPECT_FALSE(FileExistsSafe(""));
    EXPECT_FALSE(DeleteFileSafe(""));
    EXPECT_TRUE(DeleteFileSafe(file));
    EXPECT_FALSE(FileExistsSafe(file));

    // Only the last component's extension is replaced or stripped: the dot in "a.b" is a
    // directory's, so the extension is appended there. Both separator styles are handled, and an
    // empty path stays empty.
    EXPECT_EQ(ChangeExtSafe("/opt/vantle/vantle", ".dat"), "/opt/vantle/vantle.dat");
    EXPECT_EQ(ChangeExtSafe("C:\\jww\\vantle.exe", ".dat"), "C:\\jww\\vantle.dat");
    EXPECT_EQ(ChangeExtSafe("A-01.jww", ""), "A-01");
    EXPECT_EQ(ChangeExtSafe("C:\\a.b\\plan", ".jww"), "C:\\a.b\\plan.jww");
    EXPECT_EQ(ChangeExtSafe("", ".dat"), "");
}

// Red sits in the low byte and blue in the high one: 255 + 128 × 65536 = 8388863.
TEST(MakeRGB, PacksRedLowest) {
    EXPECT_EQ(MakeRGB(255, 0, 128), 8388863);
    EXPECT_EQ(MakeRGB(0, 0, 255), 0xFF0000);
    EXPECT_EQ(MakeRGB(1, 1, 1), 0x010101);
}

}  // namespace
