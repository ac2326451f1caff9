// Entity output: the entity commands with their line formats and degeneracy rules, the walk
// over all entities with its attribute commands and overrides, the abort by Esc, and saving
// the buffer to the exchange file.
#include <functional>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QStringList>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "model/Drawing.h"
#include "tests/TestSupport.h"

namespace {

// Gathers the output buffer into a list, in order, so one comparison checks a whole run.
QStringList Out(const Drawing& g) {
    QStringList l;
    for (int i = 0; i < g.Output().Count(); ++i) l.append(g.Output()[static_cast<size_t>(i)]);
    return l;
}

// Name, commands and expected lines of one case; the name also becomes the gtest case name through
// the generator at the end of each suite.
struct CmdCase {
    const char* name;
    std::function<void(Drawing&)> run;
    QStringList expected;
};

// Prints only the name when gtest reports a failing parameter.
void PrintTo(const CmdCase& c, std::ostream* os) {
    *os << c.name;
}

// ---- Entity commands ----

class EntityCommand : public testing::TestWithParam<CmdCase> {};

// There is no BeginOutput here, and the expected lists hold only entity lines: these commands
// write no attribute lines.
TEST_P(EntityCommand, WritesExactlyTheseLines) {
    Drawing g;
    GetParam().run(g);
    EXPECT_EQ(Out(g), GetParam().expected);
}

// Numbers use an upper-case E exponent, as in 4E20 and 2E-10. Distances and sizes of 1e-10 or less
// count as zero: ends 9e-11 apart make no line, while ends 1.5e-10 apart do.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityCommand,
    testing::Values(
        CmdCase{"Line", [](Drawing& g) { g.WriteLine(0, -0.5, 3, 4e20); }, {"0 -0.5 3 4E20"}},
        CmdCase{"LineEndsCloserThanTiny", [](Drawing& g) { g.WriteLine(1, 1, 1 + 9e-11, 1); }, {}},
        CmdCase{"LineEndsJustApart",
                [](Drawing& g) { g.WriteLine(1, 1, 1, 1 + 1.5e-10); },
                {"1 1 1 1.00000000015"}},
        CmdCase{"Point", [](Drawing& g) { g.WritePoint(1.5, -2); }, {"pt 1.5 -2"}},
        CmdCase{"MarkCodesAndSize",
                [](Drawing& g) {
                    // A size of 0 or 1e-10 becomes 1, while -2 and 2e-10 are kept. Codes 12 and -8
                    // become -3, while -7 and 11 are kept.
                    g.WriteMark(1, 2, 0, 45, 12);
                    g.WriteMark(1, 2, 1e-10, 0, -8);
                    g.WriteMark(1, 2, -2, 0, -7);
                    g.WriteMark(1, 2, 2e-10, 0, 11);
                },
                {"pt 1 2 1 45 -3", "pt 1 2 1 0 -3", "pt 1 2 -2 0 -7", "pt 1 2 2E-10 0 11"}},
        CmdCase{"Circle",
                [](Drawing& g) {
                    // Only the first circle is written: a radius of 1e-10 counts as zero, and a
                    // negative radius makes no circle.
                    g.WriteCircle(1, 2, 3);
                    g.WriteCircle(1, 2, 1e-10);
                    g.WriteCircle(1, 2, -3);
                },
                {"ci 1 2 3"}},
        CmdCase{"Arc",
                [](Drawing& g) {
                    // An arc is written as ci with all seven values. A sixth value of 1e-10 and a
                    // radius of 0 both drop the arc. A negative sixth value, and fourth and fifth
                    // values of 350 and 10, are written.
                    g.WriteArc(0, 0, 5, 0, 90, 1, 0);
                    g.WriteArc(0, 0, 5, 0, 90, 1e-10, 0);  // flat
                    g.WriteArc(0, 0, 0, 0, 90, 1, 0);
                    g.WriteArc(0, 0, 5, 350, 10, -0.5, 30);
                },
                {"ci 0 0 5 0 90 1 0", "ci 0 0 5 350 10 -0.5 30"}},
        CmdCase{"TextCommandsByKind",
                [](Drawing& g) {
                    // Kinds 1 to 9 choose cv, cs, cr, co, cp, ct, ck, cz and c2 in turn. Kind 0
                    // writes ch, and so do the out-of-range -1 and 10.
                    for (int no = -1; no <= 10; ++no) g.WriteText(no, 1, 2, 0, 1, "a");
                },
                {"ch 1 2 0 1 \"a", "ch 1 2 0 1 \"a", "cv 1 2 0 1 \"a", "cs 1 2 0 1 \"a",
                 "cr 1 2 0 1 \"a", "co 1 2 0 1 \"a", "cp 1 2 0 1 \"a", "ct 1 2 0 1 \"a",
                 "ck 1 2 0 1 \"a", "cz 1 2 0 1 \"a", "c2 1 2 0 1 \"a", "ch 1 2 0 1 \"a"}},
        CmdCase{"TextKeptAsItIs",
                [](Drawing& g) {
                    // Text is written after one double quote exactly as given: leading and
                    // trailing blanks, inner quotes and the equals sign all stay.
                    g.WriteText(0, 0, 0, 1, 0, QString::fromUtf16(u"  a  \"b\" 漢=字 "));
                },
                {QString::fromUtf16(u"ch 0 0 1 0 \"  a  \"b\" 漢=字 ")}},
        CmdCase{"TextNotWritten",
                [](Drawing& g) {
                    // A direction of 1e-10 by -1e-10 counts as none. Text made only of a space, an
                    // ideographic space and a tab counts as empty.
                    g.WriteText(0, 0, 0, 1e-10, -1e-10, "a");                      // no direction
                    g.WriteText(0, 0, 0, 1, 0, QString());                         // empty
                    g.WriteText(0, 0, 0, 1, 0, QString::fromUtf16(u" \u3000\t"));  // blanks only
                },
                {}},
        CmdCase{"TextLineBreaksLeftOut",
                [](Drawing& g) { g.WriteText(0, 0, 0, 1, 0, "a\r\n0 0 9 9\tb"); },
                {"ch 0 0 1 0 \"a0 0 9 9b"}},
        CmdCase{"DimensionWithText",
                [](Drawing& g) { g.WriteDimension(0, 0, 10, 0, 5, 1, 1, 0, "R 10"); },
                {"msg", "0 0 10 0", "cs 5 1 1 0 \"R 10"}},
        CmdCase{
            "DimensionMeasured",
            [](Drawing& g) {
                // With no text, or only a blank, the dimension writes its measured length: 5 for
                // the span from 0,0 to 3,4, and the square root of 2 for the diagonal. Each
                // dimension is three lines: msg, the measured line, and the text as cs.
                g.WriteDimension(0, 0, 3, 4, 1, 1, 1, 0, QString());
                g.WriteDimension(0, 0, 1, 1, 1, 1, 0, 1, " ");
            },
            {"msg", "0 0 3 4", "cs 1 1 1 0 \"5", "msg", "0 0 1 1", "cs 1 1 0 1 \"1.4142135624"}},
        CmdCase{"DimensionNotWritten",
                [](Drawing& g) {
                    // Ends 5e-11 apart, or a text direction of 0 by 1e-10, make no dimension, and
                    // none of its lines is written, not even msg.
                    g.WriteDimension(1, 1, 1 + 5e-11, 1, 1, 1, 1, 0, "x");
                    g.WriteDimension(0, 0, 1, 1, 1, 1, 0, 1e-10, "x");
                },
                {}},
        CmdCase{"TwoPointSolid",
                [](Drawing& g) {
                    // The second solid's corners are 5e-11 apart, which counts as one point.
                    g.WriteSolid2(0, 0, 1, 1);
                    g.WriteSolid2(0, 0, 5e-11, 0);
                },
                {"sl 0 0 1 1"}},
        CmdCase{"TriangleSolid",
                [](Drawing& g) {
                    // Any two equal corners drop a triangle: P1 on P2, P3 on P1, and P2 on P3 in
                    // turn.
                    g.WriteSolid3(0, 0, 1, 0, 1, 1);
                    g.WriteSolid3(0, 0, 0, 0, 1, 1);
                    g.WriteSolid3(0, 0, 1, 1, 0, 0);
                    g.WriteSolid3(0, 0, 1, 1, 1, 1);
                },
                {"sl 0 0 1 0 1 1"}},
        // The reduction of quadrilaterals, one row per rule in order.
        CmdCase{"QuadP1P2",
                [](Drawing& g) { g.WriteSolid4(0, 0, 0, 0, 1, 0, 1, 1); },
                {"sl 0 0 1 0 1 1"}},
        CmdCase{"QuadP3P1", [](Drawing& g) { g.WriteSolid4(0, 0, 1, 0, 0, 0, 1, 1); }, {}},
        CmdCase{"QuadP4P1",
                [](Drawing& g) { g.WriteSolid4(0, 0, 1, 0, 1, 1, 0, 0); },
                {"sl 0 0 1 0 1 1"}},
        CmdCase{"QuadP3P2",
                [](Drawing& g) { g.WriteSolid4(0, 0, 1, 0, 1, 0, 1, 1); },
                {"sl 0 0 1 0 1 1"}},
        CmdCase{"QuadP4P2", [](Drawing& g) { g.WriteSolid4(0, 0, 1, 0, 1, 1, 1, 0); }, {}},
        CmdCase{"QuadP4P3",
                [](Drawing& g) { g.WriteSolid4(0, 0, 1, 0, 1, 1, 1, 1); },
                {"sl 0 0 1 0 1 1"}},
        CmdCase{"QuadP1P2P3", [](Drawing& g) { g.WriteSolid4(0, 0, 0, 0, 0, 0, 1, 1); }, {}},
        CmdCase{"Quad",
                [](Drawing& g) { g.WriteSolid4(0, 0, 1, 0, 1, 1, 0, 1); },
                {"sl 0 0 1 0 1 1 0 1"}},
        CmdCase{"ArcSolidScShapeCodes",
                [](Drawing& g) {
                    // The sc solid keeps shape codes 0, 5, 100 and -1 and drops 3 and 1.
                    for (int cod : {0, 5, 100, -1, 3, 1})
                        g.WriteSolidC(1, 2, 3, 0.5, 0, 0.25, 3, cod);
                    // A radius of 1e-10 counts as zero.
                    g.WriteSolidC(1, 2, 1e-10, 1, 0, 0, 1, 0);
                    // A fourth value of -1e-10 counts as zero, so the solid is flat and dropped.
                    g.WriteSolidC(1, 2, 3, -1e-10, 0, 0, 1, 0);
                },
                {"sc 1 2 3 0.5 0 0.25 3 0", "sc 1 2 3 0.5 0 0.25 3 5", "sc 1 2 3 0.5 0 0.25 3 100",
                 "sc 1 2 3 0.5 0 0.25 3 -1"}},
        CmdCase{"ArcSolidSeShapeCodes",
                [](Drawing& g) {
                    // The se solid is stricter: of these codes, only 0 and 100 are written.
                    for (int cod : {0, 5, 100, -1}) g.WriteSolidD(1, 2, 3, 0.5, 0, 0.25, 3, cod);
                },
                {"se 1 2 3 0.5 0 0.25 3 0", "se 1 2 3 0.5 0 0.25 3 100"}},
        CmdCase{"RingSolids",
                [](Drawing& g) {
                    // A ring needs its inner radius, the last value, to be above 1e-10 and inside
                    // the outer radius by more than 1e-10; a fourth value of 0 makes it flat. The
                    // sg form accepts a negative fourth value, but not an inner radius of 4 beyond
                    // the outer 3.
                    g.WriteSolidO(1, 2, 3, 1, 0.5, 0, 6.25, 2);
                    g.WriteSolidO(1, 2, 3, 1, 0.5, 0, 6.25, 3 - 5e-11);  // inner not inside
                    g.WriteSolidO(1, 2, 3, 1, 0.5, 0, 6.25, 1e-10);      // no inner radius
                    g.WriteSolidO(1, 2, 3, 0, 0.5, 0, 6.25, 2);          // flat
                    g.WriteSolidG(1, 2, 3, -1, 0.5, 0, 6.25, 2);
                    g.WriteSolidG(1, 2, 3, 1, 0.5, 0, 6.25, 4);
                },
                {"so 1 2 3 1 0.5 0 6.25 2", "sg 1 2 3 -1 0.5 0 6.25 2"}}),
    [](const testing::TestParamInfo<CmdCase>& i) { return std::string(i.param.name); });

