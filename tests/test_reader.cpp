// The drawing model's defaults and growth, and the exchange-file reader: tokenising, header,
// attribute, block, reference-point and entity commands, solid reductions, encodings and bad
// input.
#include <random>

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "model/Drawing.h"
#include "tests/TestSupport.h"

namespace {

// Feeds the lines to ParseLine one at a time, in order. State such as the current layer group,
// open blocks and pending dimensions carries over from one line to the next, so the order of the
// list matters.
void Read(Drawing& jg, std::initializer_list<const char16_t*> lines) {
    for (const char16_t* l : lines) jg.ParseLine(QString::fromUtf16(l));
}

// ---- Model ----

TEST(Model, DefaultsOfAFreshModel) {
    // A fresh Drawing keeps two attribute sets. Current takes the first command of each kind that
    // is read, and Running follows the latest one. The checks below pin the values both start
    // from.
    Drawing jg;
    EXPECT_EQ(jg.Entities().order.Count(), 0);
    EXPECT_EQ(jg.Entities().lines.Count() + jg.Entities().circles.Count() +
                  jg.Entities().texts.Count() + jg.Entities().quadSolids.Count(),
              0);
    EXPECT_EQ(jg.Current().layerGroup, 0);
    EXPECT_EQ(jg.Current().layer, 0);
    EXPECT_EQ(jg.Current().colour, 1);
    EXPECT_EQ(jg.Current().lineType, 1);
    EXPECT_EQ(jg.Current().textSize, 1);
    EXPECT_EQ(jg.Header().paperWidth, 1189.0);
    EXPECT_EQ(jg.Header().paperHeight, 841.0);
    for (double s : jg.Header().layerGroupScale) EXPECT_EQ(s, 1.0);
    // Size kinds are checked from 1 to 10, matching the hcw/hch/hcd/hcc commands, which each carry
    // ten numbers; index 0 is not checked here.
    for (int j = 1; j <= 10; ++j) {
        EXPECT_EQ(jg.Header().textSizeKinds[j].width, 3.0);
        EXPECT_EQ(jg.Header().textSizeKinds[j].colour, 2);
    }
    // 256 layer states are 16 groups of 16 layers, indexed group * 16 + layer; for example, group
    // 1 layer 3 is index 19 in the tests below.
    EXPECT_EQ(jg.Header().layerStates.size(), 256u);
    EXPECT_EQ(jg.Header().layerGroupNames.size(), 16u);
    // 100 slots are allocated, but the hp tests below accept only indices 1 to 99, so slot 0 goes
    // unused by the reader.
    EXPECT_EQ(jg.Header().referencePoints.size(), 100u);
    EXPECT_EQ(jg.Running().font, QString::fromUtf16(u"<ＭＳ ゴシック>"));
    // Both flags start set before any lg or lc command has been read.
    EXPECT_TRUE(jg.Running().layerGroupDue && jg.Running().solidColourDue);
    EXPECT_EQ(jg.PendingDimensionLine().att.colour, 1);
    EXPECT_EQ(jg.PendingDimensionLine().x2, 1.0);
    EXPECT_EQ(jg.Header().penRgb[1], 0);
}

// Each path fails or yields nothing in a different way: a file that does not exist, a file with no
// bytes, a directory, and an empty name. In every case the model must keep its defaults and the
// UTF-8 flag must stay clear.
TEST(Model, MissingAndEmptyFilesLeaveTheDefaults) {
    QTemporaryDir dir;
    const QString empty = dir.filePath("JWC_TEMP.TXT");
    WriteAll(empty, QByteArray());
    for (const QString& fn : {dir.filePath("missing.txt"), empty, dir.path(), QString()}) {
        Drawing jg;
        jg.LoadExchangeFile(fn);
        EXPECT_EQ(jg.Entities().order.Count(), 0);
        EXPECT_FALSE(jg.Header().utf8);
        EXPECT_EQ(jg.Current().colour, 1);
        EXPECT_EQ(jg.Header().paperWidth, 1189.0);
    }
}

// Each "0 0 i 1" line has four tokens and becomes a line entity. Storage grows 1000 slots at a
// time, so 1000 lines fill exactly one block, and the 1001st line moves both the line array and
// the order array to 2000.
TEST(Model, ArraysGrowInBlocksOfAThousand) {
    Drawing jg;
    for (int i = 0; i < 1000; ++i) jg.ParseLine(QStringLiteral("0 0 %1 1").arg(i));
    EXPECT_EQ(jg.Entities().lines.Allocated(), 1000u);
    EXPECT_EQ(jg.Entities().order.Allocated(), 1000u);
    jg.ParseLine(QStringLiteral("1 1 2 2"));
    EXPECT_EQ(jg.Entities().lines.Count(), 1001);
    EXPECT_EQ(jg.Entities().lines.Allocated(), 2000u);
    EXPECT_EQ(jg.Entities().order.Allocated(), 2000u);
    EXPECT_EQ(jg.Entities().order[1000].kind, kKindLine);
    EXPECT_EQ(jg.Entities().order[1000].index, 1000);

    // Taking back the newest entity and adding another reuses the same slots.
    ASSERT_TRUE(jg.MarkAddedSince(jg.Entities().order.Count() - 1));
    // MarkAddedSince(count - 1) marks only the newest entity. Taking it back and then parsing a
    // new line must refill slot 1000 of both arrays without growing either one.
    ASSERT_TRUE(jg.TakeBackAddition());
    jg.ParseLine(QStringLiteral("5 5 6 6"));
    EXPECT_EQ(jg.Entities().order.Count(), 1001);
    EXPECT_EQ(jg.Entities().lines.Allocated(), 2000u);
    EXPECT_EQ(jg.Entities().lines[1000].x1, 5.0);
    EXPECT_EQ(jg.Entities().order[1000].index, 1000);
}

// ---- Tokens ----

TEST(Reader, TokensSplitAtBlanksAndTabsUntilQuoteOrEquals) {
    // Blanks and tabs, singly or in runs, separate tokens. A double quote or an equals sign ends
    // the splitting, and everything after it is kept as one token, with inner blanks, quotes and
    // equals signs included. A "$" after "cn" marks the rest of the line as a font name.
    Drawing jg;
    Read(jg, {u"  0\t0   10\t 20", u"ch 1 2 1 0 \"two  blanks \"quote\" = x",
              u"file=C:\\My Drawings\\a b.jww", u"cn\"$ＭＳ Ｐ明朝 Bold"});
    ASSERT_EQ(jg.Entities().lines.Count(), 1);
    EXPECT_EQ(jg.Entities().lines[0].x2, 10.0);
    EXPECT_EQ(jg.Entities().lines[0].y2, 20.0);
    ASSERT_EQ(jg.Entities().texts.Count(), 1);
    EXPECT_EQ(jg.Entities().texts[0].content, QString::fromUtf16(u"two  blanks \"quote\" = x"));
    EXPECT_EQ(jg.Header().drawingFile, QString::fromUtf16(u"C:\\My Drawings\\a b.jww"));
    EXPECT_EQ(jg.Running().font, QString::fromUtf16(u"ＭＳ Ｐ明朝 Bold"));
    // Because this is the first font command read, it sets Current as well as Running.
    EXPECT_EQ(jg.Current().font, jg.Running().font);
}

// Control characters are removed before tokenising. The two joined literals give "1", then \x01,
// then "0 0 5 5", which reads as "10 0 5 5", so x1 is 10. Inside quoted text the tab is dropped
// but 0x7F is kept. Lines that end up empty or blank add nothing.
TEST(Reader, ControlCharactersAreDroppedAndEmptyLinesIgnored) {
    Drawing jg;
    Read(jg, {u"", u"   ", u"\x01\x02",
              u"1\x01"
              u"0 0 5 5",
              u"ch 0 0 1 0 \"a\tb\x7f"});
    ASSERT_EQ(jg.Entities().lines.Count(), 1);
    EXPECT_EQ(jg.Entities().lines[0].x1, 10.0);
    ASSERT_EQ(jg.Entities().texts.Count(), 1);
    EXPECT_EQ(jg.Entities().texts[0].content, QString::fromUtf16(u"ab\x7f"));
    EXPECT_EQ(jg.Entities().order.Count(), 2);
}

// A trailing blank adds an empty fourth token, so "1 2 3 " has four tokens and becomes a line. "pt
// 1 2 " also has four tokens, and any four-token line is read as a line, with the non-number "pt"
// read as 0.
TEST(Reader, TrailingBlankCountsAnEmptyLastToken) {
    Drawing jg;
    Read(jg, {u"1 2 3 ", u"pt 1 2 "});  // n = 4: a line; n = 4 with "pt": also a line
    EXPECT_EQ(jg.Entities().lines.Count(), 2);
    EXPECT_EQ(jg.Entities().points.Count(), 0);
    EXPECT_EQ(jg.Entities().lines[1].x1, 0.0);  // "pt" reads as 0
}

// Only the first 400 tokens are kept: "hrgb" plus the values 1 to 399, so pen 356 still gets 356.
// The group name is rebuilt from its kept tokens: "A" plus 399 copies of " w" gives 1 + 399 * 2 =
// 799 characters.
TEST(Reader, OverlongLinesKeepTheFirstFourHundredTokens) {
    Drawing jg;
    QString line = QStringLiteral("hrgb");
    for (int i = 1; i <= 450; ++i) line += QStringLiteral(" %1").arg(i);
    jg.ParseLine(line);
    EXPECT_EQ(jg.Header().penRgb[1], 1);
    EXPECT_EQ(jg.Header().penRgb[356], 356);
    QString lgn = QStringLiteral("lgnA");
    for (int i = 1; i <= 450; ++i) lgn += QStringLiteral(" w");
    jg.ParseLine(lgn);
    EXPECT_EQ(jg.Header().layerGroupNames[0].size(), 1 + 399 * 2);
}

// ---- Header commands ----

TEST(Reader, HeaderCommands) {
    // The final "hs" line has three values where sixteen are needed, so it is ignored, and scale 0
    // keeps the 1.0 from the earlier full "hs" line.
    Drawing jg;
    Read(jg, {u"hk 0.5", u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", u"hzs 420 297",
              u"hcw 1 2 3 4 5 6 7 8 9 10", u"hch 11 12 13 14 15 16 17 18 19 20",
              u"hcd 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9 1", u"hcc 1 2 3 4 5 6 7 8 9 10",
              u"hn -1 -2 3 4", u"hrgb 255 65280 3 4 5 6 7 8", u"bz",
              u"hs 9 9 9"});  // too few tokens: ignored
    EXPECT_EQ(jg.Header().axisAngle, 0.5);
    EXPECT_EQ(jg.Header().layerGroupScale[0], 1.0);
    EXPECT_EQ(jg.Header().layerGroupScale[15], 16.0);
    EXPECT_EQ(jg.Header().paperWidth, 420.0);
    EXPECT_EQ(jg.Header().paperHeight, 297.0);
    EXPECT_EQ(jg.Header().textSizeKinds[1].width, 1.0);
    EXPECT_EQ(jg.Header().textSizeKinds[10].height, 20.0);
    // The exact comparison works because both sides are the double nearest to 0.3, one parsed from
    // text and one from the literal.
    EXPECT_EQ(jg.Header().textSizeKinds[3].spacing, 0.3);
    EXPECT_EQ(jg.Header().textSizeKinds[7].colour, 7);
    EXPECT_EQ(jg.Header().areaX1, -1.0);
    EXPECT_EQ(jg.Header().areaY2, 4.0);
    EXPECT_EQ(jg.Header().penRgb[1], 255);
    EXPECT_EQ(jg.Header().penRgb[2], 65280);
    EXPECT_EQ(jg.Header().penRgb[8], 8);
    // hrgb set only pens 1 to 8, so pen 9 keeps its default of 0.
    EXPECT_EQ(jg.Header().penRgb[9], 0);
    EXPECT_TRUE(jg.Header().paperCoordinates);
}

// A name command applies to the group or layer selected at that moment. An "lyn" with no name
// still replaces the earlier one with an empty string, and the trailing blank of "lgnX " is kept
// in the name.
TEST(Reader, LayerNamesFollowTheCurrentGroupAndLayer) {
    Drawing jg;
    Read(jg, {u"lg2", u"lgn平面 図 A", u"ly5", u"lyn壁", u"lyn", u"lg3", u"lgnX "});
    EXPECT_EQ(jg.Header().layerGroupNames[2], QString::fromUtf16(u"平面 図 A"));
    // Layer names use the same group * 16 + layer index as layer states; group 2 layer 5 is index
    // 37.
    EXPECT_EQ(jg.Header().layerNames[2 * 16 + 5], QString());  // the later empty "lyn" replaced it
    EXPECT_EQ(jg.Header().layerGroupNames[3], QStringLiteral("X "));
}

// ---- Attribute commands ----

struct GroupCase {
    const char16_t* line;
    int expected;
};

// Only the first character after "lg" is read, as one hexadecimal digit in either case. So "lg12"
// selects group 1, and a non-hex character or no character selects group 0.
TEST(Reader, LayerGroupAndLayerDigitsAreHexadecimal) {
    const GroupCase cases[] = {{u"lg0", 0}, {u"lg9", 9}, {u"lgA", 10}, {u"lgf", 15},
                               {u"lgZ", 0}, {u"lg", 0},  {u"lg12", 1}, {u"lg-", 0}};
    for (const GroupCase& c : cases) {
        Drawing jg;
        jg.ParseLine(QString::fromUtf16(c.line));
        // This is the first lg command of a fresh model, so Running and Current must agree.
        EXPECT_EQ(jg.Running().layerGroup, c.expected) << QString::fromUtf16(c.line).toStdString();
        EXPECT_EQ(jg.Current().layerGroup, c.expected);
    }
}

// The first command of each kind sets Current, and later ones change only Running. A second number
// on lg or ly sets the state of that group or layer. With group 1 selected, "ly3 2" writes
// layerStates[1 * 16 + 3], which is index 19.
TEST(Reader, LayerStatesAndTheFirstCommandOfEachKind) {
    Drawing jg;
    Read(jg, {u"lg1 3", u"ly3 2", u"lc5", u"lt2", u"lw40", u"cn3", u"lg4", u"ly6", u"lc7", u"lt9",
              u"lw10", u"cn0 2.5 3.5 0.5 6", u"cn$Arial", u"cn$Mincho"});
    EXPECT_EQ(jg.Header().layerGroupStates[1], 3);
    EXPECT_EQ(jg.Header().layerStates[19], 2);
    EXPECT_EQ(jg.Current().layerGroup, 1);
    EXPECT_EQ(jg.Current().layer, 3);
    EXPECT_EQ(jg.Current().colour, 5);
    EXPECT_EQ(jg.Current().lineType, 2);
    EXPECT_EQ(jg.Current().width, 40);
    EXPECT_EQ(jg.Current().textSize, 3);
    // The first "cn" named size kind 3 rather than free size, so Current's free-size fields were
    // not taken from the later "cn0 …" line.
    EXPECT_EQ(jg.Current().textWidth, 2.0);  // the first "cn" was not free size
    // The first "cn$" sets Current's font, and the later "cn$Mincho" reaches only Running.
    EXPECT_EQ(jg.Current().font, "Arial");
    EXPECT_EQ(jg.Running().layerGroup, 4);
    EXPECT_EQ(jg.Running().layer, 6);
    EXPECT_EQ(jg.Running().colour, 7);
    EXPECT_EQ(jg.Running().lineType, 9);
    EXPECT_EQ(jg.Running().width, 10);
    EXPECT_TRUE(jg.Header().widthsGiven);
    EXPECT_EQ(jg.Running().textSize, 0);
    EXPECT_EQ(jg.Running().textWidth, 2.5);
    EXPECT_EQ(jg.Running().textHeight, 3.5);
    EXPECT_EQ(jg.Running().textSpacing, 0.5);
    EXPECT_EQ(jg.Running().textColour, 6);
    EXPECT_EQ(jg.Running().font, "Mincho");
}

// When the first "cn" is free size (kind 0), its four numbers are width, height, spacing and
// colour, and they go into Current.
TEST(Reader, FirstFreeTextSizeSetsTheCurrentOne) {
    Drawing jg;
    Read(jg, {u"cn0 4 5 1 3"});
    EXPECT_EQ(jg.Current().textSize, 0);
    EXPECT_EQ(jg.Current().textWidth, 4.0);
    EXPECT_EQ(jg.Current().textHeight, 5.0);
    EXPECT_EQ(jg.Current().textSpacing, 1.0);
    EXPECT_EQ(jg.Current().textColour, 3);
}

// A second number on "lc10" is the solid's RGB value. A two-point "sl" and a three-point "sl" both
// carry that RGB and colour 10.
TEST(Reader, SolidColourComesWithColourTen) {
    Drawing jg;
    Read(jg, {u"lc10 16711680", u"sl 0 0 1 1", u"sl 0 0 1 0 1 1"});
    EXPECT_EQ(jg.Running().colour, 10);
    ASSERT_EQ(jg.Entities().twoPointSolids.Count(), 1);
    EXPECT_EQ(jg.Entities().twoPointSolids[0].rgb, 16711680);
    EXPECT_EQ(jg.Entities().twoPointSolids[0].att.colour, 10);
    ASSERT_EQ(jg.Entities().triangleSolids.Count(), 1);
    EXPECT_EQ(jg.Entities().triangleSolids[0].rgb, 16711680);
}

// Anchor codes 0 to 8 are accepted, and 9, a missing digit or a negative value give 0. Each "z<n>"
// ORs in bit n - 1, so z1, z3 and z5 give 1 + 4 + 16 = 21, and repeating z3 adds nothing.
TEST(Reader, AnchorCodesAttributeBitsAndPointColour) {
    const GroupCase anchors[] = {{u"cc4", 4}, {u"cc8", 8}, {u"cc9", 0}, {u"cc", 0}, {u"cc-1", 0}};
    for (const GroupCase& c : anchors) {
        Drawing jg;
        jg.ParseLine(QString::fromUtf16(c.line));
        EXPECT_EQ(jg.Running().textAnchor, c.expected);
    }
    Drawing jg;
    Read(jg, {u"z1", u"z3", u"z3", u"z5", u"pn7"});
    EXPECT_EQ(jg.Running().bits, 1 + 4 + 16);
    EXPECT_EQ(jg.Running().pointColour, 7);
    Read(jg, {u"pt 1 2", u"3 4 5 6"});
    EXPECT_EQ(jg.Entities().points[0].att.bits, 21);
    EXPECT_EQ(jg.Entities().points[0].att.colour, 7);
    // The point took the bits and closed them, so the line read after it has bits 0.
    EXPECT_EQ(jg.Entities().lines[0].att.bits, 0);  // closing the point cleared the bits
}

// ---- Blocks ----

TEST(Reader, PolylineBlocksShareANumber) {
    // "pl" opens a polyline block, and its four-number lines share one number. "#" closes the
    // block, the next "pl" takes number 2, and an attribute command such as "lc3" also closes it,
    // so the line after it is numbered 0.
    Drawing jg;
    Read(jg, {u"pl", u"0 0 1 0", u"1 0 1 1", u"1 1 0 1", u"#", u"0 1 0 0", u"pl", u"0 0 2 2",
              u"lc3", u"2 2 3 3"});
    ASSERT_EQ(jg.Entities().lines.Count(), 6);
    EXPECT_EQ(jg.Entities().lines[0].polyline, 1);
    EXPECT_EQ(jg.Entities().lines[1].polyline, 1);
    EXPECT_EQ(jg.Entities().lines[2].polyline, 1);
    EXPECT_EQ(jg.Entities().lines[3].polyline, 0);
    EXPECT_EQ(jg.Entities().lines[4].polyline, 2);
    EXPECT_EQ(jg.Entities().lines[5].polyline, 0);  // an attribute command ends the block
}

// Inside a "msg" block, four-number lines are not added as lines. Each one replaces the pending
// dimension line together with the attributes in force at that time (colour 4, line type 2). The
// text that follows closes the block as one dimension entity, carrying the later colour 6.
TEST(Reader, DimensionBlockMakesOneDimension) {
    Drawing jg;
    Read(jg, {u"lc4", u"lt2", u"msg", u"0 0 9 9", u"0 0 30 0", u"lc6", u"cs 0 5 1 0 \"30"});
    EXPECT_EQ(jg.Entities().lines.Count(), 0);
    EXPECT_EQ(jg.Entities().texts.Count(), 0);
    ASSERT_EQ(jg.Entities().dimensions.Count(), 1);
    const DimensionEntity& d = jg.Entities().dimensions[0];
    EXPECT_EQ(d.line.x2, 30.0);  // the later four-number line replaced the pending one
    EXPECT_EQ(d.line.att.colour, 4);
    EXPECT_EQ(d.line.att.lineType, 2);
    EXPECT_EQ(d.att.colour, 6);
    EXPECT_EQ(d.text.kind, 2);
    EXPECT_EQ(d.text.content, "30");
    EXPECT_EQ(d.text.y1, 5.0);
    // The text's colour comes from size kind 1, whose default colour is 2, not from the colour set
    // by "lc6".
    EXPECT_EQ(d.text.att.colour, 2);  // the text colour of size kind 1
    EXPECT_FALSE(jg.Running().inDimension);

    // Without "msg", the same two lines make an ordinary line and an ordinary text.
    Drawing plain;
    Read(plain, {u"0 0 30 0", u"cs 0 5 1 0 \"30"});
    EXPECT_EQ(plain.Entities().lines.Count(), 1);
    EXPECT_EQ(plain.Entities().texts.Count(), 1);
    EXPECT_EQ(plain.Entities().texts[0].kind, 2);
    EXPECT_EQ(plain.Entities().dimensions.Count(), 0);
}

// ---- Reference points ----

struct RefCase {
    const char16_t* line;
    // For the index field, 0 marks a line that must leave the reference-point count at 0.
    int index;  // 0: no effect
    // The expected style code: none 0, "-" 1, "ln" 2, "ci" 3, "ch" 4.
    int kind;
};

// "hp<n><style> x y" fills slot n. Slots 0 and 100 are out of range, and a line with a single
// coordinate is rejected; none of these cases counts toward the total.
TEST(Reader, HostReferencePoints) {
    const RefCase cases[] = {
        {u"hp3ln 10 20", 3, 2},   {u"hp3 10 20", 3, 0},     {u"hp7- 10 20", 7, 1},
        {u"hp12ci 10 20", 12, 3}, {u"hp99ch 10 20", 99, 4}, {u"hp0ln 10 20", 0, 0},
        {u"hp100ln 10 20", 0, 0}, {u"hp3ln 10", 0, 0},
    };
    for (const RefCase& c : cases) {
        Drawing jg;
        jg.ParseLine(QString::fromUtf16(c.line));
        const std::string name = QString::fromUtf16(c.line).toStdString();
        if (c.index == 0) {
            EXPECT_EQ(jg.Header().referencePointCount, 0) << name;
            continue;
        }
        EXPECT_EQ(jg.Header().referencePointCount, 1) << name;
        const HostReferencePoint& p = jg.Header().referencePoints[c.index];
        EXPECT_TRUE(p.used) << name;
        EXPECT_EQ(p.x, 10.0);
        EXPECT_EQ(p.y, 20.0);
        EXPECT_EQ(p.style, c.kind) << name;
    }
}

// "hhp<n>" marks only the next entity: the first circle gets n, and the second gets 0. A
// non-number such as "hhpx" gives 0.
TEST(Reader, NextEntityReferencePointLastsOneEntity) {
    const GroupCase cases[] = {
        {u"hhp5ci", 5}, {u"hhp5", 5}, {u"hhp12ch", 12}, {u"hhp7ln", 7}, {u"hhpx", 0}};
    for (const GroupCase& c : cases) {
        Drawing jg;
        Read(jg, {c.line, u"ci 0 0 5", u"ci 0 0 6"});
        EXPECT_EQ(jg.Entities().circles[0].att.referencePoint, c.expected);
        EXPECT_EQ(jg.Entities().circles[1].att.referencePoint, 0);
    }
}

// ---- Entities ----

TEST(Reader, EntityCommands) {
    // Of the fourteen lines, four set attributes and "ci 1 2 3 4 5" is ignored, which leaves nine
    // entities. The token count picks the kind: "ci" with 3 numbers is a circle and with 7 an arc,
    // and "pt" with 2 numbers is a point and with 5 a mark.
    Drawing jg;
    Read(jg, {u"lg2", u"ly1", u"lc3", u"lt4", u"ci 1 2 3", u"ci 1 2 3 10 20 0.5 30",
              u"ci 1 2 3 4 5",  // five tokens: ignored
              u"pt 5 6", u"pt 5 6 2 45 -3", u"BL 7 8 door", u"sc 1 2 3 0.5 0.1 0.2 1.5 5",
              u"se 1 2 3 1 0 0 3.14 100", u"so 1 2 3 1 0 0 6.28 1", u"sg 1 2 4 1 0 0 6.28 2"});
    EXPECT_EQ(jg.Entities().order.Count(), 9);
    ASSERT_EQ(jg.Entities().circles.Count(), 1);
    EXPECT_EQ(jg.Entities().circles[0].cr, 3.0);
    EXPECT_EQ(jg.Entities().circles[0].att.layerGroup, 2);
    EXPECT_EQ(jg.Entities().circles[0].att.layer, 1);
    EXPECT_EQ(jg.Entities().circles[0].att.colour, 3);
    EXPECT_EQ(jg.Entities().circles[0].att.lineType, 4);
    ASSERT_EQ(jg.Entities().arcs.Count(), 1);
    const ArcEntity& a = jg.Entities().arcs[0];
    EXPECT_EQ(a.startAngle, 10.0);
    EXPECT_EQ(a.endAngle, 20.0);
    EXPECT_EQ(a.axisRatio, 0.5);
    EXPECT_EQ(a.tilt, 30.0);
    ASSERT_EQ(jg.Entities().points.Count(), 1);
    // A point takes the point colour (default 1), not the colour set by "lc3".
    EXPECT_EQ(jg.Entities().points[0].att.colour, 1);  // the point colour, not the line colour
    ASSERT_EQ(jg.Entities().marks.Count(), 1);
    EXPECT_EQ(jg.Entities().marks[0].scale, 2.0);
    EXPECT_EQ(jg.Entities().marks[0].angle, 45.0);
    EXPECT_EQ(jg.Entities().marks[0].code, -3);
    ASSERT_EQ(jg.Entities().blocks.Count(), 1);
    EXPECT_EQ(jg.Entities().blocks[0].name, "door");
    ASSERT_EQ(jg.Entities().arcSolidsSc.Count(), 1);
    // For "sc" and "se" the eighth number is the shape, and for "so" and "sg" it is the inner
    // radius; "sg … 2" ends with 2, so its inner radius is 2.
    EXPECT_EQ(jg.Entities().arcSolidsSc[0].spanAngle, 1.5);
    EXPECT_EQ(jg.Entities().arcSolidsSc[0].shape, 5);
    ASSERT_EQ(jg.Entities().arcSolidsSe.Count(), 1);
    EXPECT_EQ(jg.Entities().arcSolidsSe[0].shape, 100);
    ASSERT_EQ(jg.Entities().ringSolidsSo.Count(), 1);
    EXPECT_EQ(jg.Entities().ringSolidsSo[0].innerRadius, 1.0);
    ASSERT_EQ(jg.Entities().ringSolidsSg.Count(), 1);
    EXPECT_EQ(jg.Entities().ringSolidsSg[0].innerRadius, 2.0);
    const int kinds[] = {kKindCircle, kKindArc,    kKindPoint,  kKindMark,  kKindBlock,
                         kKindSolidC, kKindSolidE, kKindSolidO, kKindSolidG};
    // Each kind appears once, so every order entry points at index 0 of its own array.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(jg.Entities().order[i].kind, kinds[i]);
        EXPECT_EQ(jg.Entities().order[i].index, 0);
    }
}

