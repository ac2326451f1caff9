// Output buffer and attribute commands: what each command writes after BeginOutput, the "write
// only on change" rule with its flags and cross-effects, the list-index mappings and the
// display colours.
#include <functional>

#include <gtest/gtest.h>
#include <QStringList>

#include "model/Drawing.h"

namespace {

// Copies the output buffer into a list so a whole run, order included, is checked by one
// comparison; the int count is cast to size_t for indexing.
QStringList Out(const Drawing& g) {
    QStringList l;
    for (int i = 0; i < g.Output().Count(); ++i) l.append(g.Output()[static_cast<size_t>(i)]);
    return l;
}

// One parameterised case; its name is also the printed label and, through the generator at the end
// of the suite, the gtest case name, so each name must be unique and made only of letters, digits
// and underscores.
struct CmdCase {
    const char* name;
    std::function<void(Drawing&)> run;  // runs on a model right after BeginOutput
    QStringList expected;
};

// gtest calls this to print a failing parameter; printing the name alone keeps it from dumping the
// std::function and the list as raw bytes.
void PrintTo(const CmdCase& c, std::ostream* os) {
    *os << c.name;
}

class AttrCommand : public testing::TestWithParam<CmdCase> {};

// BeginOutput comes first and makes every command kind due, so each case starts from the
// first-write rule; the comparison covers the exact lines and their order, so an extra, missing or
// reordered line fails.
TEST_P(AttrCommand, WritesExactlyTheseLines) {
    Drawing g;
    g.BeginOutput();
    GetParam().run(g);
    EXPECT_EQ(Out(g), GetParam().expected);
}

// A font name outside ASCII, used to show that font names pass through unchanged.
const QString kMincho = QString::fromUtf16(u"ＭＳ 明朝");

INSTANTIATE_TEST_SUITE_P(
    Cases, AttrCommand,
    testing::Values(
        // The first command of a kind is written even when it repeats the state.
        CmdCase{"ColourFirstThenOnlyOnChange",
                [](Drawing& g) {
                    // BeginOutput sets the colour state to 1, yet the first call still writes lc1;
                    // the second repeats the state and writes nothing, and the same holds for the
                    // pair of 3s.
                    g.WriteColour(1, 0);
                    g.WriteColour(1, 0);
                    g.WriteColour(3, 0);
                    g.WriteColour(3, 0);
                },
                {"lc1", "lc3"}},
        CmdCase{"LayerGroupForcesTheNextLayer",
                [](Drawing& g) {
                    // Group and layer numbers are written as one hex digit: 10 gives lgA, 15 gives
                    // lgF and 11 gives lyB. A written group leaves the next layer due even when
                    // that layer repeats. The second group 10 is skipped, and so is the layer
                    // after it.
                    g.WriteLayerGroup(10);
                    g.WriteLayer(0);
                    g.WriteLayer(0);
                    g.WriteLayerGroup(10);
                    g.WriteLayer(0);
                    g.WriteLayerGroup(15);
                    g.WriteLayer(0);
                    g.WriteLayer(11);
                },
                {"lgA", "ly0", "lgF", "ly0", "lyB"}},
        CmdCase{"LayerBeforeAnyGroup", [](Drawing& g) { g.WriteLayer(0); }, {"ly0"}},
        CmdCase{"LineTypeMapped",
                [](Drawing& g) {
                    // A second argument of 1 maps the list index: 0 takes the current type 4, 10
                    // becomes 11, 19 becomes 31, 50 becomes 62 and 18 becomes 19. The unmapped 31
                    // equals the state left by the call before it and is skipped.
                    g.EditCurrent([&](CurrentAttributes& current) { current.lineType = 4; });
                    g.WriteLineType(0, 1);   // the current line type
                    g.WriteLineType(10, 1);  // first random line
                    g.WriteLineType(19, 1);  // first extended type
                    g.WriteLineType(31, 0);  // the same number unmapped: no change
                    g.WriteLineType(50, 1);  // last extended type
                    g.WriteLineType(18, 1);  // last double-length type
                },
                {"lt4", "lt11", "lt31", "lt62", "lt19"}},
        CmdCase{"ColourMapped",
                [](Drawing& g) {
                    // With mapping, -2 falls back to the current colour 6 and 9 stays 9, while 10
                    // becomes 101 and 265 becomes 356, both by adding 91.
                    g.EditCurrent([&](CurrentAttributes& current) { current.colour = 6; });
                    g.WriteColour(-2, 1);
                    g.WriteColour(9, 1);
                    g.WriteColour(10, 1);
                    g.WriteColour(265, 1);
                },
                {"lc6", "lc9", "lc101", "lc356"}},
        CmdCase{"WidthOnlyWhenTheInputHadWidths",
                [](Drawing& g) {
                    // The header's widthsGiven flag is false here, so width commands write nothing
                    // at all, not even the first one.
                    g.WriteWidth(5);
                    g.WriteWidth(0);
                },
                {}},
        CmdCase{"WidthNormalised",
                [](Drawing& g) {
                    // With widths given, 30001 is out of range and becomes 0, written as the first
                    // width. -5 also becomes 0 and repeats it. -1 takes the current width 7, and
                    // 30000 is kept as it is.
                    g.EditHeader([&](DrawingHeader& header) { header.widthsGiven = true; });
                    g.EditCurrent([&](CurrentAttributes& current) { current.width = 7; });
                    g.WriteWidth(30001);  // out of range: 0
                    g.WriteWidth(-5);     // 0 again: nothing
                    g.WriteWidth(-1);     // the current width
                    g.WriteWidth(30000);
                },
                {"lw0", "lw7", "lw30000"}},
        CmdCase{"FontFallsBackToTheCurrentFont",
                [](Drawing& g) {
                    // Both "<>" and an empty string fall back to the current font. The first call
                    // therefore writes the current font, and the next two repeat it. A font line
                    // is cn, a double quote, a dollar sign and the name.
                    g.EditCurrent([&](CurrentAttributes& current) { current.font = kMincho; });
                    g.WriteFont(QStringLiteral("<>"));
                    g.WriteFont(kMincho);
                    g.WriteFont(QString());
                    g.WriteFont(QStringLiteral("Arial"));
                },
                {QString::fromUtf16(u"cn\"$ＭＳ 明朝"), "cn\"$Arial"}},
        CmdCase{"FontFirstEvenWhenUnchanged",
                [](Drawing& g) { g.WriteFont(QString::fromUtf16(u"<ＭＳ ゴシック>")); },
                {QString::fromUtf16(u"cn\"$<ＭＳ ゴシック>")}},
        CmdCase{"FreeTextSize",
                [](Drawing& g) {
                    // Arguments are kind, width, height, spacing, colour and a mapping flag; kind
                    // 0 writes all four values after the kind. A change in any one of them writes
                    // the whole line again. With the flag set, colour 12 maps to 103, and 1e-5 is
                    // printed as 1E-5.
                    g.WriteTextSize(0, 2.5, 2.5, 0, 2, 0);
                    g.WriteTextSize(0, 2.5, 2.5, 0, 2, 0);
                    g.WriteTextSize(0, 2.5, 3, 0, 2, 0);
                    g.WriteTextSize(0, 2.5, 3, 0, 3, 0);
                    g.WriteTextSize(0, 2.5, 3, 0.125, 3, 0);
                    g.WriteTextSize(0, 1e-5, 3, 0.125, 12, 1);
                },
                {"cn0 2.5 2.5 0 2", "cn0 2.5 3 0 2", "cn0 2.5 3 0 3", "cn0 2.5 3 0.125 3",
                 "cn0 1E-5 3 0.125 103"}},
        CmdCase{"SizeKindIgnoresSizes",
                [](Drawing& g) {
                    // Kinds other than 0 write the kind alone and ignore the sizes, so kind 1 with
                    // new sizes repeats the state. The last call's values match the free size
                    // BeginOutput sets, but the kind has changed from 4, so the line is written.
                    g.WriteTextSize(1, 9, 9, 9, 9, 0);  // kind 1 is the state already, but first
                    g.WriteTextSize(1, 8, 8, 8, 8, 0);
                    g.WriteTextSize(4, 8, 8, 8, 8, 0);
                    g.WriteTextSize(0, 2, 2, 0, 1, 0);  // the free size of the state, new kind
                },
                {"cn1", "cn4", "cn0 2 2 0 1"}},
        CmdCase{"SizeKindOutOfRangeTakesTheCurrentKind",
                [](Drawing& g) {
                    // Kinds 11 and -1 are out of range and take the current kind 3, so the second
                    // call repeats the first.
                    g.EditCurrent([&](CurrentAttributes& current) { current.textSize = 3; });
                    g.WriteTextSize(11, 1, 1, 1, 1, 0);
                    g.WriteTextSize(-1, 1, 1, 1, 1, 0);
                },
                {"cn3"}},
        CmdCase{"SizeKindOutOfRangeTakesTheCurrentFreeSize",
                [](Drawing& g) {
                    // When the fallback kind is 0, the free size written is the current one, 4 5.5
                    // 1 3, not the sizes passed in.
                    g.EditCurrent([&](CurrentAttributes& current) { current.textSize = 0; });
                    g.EditCurrent([&](CurrentAttributes& current) { current.textWidth = 4; });
                    g.EditCurrent([&](CurrentAttributes& current) { current.textHeight = 5.5; });
                    g.EditCurrent([&](CurrentAttributes& current) { current.textSpacing = 1; });
                    g.EditCurrent([&](CurrentAttributes& current) { current.textColour = 3; });
                    g.WriteTextSize(11, 1, 1, 1, 1, 0);
                },
                {"cn0 4 5.5 1 3"}},
        CmdCase{"Anchor",
                [](Drawing& g) {
                    // The out-of-range anchors 9 and -1 both come out as 0 here, so -1 repeats the
                    // state left by 9 and writes nothing.
                    g.WriteTextAnchor(9);
                    g.WriteTextAnchor(-1);
                    g.WriteTextAnchor(8);
                    g.WriteTextAnchor(0);
                },
                {"cc0", "cc8", "cc0"}},
        CmdCase{"PointColour",
                [](Drawing& g) {
                    // The second argument maps as it does for colours: 0 takes the current colour
                    // 3 and 11 becomes 102. The repeated 5 is skipped.
                    g.EditCurrent([&](CurrentAttributes& current) { current.colour = 3; });
                    g.WritePointColour(5, 0);
                    g.WritePointColour(5, 0);
                    g.WritePointColour(0, 1);
                    g.WritePointColour(11, 1);
                },
                {"pn5", "pn3", "pn102"}},
        CmdCase{"SolidColourNormalised",
                [](Drawing& g) {
                    // Values outside 0..16777215 become 0. -5 gives the first solid line, and 0
                    // and 16777216 then repeat it. The solid command is lc10 followed by the RGB
                    // value.
                    g.WriteSolidColour(-5);
                    g.WriteSolidColour(0);
                    g.WriteSolidColour(16777216);
                    g.WriteSolidColour(16777215);
                },
                {"lc10 0", "lc10 16777215"}},
        // A plain colour clears the solid-colour flag; a solid colour sets colour 10.
        CmdCase{"SolidColourAndPlainColourInterplay",
                [](Drawing& g) {
                    // The first solid writes lc10 255 and sets the plain colour to 10, so the
                    // plain 10 and the repeated solid add nothing. Plain 1 writes lc1 and clears
                    // the solid flag, so the same RGB is written again. The final plain 10 is
                    // already the state.
                    g.WriteSolidColour(255);
                    g.WriteColour(10, 0);  // colour 10 is already the state
                    g.WriteSolidColour(255);
                    g.WriteColour(1, 0);
                    g.WriteSolidColour(255);  // same RGB, but the plain colour has changed
                    g.WriteColour(10, 0);
                },
                {"lc10 255", "lc1", "lc10 255"}},
        // A plain "lc10" does not give the host an RGB value: the first solid colour is still
        // due, even when it equals the state's.
        CmdCase{"PlainColourTenDoesNotTellTheSolidColour",
                [](Drawing& g) {
                    // The plain lc10 is written first. The solid 0 still writes because no RGB has
                    // been sent yet, and its repeat is skipped. After lc3 and lc10, the RGB sent
                    // earlier still counts, so the last call writes nothing.
                    g.WriteColour(10, 0);
                    g.WriteSolidColour(0);
                    g.WriteSolidColour(0);
                    g.WriteColour(3, 0);
                    g.WriteColour(10, 0);
                    g.WriteSolidColour(0);  // told already
                },
                {"lc10", "lc10 0", "lc3", "lc10"}},
        CmdCase{"AttributeBits",
                [](Drawing& g) {
                    // The last call repeats the first call's value and is still written, unlike a
                    // repeat of any other kind.
                    g.WriteAttributeBits(24);
                    g.WriteAttributeBits(8);
                    g.WriteAttributeBits(0);
                    g.WriteAttributeBits(31);
                    g.WriteAttributeBits(24);  // no state: written again
                },
                {"z5", "z4", "z1", "z2", "z3", "z5", "z5"}},
        CmdCase{"InitForcesEveryKindAgain",
                [](Drawing& g) {
                    // The first five commands are written as the first of their kinds. The second
                    // BeginOutput makes every kind due again, so the same values are written once
                    // more, and the text size, anchor, point colour and solid colour are written
                    // on their first call too.
                    g.EditHeader([&](DrawingHeader& header) { header.widthsGiven = true; });
                    g.WriteLayerGroup(0);
                    g.WriteLayer(0);
                    g.WriteColour(1, 0);
                    g.WriteLineType(1, 0);
                    g.WriteWidth(0);
                    g.BeginOutput();
                    g.WriteLayerGroup(0);
                    g.WriteLayer(0);
                    g.WriteColour(1, 0);
                    g.WriteLineType(1, 0);
                    g.WriteWidth(0);
                    g.WriteTextSize(1, 0, 0, 0, 0, 0);
                    g.WriteTextAnchor(0);
                    g.WritePointColour(1, 0);
                    g.WriteSolidColour(0);
                },
                {"lg0", "ly0", "lc1", "lt1", "lw0", "lg0", "ly0", "lc1", "lt1", "lw0", "cn1", "cc0",
                 "pn1", "lc10 0"}},
        // Control characters would break the line, and the reader drops them anyway.
        CmdCase{"FontWithoutLineBreaks",
                [](Drawing& g) { g.WriteFont(QStringLiteral("A\r\nB\tC")); },
                {"cn\"$ABC"}}),
    [](const testing::TestParamInfo<CmdCase>& i) { return std::string(i.param.name); });

// EmitLine fills the buffer without BeginOutput. 1001 lines push the capacity to 2000, not 1001.
// DropOutput then empties the buffer, and later lines start again from index 0.
TEST(OutputBuffer, SendMemGrowsInBlocksAndKeepsOrder) {
    Drawing g;
    for (int i = 0; i < 1001; ++i) g.EmitLine(QString::number(i));
    EXPECT_EQ(g.Output().Count(), 1001);
    EXPECT_EQ(g.Output().Allocated(), 2000u);
    EXPECT_EQ(g.Output()[0], QStringLiteral("0"));
    EXPECT_EQ(g.Output()[1000], QStringLiteral("1000"));
    g.DropOutput();
    EXPECT_EQ(g.Output().Count(), 0);
    EXPECT_TRUE(g.Output().Empty());
    g.EmitLine(QStringLiteral("hd"));
    EXPECT_EQ(Out(g), QStringList{"hd"});
}

// Fields are set through EditRunning before BeginOutput. Afterwards the attribute state and its
// due flags are back at their defaults, with the colour set to 99 back at 1, while the reference
// point, bits and polyline fields keep what was set.
TEST(OutputBuffer, InitResetsTheStateButNotThePerEntityValues) {
    Drawing g;
    g.EditRunning([&](RunningAttributes& running) { running.referencePoint = 4; });
    g.EditRunning([&](RunningAttributes& running) { running.bits = 3; });
    g.EditRunning([&](RunningAttributes& running) { running.polyline = 2; });
    g.EditRunning([&](RunningAttributes& running) { running.inPolyline = true; });
    g.EditRunning([&](RunningAttributes& running) { running.colour = 99; });
    g.EditRunning([&](RunningAttributes& running) { running.font = QStringLiteral("x"); });
    g.EditRunning([&](RunningAttributes& running) { running.colourDue = false; });
    g.BeginOutput();
    EXPECT_EQ(g.Running().colour, 1);
    EXPECT_TRUE(g.Running().colourDue);
    EXPECT_EQ(g.Running().font, QString::fromUtf16(u"<ＭＳ ゴシック>"));
    EXPECT_EQ(g.Running().textWidth, 2.0);
    EXPECT_EQ(g.Running().textColour, 1);
    EXPECT_EQ(g.Running().solidColour, 0);
    EXPECT_EQ(g.Running().referencePoint, 4);
    EXPECT_EQ(g.Running().bits, 3);
    EXPECT_EQ(g.Running().polyline, 2);
    EXPECT_TRUE(g.Running().inPolyline);
}

// Expected values pack red in the low byte, green in the next and blue above it. Numbers outside
// the table, such as 0, 10, 100, 117, 356 and -1, give 0. That is the same value as the black
// entries 2, 101 and 108, so a 0 result does not tell an unknown number from black.
TEST(DisplayColour, PenAndExtendedColours) {
    struct Row {
        int col, r, g, b;
    } rows[] = {{1, 0, 192, 192},     {2, 0, 0, 0},       {3, 0, 192, 0},      {4, 192, 192, 0},
                {5, 192, 0, 192},     {6, 0, 0, 255},     {7, 0, 128, 128},    {8, 255, 0, 128},
                {9, 255, 128, 255},   {101, 0, 0, 0},     {102, 255, 0, 0},    {103, 0, 255, 0},
                {104, 0, 0, 255},     {105, 255, 255, 0}, {106, 255, 0, 255},  {107, 0, 255, 255},
                {108, 0, 0, 0},       {109, 192, 0, 128}, {110, 192, 128, 64}, {111, 255, 128, 0},
                {112, 128, 192, 128}, {113, 0, 128, 255}, {114, 128, 64, 255}, {115, 192, 192, 192},
                {116, 128, 128, 128}, {0, 0, 0, 0},       {10, 0, 0, 0},       {100, 0, 0, 0},
                {117, 0, 0, 0},       {356, 0, 0, 0},     {-1, 0, 0, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(Drawing::DisplayColour(r.col), r.r | (r.g << 8) | (r.b << 16)) << r.col;
}

}  // namespace