// ---- The walk over all entities ----

// The attributes every entity of the per-kind table is appended with, right after BeginOutput.
void StandardAttributes(Drawing& g) {
    // BeginOutput comes first because it resets the attribute state. The Use calls write nothing;
    // they only set the values that each later Append stores with its entity. widthsGiven lets the
    // width commands through.
    g.BeginOutput();
    g.EditHeader([&](DrawingHeader& header) { header.widthsGiven = true; });
    g.UseLayerGroup(1);
    g.UseLayer(2);
    g.UseColour(3, 0);
    g.UsePointColour(4, 0);
    g.UseLineType(5, 0);
    g.UseWidth(6);
    g.UseAttributeBits(1);
    g.UseSolidColour(255);
    g.UseTextSize(0, 2, 3, 0.5, 7, 0);
    g.UseTextAnchor(2);
    g.UseFont("F");
}

class WriterOfKind : public testing::TestWithParam<CmdCase> {};

// Each writer's attribute commands in their order, then the entity, then the closing commands.
TEST_P(WriterOfKind, WritesAttributesThenTheEntity) {
    // The entity is appended before hd is emitted, yet the output starts with hd. Appending writes
    // nothing; the walk writes the layer group and layer once, then each entity's other commands,
    // and finally the drawing's own layer, 0 and 0 here.
    Drawing g;
    StandardAttributes(g);
    GetParam().run(g);
    g.EmitLine("hd");
    // The seven -1 values leave every attribute to the entity; the last argument is the RGB value
    // used with an override of colour 10.
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    QStringList want{"hd", "lg1", "ly2"};
    want += GetParam().expected;
    want += QStringList{"lg0", "ly0"};
    EXPECT_EQ(Out(g), want);
}