struct TextKindCase {
    const char16_t* command;
    int no;
};

// Text command letters map to kind numbers 0 to 9 in the order listed. Numbered size kinds take
// width and colour from the hcw and hcc tables, so "cn4" gives width 4 and colour 4.
TEST(Reader, TextCommandsAndTheirSizes) {
    const TextKindCase kinds[] = {{u"ch", 0}, {u"cv", 1}, {u"cs", 2}, {u"cr", 3}, {u"co", 4},
                                  {u"cp", 5}, {u"ct", 6}, {u"ck", 7}, {u"cz", 8}, {u"c2", 9}};
    for (const TextKindCase& k : kinds) {
        Drawing jg;
        jg.ParseLine(QString::fromUtf16(k.command) + QStringLiteral(" 1 2 3 4 \"x"));
        ASSERT_EQ(jg.Entities().texts.Count(), 1);
        EXPECT_EQ(jg.Entities().texts[0].kind, k.no);
    }
    Drawing jg;
    Read(jg, {u"hcw 1 2 3 4 5 6 7 8 9 10", u"hcc 1 2 3 4 5 6 7 8 9 10", u"cn4", u"cc7",
              u"cn$Gothic", u"ch 1 2 3 4 \"size four", u"cn0 2.5 3.5 0.25 6", u"ch 1 2 3 4 \"free",
              u"ch 1 2 3 4 one two", u"ch 1 2 3 4"});
    // "ch 1 2 3 4" with no text after the numbers adds nothing, so three texts remain.
    ASSERT_EQ(jg.Entities().texts.Count(), 3);
    const TextEntity& t = jg.Entities().texts[0];
    EXPECT_EQ(t.sizeKind, 4);
    EXPECT_EQ(t.anchor, 7);
    EXPECT_EQ(t.width, 4.0);
    EXPECT_EQ(t.height, 3.0);
    EXPECT_EQ(t.att.colour, 4);
    EXPECT_EQ(t.font, "Gothic");
    EXPECT_EQ(t.x2, 3.0);
    EXPECT_EQ(t.content, "size four");
    const TextEntity& f = jg.Entities().texts[1];
    EXPECT_EQ(f.sizeKind, 0);
    EXPECT_EQ(f.width, 2.5);
    EXPECT_EQ(f.height, 3.5);
    EXPECT_EQ(f.spacing, 0.25);
    EXPECT_EQ(f.att.colour, 6);
    EXPECT_EQ(jg.Entities().texts[2].content, "one");  // without the quote only the first word
}

