// Special text tokens with a fixed clock and locale.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Locale.h"
#include "render/ScratchPoints.h"
#include "render/TokenText.h"
#include "util/JapaneseText.h"

namespace {

// Separators that differ from the literal "/" and ":" the tokens also write, so that the
// expected texts show which is which.
platform::LocaleSettings TestLocale() {
    // Starting from the Japanese locale keeps everything else LocaleSettingsOf derives from it.
    // Only the three separators are pinned, which is why the date tokens below come out as "2024-
    // 1/ 5", with the "-" from dateSeparator and the "/" written literally.
    platform::LocaleSettings loc = platform::LocaleSettingsOf(QLocale(QLocale::Japanese));
    loc.dateSeparator = QStringLiteral("-");
    loc.timeSeparator = QStringLiteral(".");
    // FixedAndScaleTokens swaps this for ',' to show that the scale tokens follow it, turning
    // "3.3" into "3,3".
    loc.decimalSeparator = QLatin1Char('.');
    return loc;
}

// Builds a moment with whole seconds, so the two-second rounding of FileDateOf only matters in its
// own test.
QDateTime At(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

// One row for ExpectTokens: the token and the exact text it must become. The char16_t literals
// keep the kanji and full-width letters such as Ｇ intact.
struct TokenCase {
    const char16_t* token;
    const char16_t* expected;
};

class SpecialText : public ::testing::Test {
  protected:
    // Fixes every input the tokens read, so no expected text depends on the real clock or file
    // system. m1 and m2 echo their own token names, so %mm shows they are joined by a full-width
    // space.
    void SetUp() override {
        sp.locale = TestLocale();
        sp.now = At(2024, 1, 5, 9, 7, 3);  // a Friday morning, 令和6
        sp.fileName = QStringLiteral("C:\\work\\plan\\A-01.jww");
        sp.fileDate = At(2008, 3, 4, 15, 6, 8);  // a Tuesday afternoon, 平成20
        sp.time = QStringLiteral("0:00");
        sp.m1 = QStringLiteral("%m1");
        sp.m2 = QStringLiteral("%m2");
        sp.scale = 100.0;
        sp.factor = 1.0;
    }
    // Substitutes each token with character width 4 and spacing 1. None of these tokens carries an
    // extension digit, so the spacing must come back as the 1.0 passed in, and each row must be
    // flagged special. SCOPED_TRACE names the failing token.
    void ExpectTokens(std::initializer_list<TokenCase> cases) {
        for (const TokenCase& c : cases) {
            const QString token = QString::fromUtf16(c.token);
            SCOPED_TRACE(token.toStdString());
            const SpecialTextResult r = SubstSpecialText(sp, token, 4.0, 1.0);
            EXPECT_TRUE(r.special);
            EXPECT_EQ(r.text, QString::fromUtf16(c.expected));
            EXPECT_EQ(r.d, 1.0);
        }
    }

    SpecialTextValues sp;
};

// F with a digit n walks n folders up from the file and stops at the drive ($F3 and &F9 both give
// "C:"). %f with a digit n keeps the first n characters of the base name without its extension
// (%f3 gives "A-0"). The _ and = forms print the file's date, padded with spaces or zeros.
TEST_F(SpecialText, FileNameTokens) {
    ExpectTokens({
        {u"$F", u"C:\\work\\plan\\A-01.jww"},
        {u"&F", u"C:\\work\\plan\\A-01.jww"},
        {u"$F1", u"plan"},
        {u"%F2", u"work"},
        {u"$F3", u"C:"},
        {u"&F9", u"C:"},
        {u"_F", u"2008- 3/ 4 15.06.08"},
        {u"=F", u"2008-03-04 15.06.08"},
        {u"%f", u"A-01.jww"},
        {u"$f", u"A-01"},
        {u"&f", u"A-01"},
        {u"_f", u"2008- 3/ 4"},
        {u"=f", u"2008-03-04"},
        {u"%f1", u"A"},
        {u"%f3", u"A-0"},
        {u"%f9", u"A-01"},
    });
}

// The prefix picks the source and padding. $, & and % read sp.now, while _ and = read sp.fileDate.
// For example, $m gives "1", &m " 1" and %m "01" for January. $Y pads on the right ("6 "). The era
// name appears only with G followed by full-width Ｇ, alone or with full-width Ｅ; the mixed forms
// fall back to the padded era year.
TEST_F(SpecialText, DateAndEraTokens) {
    ExpectTokens({
        {u"$j", u"2024- 1/ 5"},
        {u"&j", u"2024- 1/ 5"},
        {u"%j", u"2024- 1/ 5"},
        {u"=j", u"2008- 3/ 4"},
        {u"_j", u"2008- 3/ 4"},
        {u"$J", u"令和6年 1月 5日"},
        {u"=J", u"平成20年 3月 4日"},
        {u"$y", u"24"},
        {u"%y", u"24"},
        {u"_y", u" 8"},
        {u"=y", u"08"},
        {u"$Y", u"6 "},
        {u"&Y", u" 6"},
        {u"%Y", u"06"},
        {u"_Y", u"20"},
        {u"=Y", u"20"},
        {u"$GＧ", u"令和"},
        {u"=GＧ", u"平成"},
        {u"$GＧＥ", u"令和6 "},
        {u"%GＧＥ", u"令和06"},
        {u"$GＧＥＥ", u"令和6 年"},
        {u"_GＧＥＥ", u"平成20年"},
        {u"&E", u" 6"},
        {u"%G", u"06"},
        {u"$GＧE", u"6 "},
        {u"=GGEE", u"20"},
        {u"&GGＥＥ", u" 6"},
    });
}

// h is the 12-hour clock (the file's 15:06 gives _h " 3") and H the 24-hour one. wa and ma give
// upper-case three-letter names, and $T writes sp.time as it stands.
TEST_F(SpecialText, MonthDayWeekdayAndTimeTokens) {
    ExpectTokens({
        {u"$m", u"1"},    {u"&m", u" 1"},   {u"%m", u"01"},   {u"_m", u" 3"}, {u"=m", u"03"},
        {u"$d", u"5"},    {u"&d", u" 5"},   {u"%d", u"05"},   {u"_d", u" 4"}, {u"=d", u"04"},
        {u"$w", u"金"},   {u"%W", u"金"},   {u"=W", u"火"},   {u"_w", u"火"}, {u"$ma", u"JAN"},
        {u"_ma", u"MAR"}, {u"$wa", u"FRI"}, {u"=wa", u"TUE"}, {u"$n", u"AM"}, {u"=n", u"PM"},
        {u"$N", u"前"},   {u"_N", u"後"},   {u"$h", u"9"},    {u"&h", u" 9"}, {u"%h", u"09"},
        {u"_h", u" 3"},   {u"=h", u"03"},   {u"$H", u"9"},    {u"&H", u" 9"}, {u"%H", u"09"},
        {u"_H", u"15"},   {u"=H", u"15"},   {u"$M", u"7"},    {u"&M", u" 7"}, {u"%M", u"07"},
        {u"_M", u" 6"},   {u"=M", u"06"},   {u"$S", u"3"},    {u"%S", u"03"}, {u"_S", u" 8"},
        {u"=S", u"08"},   {u"$T", u"0:00"}, {u"_T", u"0:00"},
    });
}

TEST_F(SpecialText, FixedAndScaleTokens) {
    ExpectTokens({
        {u"%mm", u"%m1　%m2"},
        {u"%m1", u"%m1"},
        {u"%m2", u"%m2"},
        {u"%SS", u"1/100"},
        {u"%ss", u"100"},
        {u"%SP", u"1/100"},
        {u"%sp", u"100"},
    });
    // A scale below 1 is shown inverted, 1/0.5 = 2, so %SS becomes "2/1".
    sp.scale = 0.5;
    ExpectTokens({{u"%SS", u"2/1"}, {u"%ss", u"2"}});
    // 1/0.3 = 3.333…, written with one decimal as "3.3".
    sp.scale = 0.3;
    ExpectTokens({{u"%ss", u"3.3"}, {u"%SS", u"3.3/1"}});
    sp.scale = 50.0;
    // %SP divides scale by factor (50/100 = 0.5, shown as "2/1"), while %SS still shows the plain
    // scale as "1/50".
    sp.factor = 100.0;  // r = 0.5
    ExpectTokens({{u"%SP", u"2/1"}, {u"%sp", u"2"}, {u"%SS", u"1/50"}});

    // Only the decimal separator changes, so 1/0.3 is now written "3,3".
    platform::LocaleSettings comma = TestLocale();
    comma.decimalSeparator = QLatin1Char(',');
    sp.locale = comma;
    sp.scale = 0.3;
    ExpectTokens({{u"%ss", u"3,3"}});
}

// Each case sets sp.now before substituting. At 12:30, $h gives "0" with PM, so the 12-hour clock
// runs 0 to 11. On 2019-05-01, %J and the ＥＥ form write 元, while 2019-04-30 is still 平成31.
TEST_F(SpecialText, ClockDependentTokens) {
    struct Case {
        QDateTime now;
        const char16_t* token;
        const char16_t* expected;
    };
    const Case cases[] = {
        {At(2005, 11, 23, 12, 30, 45), u"$y", u"5"},
        {At(2005, 11, 23, 12, 30, 45), u"&y", u" 5"},
        {At(2005, 11, 23, 12, 30, 45), u"%y", u"05"},
        {At(2005, 11, 23, 12, 30, 45), u"$h", u"0"},
        {At(2005, 11, 23, 12, 30, 45), u"%h", u"00"},
        {At(2005, 11, 23, 12, 30, 45), u"$n", u"PM"},
        {At(2005, 11, 23, 12, 30, 45), u"$N", u"後"},
        {At(2005, 11, 23, 12, 30, 45), u"$H", u"12"},
        {At(2005, 11, 23, 12, 30, 45), u"$J", u"平成17年11月23日"},
        {At(2024, 1, 5, 13, 5, 0), u"$h", u"1"},
        {At(2024, 1, 5, 0, 0, 0), u"$h", u"0"},
        {At(2024, 1, 5, 0, 0, 0), u"$N", u"前"},
        {At(2019, 5, 1, 0, 0, 0), u"%J", u"令和元年 5月 1日"},
        {At(2019, 5, 1, 0, 0, 0), u"$GＧＥＥ", u"令和元年"},
        {At(2019, 5, 1, 0, 0, 0), u"%E", u"元"},
        {At(2019, 5, 1, 0, 0, 0), u"$Y", u"1 "},  // the year tokens do not write 元
        {At(2019, 4, 30, 0, 0, 0), u"$GＧ", u"平成"},
        {At(2019, 4, 30, 0, 0, 0), u"$Y", u"31"},
        {At(1868, 1, 1, 0, 0, 0), u"$J", u"年 1月 1日"},  // before the eras: no name, no year
    };
    for (const Case& c : cases) {
        sp.now = c.now;
        const QString token = QString::fromUtf16(c.token);
        const SpecialTextResult r = SubstSpecialText(sp, token, 4.0, 1.0);
        EXPECT_TRUE(r.special) << token.toStdString();
        EXPECT_EQ(r.text, QString::fromUtf16(c.expected))
            << token.toStdString() << " at " << c.now.toString().toStdString();
    }
    // A moment nobody set leaves the fields empty: the tokens never read the clock themselves.
    sp.now = QDateTime();
    EXPECT_EQ(SubstSpecialText(sp, QStringLiteral("$S"), 4, 1).text, QString());
    // The literal 年, 月 and 日 stay even though the numbers and era name are empty.
    EXPECT_EQ(SubstSpecialText(sp, QStringLiteral("%J"), 4, 1).text, QStringLiteral("年月日"));
}

// With the English locale, the weekday keeps the locale's own "Fri", and the date takes that
// locale's "/" separator in place of the "-" set up in TestLocale.
TEST_F(SpecialText, WeekdayNamesOfOtherLocales) {
    sp.locale = platform::LocaleSettingsOf(QLocale(QLocale::English));
    const SpecialTextResult wa = SubstSpecialText(sp, QStringLiteral("$wa"), 4, 1);
    EXPECT_EQ(wa.text, QStringLiteral("Fri"));  // not a Japanese name: unchanged
    EXPECT_EQ(SubstSpecialText(sp, QStringLiteral("$j"), 4, 1).text, QStringLiteral("2024/ 1/ 5"));
}

// &fs with a number n picks the nth space-separated word of the base name, and any n past the last
// word gives the last word. Numbers from 10 through 99999 give the whole name. 0, no digits, a
// non-digit or 100000 leave the text as written.
TEST_F(SpecialText, WordsAndHexLengthsOfTheFileName) {
    sp.fileName = QStringLiteral("C:\\x\\one two three.jww");
    ExpectTokens({
        {u"&fs1", u"one"},
        {u"&fs2", u"two"},
        {u"&fs9", u"three"},
        {u"&fs10", u"one two three"},
        {u"&fs99999", u"one two three"},
        {u"&fs0", u"&fs0"},  // drawn unchanged, but still without control codes
        {u"&fs", u"&fs"},
        {u"&fs100000", u"&fs100000"},
        {u"&fsx", u"&fsx"},
    });
    // The character after %f is read as a hex digit, so a gives 10 characters and f gives 15.
    // Upper-case A is not accepted (see TextsThatAreNoTokens).
    sp.fileName = QStringLiteral("C:\\x\\abcdefghijklmnopq.jww");
    ExpectTokens({{u"%fa", u"abcdefghij"}, {u"%ff", u"abcdefghijklmno"}, {u"%f9", u"abcdefghi"}});
    // An empty file name empties every file-name token instead of leaving it as written.
    sp.fileName.clear();
    ExpectTokens({{u"$F", u""}, {u"$F1", u""}, {u"$f", u""}, {u"%f", u""}, {u"%f3", u""}});
}

// Each text comes back untouched, unflagged and with the spacing unchanged. $j with seven trailing
// characters is too long, whereas six still counts as a token in the stretch test.
TEST_F(SpecialText, TextsThatAreNoTokens) {
    const QString same[] = {
        QStringLiteral("$X"),
        QStringLiteral("%fA"),
        QStringLiteral("$gＧ"),
        QStringLiteral("$GG"),
        QStringLiteral("$F0"),
        QStringLiteral("_F1"),
        QStringLiteral("j"),
        QStringLiteral("plain"),
        QStringLiteral("$j1234567"),
        QStringLiteral("$"),
        QString(),
    };
    for (const QString& t : same) {
        const SpecialTextResult r = SubstSpecialText(sp, t, 4, 1);
        EXPECT_FALSE(r.special) << t.toStdString();
        EXPECT_EQ(r.text, t);
        EXPECT_EQ(r.d, 1.0);
    }
    // Text starting with "%%" is flagged special yet returned as it is.
    const SpecialTextResult pct = SubstSpecialText(sp, QStringLiteral("%%^!bold"), 4, 1);
    EXPECT_TRUE(pct.special);
    EXPECT_EQ(pct.text, QStringLiteral("%%^!bold"));
}

// Only one digit from 1 to 9 after j stretches the date. Any other suffix of up to six characters
// is dropped and leaves the spacing at d.
TEST_F(SpecialText, ExtensionDigitStretchesTheDate) {
    const double w = 4.0;
    const double d = 1.0;
    const QString date = QStringLiteral("2024- 1/ 5");  // ten half-width characters
    // A stretched date spans from its first character's start to its last character's end
    // the length of the plain date (with its trailing spacing) plus e half-width cells.
    auto stretched = [&](int e) {
        // For e = 3 with w = 4 and d = 1, this adds 3 × 2.5 = 7.5 to the plain run length.
        const double span = TextRunLength(date, w, d) + e * (w + d) / 2;
        // Removes the ten half-width glyphs (10 × 2 = 20) and spreads the rest over nine gaps of
        // half a spacing each, hence the factor 2/9.
        return (span - 10 * w / 2) * 2 / 9;  // nine gaps of d/2 between ten characters
    };
    struct Case {
        QString text;
        QString expected;
        double d;
    };
    const Case cases[] = {
        {QStringLiteral("$j3"), date, stretched(3)},
        {QStringLiteral("%j9"), date, stretched(9)},
        {QStringLiteral("$jabc"), date, d},  // cut although not a digit
        {QStringLiteral("$j0"), date, d},
        {QStringLiteral("$j10"), date, d},
        {QStringLiteral("$j123456"), date, d},
        {QStringLiteral("_j2"), QStringLiteral("2008- 3/ 4"), stretched(2)},
    };
    for (const Case& c : cases) {
        const SpecialTextResult r = SubstSpecialText(sp, c.text, w, d);
        EXPECT_TRUE(r.special) << c.text.toStdString();
        EXPECT_EQ(r.text, c.expected) << c.text.toStdString();
        EXPECT_NEAR(r.d, c.d, 1e-12) << c.text.toStdString();
    }
    // The era form holds full-width characters: the spacing spreads over its gap units.
    const SpecialTextResult era = SubstSpecialText(sp, QStringLiteral("$J1"), w, d);
    EXPECT_EQ(era.text, QStringLiteral("令和6年 1月 5日"));
    const int gaps = GapUnits(era.text);
    EXPECT_NEAR(era.d, 2 * (TextRunLength(era.text, 0, d) + (w + d) / 2) / gaps, 1e-12);
}

// FileDateOf drops odd seconds and milliseconds, so 13:05:09.700 becomes 13:05:08. When the file
// exists, the fallback moment passed in is ignored.
TEST_F(SpecialText, FileDateHasTwoSecondResolution) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("plan.jww"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.flush();  // a later flush would stamp the file again
    const QDateTime stamp(QDate(2023, 6, 7), QTime(13, 5, 9, 700));
    ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(FileDateOf(path, QDateTime(QDate(2030, 1, 1), QTime(0, 0))),
              QDateTime(QDate(2023, 6, 7), QTime(13, 5, 8)));

    EXPECT_EQ(FileDateOf(path, QDateTime()), QDateTime(QDate(2023, 6, 7), QTime(13, 5, 8)));

    // No file: the moment of drawing, reduced the same way.
    const QDateTime now(QDate(2024, 2, 3), QTime(10, 0, 1, 500));
    // An empty path or a missing file falls back to the given moment with the same rounding, so
    // 10:00:01.500 becomes 10:00:00.
    EXPECT_EQ(FileDateOf(QString(), now), QDateTime(QDate(2024, 2, 3), QTime(10, 0, 0)));
    EXPECT_EQ(FileDateOf(dir.filePath(QStringLiteral("missing.jww")), now),
              QDateTime(QDate(2024, 2, 3), QTime(10, 0, 0)));
}

}  // namespace