// Each kind writes only the attributes it uses, in a fixed order ending with z. Lines, circles,
// arcs and dimensions take colour, line type and width; texts and dimensions take size, anchor and
// font; points and marks take point colour and width. Of the solids, two-point and se add width to
// the colour, and the others take colour alone.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WriterOfKind,
    testing::Values(
        CmdCase{"Line",
                [](Drawing& g) { g.AppendLine(0, 0, 1, 2); },
                {"lc3", "lt5", "lw6", "z1", "0 0 1 2"}},
        CmdCase{"Circle",
                [](Drawing& g) { g.AppendCircle(0, 0, 1); },
                {"lc3", "lt5", "lw6", "z1", "ci 0 0 1"}},
        CmdCase{"Arc",
                [](Drawing& g) { g.AppendArc(0, 0, 1, 0, 90, 1, 0); },
                {"lc3", "lt5", "lw6", "z1", "ci 0 0 1 0 90 1 0"}},
        CmdCase{"Text",
                [](Drawing& g) { g.AppendText(1, 0, 0, 1, 0, "t"); },
                {"cn0 2 3 0.5 7", "cc2", "cn\"$F", "z1", "cv 0 0 1 0 \"t"}},
        CmdCase{"TextOfSizeKind",
                [](Drawing& g) {
                    // A text size kind other than 0 writes cn4 alone, without the free size of the
                    // standard attributes.
                    g.UseTextSize(4, 0, 0, 0, 0, 0);
                    g.AppendText(0, 0, 0, 1, 0, "t");
                },
                {"cn4", "cc2", "cn\"$F", "z1", "ch 0 0 1 0 \"t"}},
        CmdCase{"Point", [](Drawing& g) { g.AppendPoint(1, 2); }, {"pn4", "lw6", "z1", "pt 1 2"}},
        CmdCase{"Mark",
                [](Drawing& g) { g.AppendMark(1, 2, 1, 0, 3); },
                {"pn4", "lw6", "z1", "pt 1 2 1 0 3"}},
        CmdCase{"Dimension",
                [](Drawing& g) { g.AppendDimension(0, 0, 3, 4, 0, 0, 1, 0, ""); },
                {"lc3", "lt5", "lw6", "cn0 2 3 0.5 7", "cc2", "cn\"$F", "z1", "msg", "0 0 3 4",
                 "cs 0 0 1 0 \"5"}},
        CmdCase{"TwoPointSolid",
                [](Drawing& g) { g.AppendSolid2(0, 0, 1, 1); },
                {"lc3", "lw6", "z1", "sl 0 0 1 1"}},
        CmdCase{"TwoPointSolidOwnColour",
                [](Drawing& g) {
                    // Colour 10 on a solid is written with the RGB value 255 set by
                    // UseSolidColour.
                    g.UseColour(10, 0);
                    g.AppendSolid2(0, 0, 1, 1);
                },
                {"lc10 255", "lw6", "z1", "sl 0 0 1 1"}},
        CmdCase{"TriangleSolid",
                [](Drawing& g) { g.AppendSolid3(0, 0, 1, 0, 1, 1); },
                {"lc3", "z1", "sl 0 0 1 0 1 1"}},
        CmdCase{"QuadSolid",
                [](Drawing& g) { g.AppendSolid4(0, 0, 1, 0, 1, 1, 0, 1); },
                {"lc3", "z1", "sl 0 0 1 0 1 1 0 1"}},
        CmdCase{"ScSolid",
                [](Drawing& g) { g.AppendSolidC(0, 0, 1, 1, 0, 0, 3, 0); },
                {"lc3", "z1", "sc 0 0 1 1 0 0 3 0"}},
        CmdCase{"SeSolid",
                [](Drawing& g) { g.AppendSolidD(0, 0, 1, 1, 0, 0, 3, 100); },
                {"lc3", "lw6", "z1", "se 0 0 1 1 0 0 3 100"}},
        CmdCase{"SoSolid",
                [](Drawing& g) { g.AppendSolidO(0, 0, 2, 1, 0, 0, 3, 1); },
                {"lc3", "z1", "so 0 0 2 1 0 0 3 1"}},
        CmdCase{"SgSolid",
                [](Drawing& g) {
                    g.UseColour(10, 0);
                    g.AppendSolidG(0, 0, 2, 1, 0, 0, 3, 1);
                },
                {"lc10 255", "z1", "sg 0 0 2 1 0 0 3 1"}},
        // Degenerate geometry: the attribute lines are written, the entity is not,
        // and neither are its attribute bits.
        CmdCase{"DegenerateLine",
                [](Drawing& g) {
                    // AppendRecord adds a record with default values. As the expected lines show,
                    // with x1 equal to x2 this record makes no line: its colour, line type and
                    // width are written, but not its z1 or its geometry.
                    LineEntity& e = g.AppendRecord<kKindLine>();
                    e.x1 = e.x2 = 5;
                },
                {"lc3", "lt5", "lw6"}}),
    [](const testing::TestParamInfo<CmdCase>& i) { return std::string(i.param.name); });