struct SolidCase {
    const char16_t* line;
    // The expected kind is kKindSolid2, kKindSolid3 or kKindSolid4.
    int kind;      // kKindSolid2 / 3 / 4
    // Unused coordinate slots are left as zero.
    double xs[8];  // expected points
};

// Repeated points are dropped before the kind is chosen. For example, "0 0 5 0 0 0 5 5" has P3 =
// P1, so the triangle is P1, P2, P4. Only four distinct points make a quad solid.
TEST(Reader, SolidReductions) {
    const SolidCase cases[] = {
        {u"sl 0 0 0 0 5 5", kKindSolid2, {0, 0, 5, 5}},
        {u"sl 0 0 5 5 5 5", kKindSolid2, {0, 0, 5, 5}},
        {u"sl 0 0 5 0 5 5", kKindSolid3, {0, 0, 5, 0, 5, 5}},
        {u"sl 0 0 0 0 0 0 7 7", kKindSolid2, {0, 0, 7, 7}},
        {u"sl 0 0 5 5 5 5 5 5", kKindSolid2, {0, 0, 5, 5}},
        {u"sl 0 0 0 0 5 5 5 5", kKindSolid2, {0, 0, 5, 5}},
        {u"sl 0 0 5 0 5 5 0 0", kKindSolid3, {0, 0, 5, 0, 5, 5}},
        {u"sl 0 0 5 0 5 5 5 0", kKindSolid3, {0, 0, 5, 0, 5, 5}},
        {u"sl 0 0 5 0 0 0 5 5", kKindSolid3, {0, 0, 5, 0, 5, 5}},
        {u"sl 0 0 5 0 5 0 5 5", kKindSolid3, {0, 0, 5, 0, 5, 5}},
        {u"sl 0 0 0 0 5 0 5 5", kKindSolid3, {0, 0, 5, 0, 5, 5}},
        {u"sl 0 0 5 0 5 5 0 5", kKindSolid4, {0, 0, 5, 0, 5, 5, 0, 5}},
    };
    for (const SolidCase& c : cases) {
        Drawing jg;
        jg.ParseLine(QString::fromUtf16(c.line));
        const std::string name = QString::fromUtf16(c.line).toStdString();
        ASSERT_EQ(jg.Entities().order.Count(), 1) << name;
        EXPECT_EQ(jg.Entities().order[0].kind, c.kind) << name;
        if (c.kind == kKindSolid2) {
            const TwoPointSolidEntity& s = jg.Entities().twoPointSolids[0];
            EXPECT_EQ((std::vector<double>{s.x1, s.y1, s.x2, s.y2}),
                      (std::vector<double>(c.xs, c.xs + 4)))
                << name;
        } else if (c.kind == kKindSolid3) {
            const TriangleSolidEntity& s = jg.Entities().triangleSolids[0];
            EXPECT_EQ((std::vector<double>{s.x1, s.y1, s.x2, s.y2, s.x3, s.y3}),
                      (std::vector<double>(c.xs, c.xs + 6)))
                << name;
        }
    }
    // Points within 1e-12 count as equal: P1 = P2 and P3 = P4 give one two-point solid P1-P3.
    Drawing jg;
    // An x of 1e-13 lies within 1e-12 of 0, and 5.0000000000001 lies within 1e-12 of 5, so the
    // points pair up into a two-point solid from (0, 0) to (5, 5).
    jg.ParseLine(QStringLiteral("sl 0 0 1e-13 0 5 5 5.0000000000001 5"));
    ASSERT_EQ(jg.Entities().twoPointSolids.Count(), 1);
    EXPECT_EQ(jg.Entities().twoPointSolids[0].x2, 5.0);
    EXPECT_EQ(jg.Entities().quadSolids.Count(), 0);
}

