// Japanese text helpers: widths in half-width units, surrogate pairs, path and word splitting,
// file names and eras.
#include <gtest/gtest.h>

#include <array>

#include "util/JapaneseText.h"

namespace {

// Lone high and low surrogate units, so the tables can build both unpaired units and a valid pair
// from them.
const QString kHigh = QString(QChar(0xD842));
const QString kLow = QString(QChar(0xDFB7));
const QString kPair = kHigh + kLow;  // U+20BB7, a kanji outside the BMP

// One expected row for the three width functions. In every row the run length is 2.5 per display
// unit, so at width 4 and spacing 1 the gap count never changes it.
struct WidthCase {
    QString text;
    int display;
    int gaps;
    double run;  // TextRunLength with width 4, spacing 1
};

TEST(JapaneseWidth, DisplayWidthGapUnitsAndRunLength) {
    const WidthCase cases[] = {
        {QString(), 0, 0, 0.0},
        {QStringLiteral("A"), 1, 0, 2.5},
        {QStringLiteral("漢"), 2, 0, 5.0},
        {QStringLiteral("ABC"), 3, 2, 7.5},
        {QStringLiteral("漢字"), 4, 2, 10.0},
        {QStringLiteral("AB漢"), 4, 2, 10.0},  // 2.5 + 2.5 + 5
        {QStringLiteral("A漢"), 3, 1, 7.5},
        {QStringLiteral("ｱｲ"), 2, 1, 5.0},     // half-width katakana
        {QStringLiteral("A\tB"), 4, 1, 10.0},  // TAB: 2 units, no gap
        {QStringLiteral("\t\t"), 4, 0, 10.0},
        {kPair, 2, 2, 5.0},  // a final pair begins before the last unit
        {QStringLiteral("A") + kPair, 3, 3, 7.5},
        {kPair + QStringLiteral("A"), 3, 2, 7.5},
        {kHigh, 2, 0, 5.0},  // lone surrogates are full-width characters
        {kLow + kHigh, 4, 2, 10.0},
    };
    for (const WidthCase& c : cases) {
        // The trace labels each failing expectation with the text of its row.
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(DisplayWidth(c.text), c.display);
        EXPECT_EQ(GapUnits(c.text), c.gaps);
        EXPECT_DOUBLE_EQ(TextRunLength(c.text, 4.0, 1.0), c.run);
    }
}

// From the table, SurrogateAt gives -1 for an index outside the string, 0 for a unit that is not
// part of a pair, 1 for the high half of a pair, and 2 for its low half. In H H L, the first H is
// unpaired (0), while the second H and the L pair up (1, 2).
TEST(JapaneseWidth, SurrogateAt) {
    struct Case {
        QString text;
        int index;
        int expected;
    };
    const Case cases[] = {
        {kHigh, 0, 0},
        {kHigh, 1, -1},
        {kHigh, -1, -1},
        {kPair, 0, 1},
        {kPair, 1, 2},
        {kLow, 0, 0},
        {QStringLiteral("A") + kPair, 2, 2},
        {kHigh + kPair, 0, 0},  // H H L: the pair is the second and third unit
        {kHigh + kPair, 1, 1},
        {kHigh + kPair, 2, 2},
        {kPair + kLow, 2, 0},
        {QString(), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(SurrogateAt(c.text, c.index), c.expected);
    }
}

TEST(JapanesePath, SplitPath) {
    struct Case {
        QString path;
        int last;
        std::vector<QString> parts;  // slots 0..last
    };
    const Case cases[] = {
        {QStringLiteral("C:\\work\\plan\\A-01.jww"),
         3,
         {QStringLiteral("C:"), QStringLiteral("work"), QStringLiteral("plan"),
          QStringLiteral("A-01.jww")}},
        {QStringLiteral("a\\\\b"), 1, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a//b"), 1, {QStringLiteral("a"), QStringLiteral("b")}},
        {QStringLiteral("a\\b\\"), 2, {QStringLiteral("a"), QStringLiteral("b"), QString()}},
        {QStringLiteral("\\\\server\\share"),
         2,
         {QString(), QStringLiteral("server"), QStringLiteral("share")}},
        {QStringLiteral("a\\/b"), 2, {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QString(), 0, {QString()}},
    };
    // The 81 slots (indices 0..80) fix the deepest split at slot 80.
    std::array<QString, 81> parts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Slots are first filled with a marker, so the check below proves SplitPath empties every
        // slot after the last one it filled.
        parts.fill(QStringLiteral("stale"));
        ASSERT_EQ(SplitPath(c.path, parts), c.last);
        for (size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(parts[i], i < c.parts.size() ? c.parts[i] : QString()) << i;
    }
}

// A path of 101 parts stops at slot 80. Slots 0..79 hold d0..d79, and the final part "end" lands
// in slot 80, so d80..d99 are dropped.
TEST(JapanesePath, SplitPathStopsAtTheLastSlot) {
    QString path;
    for (int i = 0; i < 100; ++i) path += QStringLiteral("d%1\\").arg(i);
    path += QStringLiteral("end");
    std::array<QString, 81> parts;
    EXPECT_EQ(SplitPath(path, parts), 80);
    EXPECT_EQ(parts[79], QStringLiteral("d79"));
    EXPECT_EQ(parts[80], QStringLiteral("end"));
}

// NthWord counts words from 1. An n past the last word, or of zero or below, gives the last word.
// Repeated or trailing spaces yield empty words, so "A  B" has an empty second word.
TEST(JapanesePath, NthWordAndFileNameOf) {
    struct Word {
        QString text;
        int n;
        QString expected;
    };
    const Word words[] = {
        {QStringLiteral("A B C"), 1, QStringLiteral("A")},
        {QStringLiteral("A B C"), 2, QStringLiteral("B")},
        {QStringLiteral("A B C"), 3, QStringLiteral("C")},
        {QStringLiteral("A B C"), 7, QStringLiteral("C")},
        {QStringLiteral("A B C"), 0, QStringLiteral("C")},
        {QStringLiteral("A B C"), -3, QStringLiteral("C")},
        {QStringLiteral("A  B"), 2, QString()},
        {QStringLiteral("A B "), 5, QString()},
        {QStringLiteral("図面　名"), 1, QStringLiteral("図面　名")},  // only U+0020 splits
        {QString(), 1, QString()},
    };
    for (const Word& w : words) EXPECT_EQ(NthWord(w.text, w.n), w.expected) << w.n;

    struct Name {
        QString path;
        QString expected;
    };
    // FileNameOf keeps what follows the last \, / or drive colon. It gives an empty name when the
    // path ends in a separator, is only blanks, or holds | < or >.
    const Name names[] = {
        {QStringLiteral("C:\\work\\plan\\A-01.jww"), QStringLiteral("A-01.jww")},
        {QStringLiteral("/home/u/plan.jww"), QStringLiteral("plan.jww")},
        {QStringLiteral("C:plan.jww"), QStringLiteral("plan.jww")},
        {QStringLiteral("C:\\work\\"), QString()},
        {QStringLiteral("plan.jww"), QStringLiteral("plan.jww")},
        {QStringLiteral(" \t　"), QString()},
        {QStringLiteral("C:\\a|b.jww"), QString()},  // not a path
        {QStringLiteral("C:\\a<b>.jww"), QString()},
    };
    for (const Name& n : names) EXPECT_EQ(FileNameOf(n.path), n.expected) << n.path.toStdString();
}

// Each pair of dates straddles an era change: the last day of one era and the first day of the
// next, which is year 1. Dates before 1868-10-23, and an invalid date, give no era.
TEST(JapaneseEra, EraBoundaries) {
    struct Case {
        QDate date;
        QString name;
        QString year;
    };
    const Case cases[] = {
        {QDate(2019, 4, 30), QStringLiteral("平成"), QStringLiteral("31")},
        {QDate(2019, 5, 1), QStringLiteral("令和"), QStringLiteral("1")},
        {QDate(2020, 1, 1), QStringLiteral("令和"), QStringLiteral("2")},
        {QDate(2024, 12, 31), QStringLiteral("令和"), QStringLiteral("6")},
        {QDate(1989, 1, 7), QStringLiteral("昭和"), QStringLiteral("64")},
        {QDate(1989, 1, 8), QStringLiteral("平成"), QStringLiteral("1")},
        {QDate(1926, 12, 24), QStringLiteral("大正"), QStringLiteral("15")},
        {QDate(1926, 12, 25), QStringLiteral("昭和"), QStringLiteral("1")},
        {QDate(1912, 7, 29), QStringLiteral("明治"), QStringLiteral("45")},
        {QDate(1912, 7, 30), QStringLiteral("大正"), QStringLiteral("1")},
        {QDate(1868, 10, 23), QStringLiteral("明治"), QStringLiteral("1")},
        {QDate(1868, 10, 22), QString(), QString()},
        {QDate(), QString(), QString()},
    };
    for (const Case& c : cases) {
        // Both outputs start non-empty, so the empty expectations show that EraOf clears them
        // rather than leaving them untouched.
        QString name = QStringLiteral("x");
        QString year = QStringLiteral("x");
        EraOf(c.date, name, year);
        EXPECT_EQ(name, c.name) << c.date.toString().toStdString();
        EXPECT_EQ(year, c.year) << c.date.toString().toStdString();
    }
}

}  // namespace