// The drawing's current layer is written at the end even with no entities: group 2, and layer 11
// as lyB.
TEST(EntityOutput, EmptyModelWritesOnlyTheHostsLayer) {
    Drawing g;
    g.EditCurrent([&](CurrentAttributes& current) { current.layerGroup = 2; });
    g.EditCurrent([&](CurrentAttributes& current) { current.layer = 11; });
    g.BeginOutput();
    g.EmitLine("hd");
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(Out(g), (QStringList{"hd", "lg2", "lyB"}));

    // With paper coordinates, the walk adds bz ahead of the layer lines.
    Drawing z;
    z.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    z.BeginOutput();
    z.EmitLine("hd");
    z.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    EXPECT_EQ(Out(z), (QStringList{"hd", "bz", "lg0", "ly0"}));
}

// Group 1 and colour 2 are written once for the first two lines, and line type 1 is written as the
// first of its kind. The block record writes nothing. Switching back to group 0 writes lg0 and the
// forced ly0, and the closing layer lines are then left out because they repeat the state.
TEST(EntityOutput, UnchangedAttributesAreWrittenOnceAndBlocksAreSkipped) {
    Drawing g;
    g.BeginOutput();
    g.UseLayerGroup(1);
    g.UseColour(2, 0);
    g.AppendLine(0, 0, 1, 1);
    BlockEntity& b = g.AppendRecord<kKindBlock>();
    b.name = "B";
    g.AppendLine(1, 1, 2, 2);
    g.UseLayerGroup(0);
    g.AppendLine(2, 2, 3, 3);
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    // Width commands stay out: the input had none.
    EXPECT_EQ(Out(g), (QStringList{"lg1", "ly0", "lc2", "lt1", "0 0 1 1", "1 1 2 2", "lg0", "ly0",
                                   "2 2 3 3"}));
}