// Unknown commands, and known ones with too few numbers, add no entity. A quoted "ch" line with
// only three numbers is ignored too.
TEST(Reader, UnknownAndShortCommandsAreIgnored) {
    Drawing jg;
    Read(jg, {u"hd", u"hq", u"h# a comment line here", u"ci 1 2", u"pt 1", u"sl 1 2", u"sc 1 2",
              u"xyz 1 2 3 4 5", u"ch 1 2 3 \"x"});
    EXPECT_EQ(jg.Entities().order.Count(), 0);
    // The four-token rule does not depend on the command word: "hd" reads as 0 and becomes x1.
    Read(jg, {u"hd 1 2 3"});  // any four-token line is a line
    EXPECT_EQ(jg.Entities().lines.Count(), 1);
    EXPECT_EQ(jg.Entities().lines[0].x1, 0.0);
}

// ---- Files and encodings ----

struct EncodingCase {
    const char* file;
    bool mojiCode;
};

// Only the UTF-8 file with a byte-order mark sets the utf8 flag, yet all four files must give the
// same texts, names and attributes. Group 1 layer 3 is state index 19.
TEST(ReaderFile, EncodingsReadIntoTheSameTexts) {
    const EncodingCase cases[] = {{"read_cp932.txt", false},
                                  {"read_utf8bom.txt", true},
                                  {"read_utf16le.txt", false},
                                  {"read_utf16be.txt", false}};
    for (const EncodingCase& c : cases) {
        Drawing jg;
        jg.LoadExchangeFile(TestData(c.file));
        EXPECT_EQ(jg.Header().utf8, c.mojiCode) << c.file;
        EXPECT_EQ(jg.Header().drawingFile, QString::fromUtf16(u"C:\\図面\\平面 図.jww")) << c.file;
        EXPECT_EQ(jg.Running().font, QString::fromUtf16(u"ＭＳ 明朝")) << c.file;
        EXPECT_EQ(jg.Header().layerStates[1 * 16 + 3], 2) << c.file;
        ASSERT_EQ(jg.Entities().texts.Count(), 1) << c.file;
        EXPECT_EQ(jg.Entities().texts[0].content, QString::fromUtf16(u"漢字ｱｲｳ①㈱髙  end"))
            << c.file;
        ASSERT_EQ(jg.Entities().lines.Count(), 1) << c.file;
        EXPECT_EQ(jg.Entities().lines[0].x2, 100.0) << c.file;
        EXPECT_EQ(jg.Entities().lines[0].att.colour, 2) << c.file;
    }
}