// a holds the eight override arguments of WriteAllEntities in order.
struct OverrideCase {
    const char* name;
    int a[8];
    QStringList expected;
};

void PrintTo(const OverrideCase& c, std::ostream* os) {
    *os << c.name;
}

class Overrides : public testing::TestWithParam<OverrideCase> {};

// One line, text, point, dimension and two solids (one with its own RGB) under the overrides.
TEST_P(Overrides, ReplaceTheEntitiesOwnAttributes) {
    Drawing g;
    StandardAttributes(g);
    g.AppendLine(0, 0, 1, 0);
    // Text kind 3 makes the text write cn3 alone unless an override forces a free size.
    g.UseTextSize(3, 0, 0, 0, 0, 0);
    g.AppendText(0, 0, 0, 1, 0, "t");
    g.AppendPoint(1, 1);
    g.AppendDimension(0, 0, 1, 0, 0, 0, 1, 0, "d");
    // The two-point solid takes colour 10 and so the solid RGB 255; the triangle gets colour 3
    // back.
    g.UseColour(10, 0);
    g.AppendSolid2(0, 0, 1, 1);
    g.UseColour(3, 0);
    g.AppendSolid3(0, 0, 1, 0, 1, 1);
    const int* a = GetParam().a;
    g.WriteAllEntities(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    EXPECT_EQ(Out(g), GetParam().expected);
}

// In All, colour 8 reaches points as pn8, and both solids write no colour line because lc8 is
// already the state. In LayerAndSolidRgb the triangle writes no colour line either, because lc10
// with the same RGB is already the state.
INSTANTIATE_TEST_SUITE_P(
    Cases, Overrides,
    testing::Values(OverrideCase{"None",
                                 {-1, -1, -1, -1, -1, -1, -1, 0},
                                 {"lg1",
                                  "ly2",
                                  "lc3",
                                  "lt5",
                                  "lw6",
                                  "z1",
                                  "0 0 1 0",
                                  "cn3",
                                  "cc2",
                                  "cn\"$F",
                                  "z1",
                                  "ch 0 0 1 0 \"t",
                                  "pn4",
                                  "z1",
                                  "pt 1 1",
                                  "z1",
                                  "msg",
                                  "0 0 1 0",
                                  "cs 0 0 1 0 \"d",
                                  "lc10 255",
                                  "z1",
                                  "sl 0 0 1 1",
                                  "lc3",
                                  "z1",
                                  "sl 0 0 1 0 1 1",
                                  "lg0",
                                  "ly0"}},
                    // Out-of-range layers keep the entity's own; colour, line type, width, text
                    // colour and anchor replace them; a text colour writes the size as a free size.
                    OverrideCase{"All",
                                 {16, -1, 8, 9, 7, 5, 4, 0},
                                 {"lg1",
                                  "ly2",
                                  "lc8",
                                  "lt9",
                                  "lw7",
                                  "z1",
                                  "0 0 1 0",
                                  "cn0 3 3 0 5",
                                  "cc4",
                                  "cn\"$F",
                                  "z1",
                                  "ch 0 0 1 0 \"t",
                                  "pn8",
                                  "z1",
                                  "pt 1 1",
                                  "z1",
                                  "msg",
                                  "0 0 1 0",
                                  "cs 0 0 1 0 \"d",
                                  "z1",
                                  "sl 0 0 1 1",
                                  "z1",
                                  "sl 0 0 1 0 1 1",
                                  "lg0",
                                  "ly0"}},
                    // Colour 10 gives lines a plain "lc10" and solids the RGB value a8.
                    OverrideCase{"LayerAndSolidRgb",
                                 {3, 15, 10, -1, -1, -1, -1, 0x0000FF},
                                 {"lg3",
                                  "lyF",
                                  "lc10",
                                  "lt5",
                                  "lw6",
                                  "z1",
                                  "0 0 1 0",
                                  "cn3",
                                  "cc2",
                                  "cn\"$F",
                                  "z1",
                                  "ch 0 0 1 0 \"t",
                                  "pn10",
                                  "z1",
                                  "pt 1 1",
                                  "z1",
                                  "msg",
                                  "0 0 1 0",
                                  "cs 0 0 1 0 \"d",
                                  "lc10 255",
                                  "z1",
                                  "sl 0 0 1 1",
                                  "z1",
                                  "sl 0 0 1 0 1 1",
                                  "lg0",
                                  "ly0"}}),
    [](const testing::TestParamInfo<OverrideCase>& i) { return std::string(i.param.name); });

// The two z lines read before the dimension belong to it and are written right before its msg. A
// msg index of 2 or more leaves room for both.
TEST(EntityOutput, DimensionKeepsTheAttributeBitsReadBeforeIt) {
    Drawing g;
    for (const char* l : {"z2", "z3", "msg", "0 0 3 4", "cs 0 0 1 0 \"x"})
        g.ParseLine(QString::fromLatin1(l));
    ASSERT_EQ(g.Entities().dimensions.Count(), 1);
    g.BeginOutput();
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    const QStringList out = Out(g);
    const qsizetype msg = out.indexOf("msg");
    ASSERT_GE(msg, 2);
    EXPECT_EQ(out.mid(msg - 2, 5), (QStringList{"z2", "z3", "msg", "0 0 3 4", "cs 0 0 1 0 \"x"}));
}

// The "z" lines of an entity that is not written (degenerate geometry) are not written either:
// the host would give their bits to the entity that follows. Each kind's degenerate form, read
// with bits set and followed by a plain point: the point must come back without bits.
TEST(EntityOutput, AttributeBitsOfASkippedEntityDoNotReachTheNextOne) {
    const struct {
        const char* name;
        QStringList lines;
    } cases[] = {
        {"zero-length line", {"0 0 0 0"}},
        {"circle of radius 0", {"ci 0 0 0"}},
        {"flat arc", {"ci 0 0 5 0 90 0 0"}},
        {"text of blanks", {"ch 5 5 1 0 \"   "}},
        {"text without size", {"ch 5 5 0 0 \"t"}},
        {"zero-length dimension", {"msg", "2 2 2 2", "cs 0 0 1 0 \"x"}},
        {"two-point solid of one point", {"sl 1 1 1 1"}},
        {"triangle with two equal corners", {"sl 0 0 1 0 0 0"}},
        {"quadrilateral with P4 on P2", {"sl 0 0 1 0 2 2 1.00000000005 0"}},
        {"sc solid of shape 3", {"sc 0 0 1 1 0 0 3 3"}},
        {"se solid of shape 5", {"se 0 0 1 1 0 0 3 5"}},
        {"so ring without a hole", {"so 0 0 1 1 0 0 3 2"}},
        {"sg ring of inner radius 0", {"sg 0 0 1 1 0 0 3 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing g;
        // Each case parses two z lines, the degenerate entity and then a point, so the bits belong
        // to the skipped entity only.
        for (const QString& l : QStringList{"z2", "z5"} + c.lines + QStringList{"pt 3 3"})
            g.ParseLine(l);
        // There are two records: the degenerate entity is still read and kept, and the skip
        // happens only when writing.
        ASSERT_EQ(g.Entities().order.Count(), 2);
        g.BeginOutput();
        g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
        const QStringList out = Out(g);
        // No other entity carries bits, so any z2 or z5 in the output could only be the skipped
        // entity's.
        EXPECT_FALSE(out.contains("z2") || out.contains("z5")) << out.join('|').toStdString();
        EXPECT_EQ(out.filter("pt ").size(), 1);
        Drawing back;
        // Reading the output back checks what the host would see: the point must not inherit the
        // bits.
        for (const QString& l : out) back.ParseLine(l);
        ASSERT_EQ(back.Entities().points.Count(), 1);
        EXPECT_EQ(back.Entities().points[0].att.bits, 0);
    }

    // The file of the report: the line after the empty one keeps no bits, nor does the point
    // after the blank text; the bits of written entities are kept.
    Drawing g;
    // z2 goes with the empty line, z1 with the blank text and z3 with the last point. Only the
    // last point is written with bits, and it is read back with them.
    for (const char* l :
         {"z2", "0 0 0 0", "0 0 10 10", "z1", "ch 5 5 1 0 \"   ", "pt 3 3", "z3", "pt 4 4"})
        g.ParseLine(QString::fromLatin1(l));
    g.BeginOutput();
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    Drawing back;
    for (const QString& l : Out(g)) back.ParseLine(l);
    ASSERT_EQ(back.Entities().lines.Count(), 1);
    EXPECT_EQ(back.Entities().lines[0].att.bits, 0);
    ASSERT_EQ(back.Entities().points.Count(), 2);
    EXPECT_EQ(back.Entities().points[0].att.bits, 0);
    EXPECT_EQ(back.Entities().points[1].att.bits, 4);
}

// ---- Stopping (Esc held in the window) ----

bool Held() {
    // Stands for Esc held the whole time: every ask to stop is answered yes.
    return true;
}

// A stop at the first ask drops all output, hd and everything the walk began included. Only the
// drawing's layer, 4 and 5, is left, and saving writes it with CRLF line ends.
TEST(EntityOutput, EscAtTheStartLeavesOnlyTheClosingLayerLines) {
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    Drawing g;
    g.EditCurrent([&](CurrentAttributes& current) { current.layerGroup = 4; });
    g.EditCurrent([&](CurrentAttributes& current) { current.layer = 5; });
    g.EditHeader([&](DrawingHeader& header) { header.paperCoordinates = true; });
    g.BeginOutput();
    for (int i = 0; i < 250; ++i) g.AppendLine(0, 0, 1, i + 1);
    g.EmitLine("hd");
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0, Held);
    EXPECT_EQ(Out(g), (QStringList{"lg4", "ly5"}));
    g.SaveExchangeFile(fn);
    EXPECT_EQ(ReadAll(fn), QByteArray("lg4\r\nly5\r\n"));
}

// The state already equals the closing layer, 0 and 0, so the abort leaves the buffer empty;
// saving an empty buffer writes hq alone.
TEST(EntityOutput, EscWhenTheHostsLayerIsTheStateLeavesHq) {
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    Drawing g;
    g.BeginOutput();
    g.WriteLayerGroup(0);
    g.WriteLayer(0);
    g.AppendLine(0, 0, 1, 1);
    g.EmitLine("hd");
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0, Held);
    EXPECT_EQ(g.Output().Count(), 0);
    g.SaveExchangeFile(fn);
    EXPECT_EQ(ReadAll(fn), QByteArray("hq\r\n"));
}

// The stop is asked before the first entity and every hundredth after it, and nowhere else:
// never true, the output is that of a walk without a stop; true at the last of those asks,
// everything written before it is dropped as at the first.
TEST(EntityOutput, StopIsAskedBeforeEveryHundredthEntity) {
    // Builds a drawing of the given number of lines on group 3 and returns the walk's output for a
    // given stop callback. An empty callback means no stopping.
    auto written = [](int lines, const std::function<bool()>& stop) {
        Drawing g;
        g.EditCurrent([&](CurrentAttributes& current) { current.layerGroup = 3; });
        g.BeginOutput();
        for (int i = 0; i < lines; ++i) g.AppendLine(0, 0, 1, i + 1);
        g.EmitLine("hd");
        g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0, stop);
        return Out(g);
    };
    for (const int lines : {1, 100, 101, 250}) {
        SCOPED_TRACE(lines);
        // One ask per started hundred: 1 and 100 lines give 1 ask, 101 lines give 2, and 250 lines
        // give 3.
        const int asks = (lines + 99) / 100;
        int asked = 0;
        // Answering no to every expected ask must give the same output as no callback, and the
        // count shows there is no extra ask.
        EXPECT_EQ(written(lines, [&] { return ++asked > asks; }), written(lines, {}));
        EXPECT_EQ(asked, asks);
        asked = 0;
        // Answering yes only at the last ask must drop everything, just as Held does at the first.
        EXPECT_EQ(written(lines, [&] { return ++asked == asks; }), written(lines, Held));
        EXPECT_EQ(asked, asks);
    }
}

// ---- Saving ----

TEST(SaveExchangeFile, EncodingsAndLineEnds) {
    // Each row gives the UTF-8 flag, the lines to emit and the exact bytes expected. An empty
    // buffer saves as hq, the UTF-8 flag puts the byte-order mark first, and an empty line stays a
    // bare CRLF.
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    const QString kanji = QString::fromUtf16(u"ch 0 0 1 0 \"漢字①");
    struct Row {
        bool utf8;
        QStringList lines;
        QByteArray bytes;
    } rows[] = {
        {false, {}, "hq\r\n"},
        {true, {}, "\xEF\xBB\xBFhq\r\n"},
        {false, {"hd", kanji}, "hd\r\nch 0 0 1 0 \"\x8A\xBF\x8E\x9A\x87\x40\r\n"},
        {true, {"hd", kanji}, "\xEF\xBB\xBFhd\r\n" + kanji.toUtf8() + "\r\n"},
        {false, {"", "x"}, "\r\nx\r\n"},
    };
    for (const Row& r : rows) {
        // A 5000-byte file is written first, so any leftover tail would show in the comparison.
        WriteAll(fn, QByteArray(5000, 'z'));  // a longer file is replaced entirely
        Drawing g;
        g.EditHeader([&](DrawingHeader& header) { header.utf8 = r.utf8; });
        for (const QString& l : r.lines) g.EmitLine(l);
        g.SaveExchangeFile(fn);
        EXPECT_EQ(ReadAll(fn), r.bytes) << r.lines.join('|').toStdString() << " utf8 " << r.utf8;
        // Saving leaves the buffer as it was.
        EXPECT_EQ(g.Output().Count(), r.lines.size());  // the buffer is kept
    }
    // No temporary or backup file is left beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"JWC_TEMP.TXT"});
}