// UTF-8 without a mark is still read, but the utf8 flag stays clear.
TEST(ReaderFile, UTF8WithoutMarkIsNotUTF8) {
    Drawing jg;
    jg.LoadExchangeFile(TestData("read_utf8nobom.txt"));
    EXPECT_FALSE(jg.Header().utf8);
    EXPECT_EQ(jg.Entities().lines.Count(), 1);
}

// CRLF, LF and a lone CR each end a line, and the empty line between two CRLFs adds nothing, so
// five lines are read.
TEST(ReaderFile, LineEndingsOfEveryKind) {
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    WriteAll(fn, "0 0 1 1\r\n0 0 2 2\n0 0 3 3\r0 0 4 4\r\n\r\n0 0 5 5");
    Drawing jg;
    jg.LoadExchangeFile(fn);
    ASSERT_EQ(jg.Entities().lines.Count(), 5);
    EXPECT_EQ(jg.Entities().lines[4].x2, 5.0);
}

// The inputs are random bytes, a 10 MB line, runs of control characters, UTF-16LE with an odd
// trailing byte, marked UTF-8 with a bad sequence, and stray multibyte lead bytes. Each must load
// without crashing.
TEST(ReaderFile, BadInputNeverCrashes) {
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    std::mt19937 rng(7);
    QByteArray garbage(200000, '\0');
    for (char& b : garbage) b = static_cast<char>(rng());
    QByteArray longLine(10 * 1024 * 1024, 'x');
    longLine.append("\r\n0 0 1 1\r\n");
    QByteArray controls;
    for (int i = 0; i < 1000; ++i) controls.append(static_cast<char>(1 + i % 31));
    controls.append("\n0 0 1 1\n");
    const QByteArray inputs[] = {
        garbage,
        longLine,
        controls,
        QByteArray("\xff\xfe\x30\x00\x20\x00\x30\x00\x20\x00\x31\x00\x20\x00\x31\x00\x41", 17),
        QByteArray("\xef\xbb\xbf\x30 \xc3\x28 0 1 1\r\n0 0 1 1"),
        QByteArray("\x82\x0a\x30 0 1 1\n\x80\xa0\xfd\xfe\xff\n0 0 1 1\n\x81"),
    };
    // -1 means only loading is checked. The other values are the line entities still expected from
    // the readable lines.
    const int lines[] = {-1, 1, 1, 1, 1, 2};
    for (size_t i = 0; i < std::size(inputs); ++i) {
        WriteAll(fn, inputs[i]);
        Drawing jg;
        jg.LoadExchangeFile(fn);
        if (lines[i] >= 0) {
            EXPECT_EQ(jg.Entities().lines.Count(), lines[i]) << "input " << i;
        }
    }
}

}  // namespace