// A file read as UTF-16 keeps its texts: written in CP932 when every text fits it, else as
// UTF-8 with its mark, never with "?" in place of what CP932 cannot hold.
TEST(SaveExchangeFile, Utf16TextsOutsideCp932AreWrittenAsUtf8) {
    // Each row writes the input with its own byte-order mark in UTF-16 of either byte order. It
    // then loads the file, writes it back and reads the result again.
    QTemporaryDir dir;
    const QString fn = dir.filePath("JWC_TEMP.TXT");
    const QString foreign = QString::fromUtf16(u"café \U0001F600 한국어 漢字");
    const QString native = QString::fromUtf16(u"漢字①ｱ abc");
    const struct {
        QString text;
        QStringConverter::Encoding encoding;
        QByteArray mark;
        bool utf8;
    } rows[] = {
        {foreign, QStringConverter::Utf16LE, "\xFF\xFE", true},
        {foreign, QStringConverter::Utf16BE, "\xFE\xFF", true},
        {native, QStringConverter::Utf16LE, "\xFF\xFE", false},
        {native, QStringConverter::Utf16BE, "\xFE\xFF", false},
    };
    for (const auto& r : rows) {
        // The first byte of the mark tells the two byte orders apart in the trace label.
        SCOPED_TRACE(r.text.toStdString() + (r.mark[0] == '\xFF' ? " LE" : " BE"));
        QStringEncoder encode(r.encoding);
        const QString input = "hd\r\nlg0\r\nly0\r\nch 0 0 1 0 \"" + r.text + "\r\n";
        WriteAll(fn, r.mark + QByteArray(encode(input)));
        Drawing g;
        g.LoadExchangeFile(fn);
        ASSERT_EQ(g.Entities().texts.Count(), 1);
        g.BeginOutput();
        g.EmitLine("hd");
        g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
        g.SaveExchangeFile(fn);
        const QByteArray out = ReadAll(fn);
        EXPECT_EQ(out.startsWith("\xEF\xBB\xBF"), r.utf8);
        // The input holds no question mark, so any in the output would be a character that could
        // not be encoded.
        EXPECT_FALSE(out.contains('?'));
        Drawing back;
        back.LoadExchangeFile(fn);
        ASSERT_EQ(back.Entities().texts.Count(), 1);
        EXPECT_EQ(back.Entities().texts[0].content, r.text);
    }
}

// A directory standing where the file should go is left as it is, with nothing created beside it.
// A missing directory is not created, and an empty path must just return.
TEST(SaveExchangeFile, TargetThatIsADirectoryOrMissingDirectoryFailsQuietly) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("JWC_TEMP.TXT"));
    Drawing g;
    g.EmitLine("hd");
    g.SaveExchangeFile(dir.filePath("JWC_TEMP.TXT"));
    EXPECT_TRUE(QFileInfo(dir.filePath("JWC_TEMP.TXT")).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{"JWC_TEMP.TXT"});
    g.SaveExchangeFile(dir.filePath("missing/JWC_TEMP.TXT"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    g.SaveExchangeFile(QString());
}

#ifdef Q_OS_UNIX
// A directory that cannot be written: nothing may be left in it. Root may write anywhere, so
// the write runs in a child process that gives up root first.
TEST(SaveExchangeFile, UnwritableDirectoryLeavesNothingBehind) {
    // The subdirectory is given mode 0555, with no write bits. The child exits with 0 after a real
    // run, 2 when the directory is still writable and 3 when root could not be given up; the last
    // two skip the test.
    QTemporaryDir dir;
    const QString sub = dir.filePath("ro");
    ASSERT_TRUE(QDir().mkdir(sub));
    const QByteArray subPath = QFile::encodeName(sub);
    ASSERT_EQ(chmod(subPath.constData(), 0555), 0);
    // fork keeps the change of user out of the test process. The child ends with _exit, so no
    // gtest or static teardown runs in it.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Root ignores the mode, so the child changes group and user first. setgid must come
        // before setuid, because dropping the user first would remove the right to change the
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        if (access(subPath.constData(), W_OK) == 0) _exit(2);  // still writable: cannot test
        Drawing g;
        g.EmitLine("hd");
        g.SaveExchangeFile(sub + "/JWC_TEMP.TXT");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Write permission is given back before the remaining assertions, so the temporary directory
    // can still be removed.
    chmod(subPath.constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2 || WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "no way to make a directory unwritable here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Nothing at all, not even a hidden temporary file, may remain in the read-only directory.
    EXPECT_TRUE(
        QDir(sub).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}
#endif

}  // namespace
