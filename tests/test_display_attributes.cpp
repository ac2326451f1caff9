// Display attribute tables: the pen-number rule, the default tables the main window sets up,
// and the neutral values of the accessors outside the tables.
#include <gtest/gtest.h>

#include "render/DisplayAttributes.h"

namespace {

// Table-driven checks of the display-attribute tables: pen numbers map to table indices, the
// defaults from CreateDisplayAttributes hold exact colours, widths and point radii, and accessors
// given a pen, layer or line type outside the tables return neutral values. Setters given an index
// outside their table are expected to change nothing. Each PenRow holds one pen's expected colour,
// width and point radius.
struct PenRow {
    int pen;
    int color;
    double width;
    double tenR;
};

TEST(GraAtt, DefaultPenTableAfterSetUp) {
    auto a = CreateDisplayAttributes();
    // Colours written as R, G, B and packed here, so the table is checked against the
    // channel values and not against the hexadecimal literals of the implementation.
    auto rgb = [](int r, int g, int b) { return r + g * 256 + b * 65536; };
    // Colours pack as r + 256·g + 65536·b, so rgb(0, 192, 192) is 49152 + 12582912 = 12632064, and
    // pure red rgb(255, 0, 0) is 0x0000FF.
    const PenRow rows[] = {
        {1, rgb(0, 192, 192), 0.1, 0.2},
        {2, rgb(0, 0, 0), 0.15, 0.3},
        {3, rgb(0, 192, 0), 0.2, 0.4},
        {4, rgb(192, 192, 0), 0.25, 0.5},
        {5, rgb(192, 0, 192), 0.3, 0.5},
        {6, rgb(0, 0, 255), 0.35, 0.5},
        {7, rgb(0, 128, 128), 0.4, 0.5},
        {8, rgb(255, 0, 128), 0.5, 0.5},
        {9, rgb(255, 128, 255), 0.01, 0.2},
        {101, rgb(0, 0, 0), 0.18, 0.2},
        {102, rgb(255, 0, 0), 0.18, 0.2},
        {103, rgb(0, 255, 0), 0.18, 0.2},
        {104, rgb(0, 0, 255), 0.18, 0.2},
        {105, rgb(255, 255, 0), 0.18, 0.2},
        {106, rgb(255, 0, 255), 0.18, 0.2},
        {107, rgb(0, 255, 255), 0.18, 0.2},
        {108, rgb(0, 0, 0), 0.18, 0.2},
        {109, rgb(192, 0, 128), 0.18, 0.2},
        {110, rgb(192, 128, 64), 0.18, 0.2},
        {111, rgb(255, 128, 0), 0.18, 0.2},
        {112, rgb(128, 192, 128), 0.18, 0.2},
        {113, rgb(0, 128, 255), 0.18, 0.2},
        {114, rgb(128, 64, 255), 0.18, 0.2},
        {115, rgb(192, 192, 192), 0.18, 0.2},
        {116, rgb(128, 128, 128), 0.18, 0.2},
        {117, 0, 0.18, 0.2},
        {200, 0, 0.18, 0.2},
        {356, 0, 0.18, 0.2},
        // Pens without an entry: background colour, width 0, point radius 0.1.
        {0, 0xFFFFFF, 0.0, 0.1},
        {10, 0xFFFFFF, 0.0, 0.1},
        {100, 0xFFFFFF, 0.0, 0.1},
        {357, 0xFFFFFF, 0.0, 0.1},
        {-1, 0xFFFFFF, 0.0, 0.1},
    };
    for (const PenRow& r : rows) {
        SCOPED_TRACE(r.pen);
        EXPECT_EQ(a->PenColour(r.pen), r.color);
        EXPECT_DOUBLE_EQ(a->PenWidth(r.pen), r.width);
        // The tenR column is compared with PenPointRadius.
        EXPECT_DOUBLE_EQ(a->PenPointRadius(r.pen), r.tenR);
    }
}

TEST(GraAtt, PenNumberToIndex) {
    // Pens 1–9 map to indices 0–8 and pens 101–356 to pen − 92, so 101 gives 9 and 356 gives 264;
    // every other number gives −1.
    const std::pair<int, int> rows[] = {{1, 0},   {9, 8},     {10, -1},  {0, -1}, {100, -1},
                                        {101, 9}, {356, 264}, {357, -1}, {-5, -1}};
    for (auto [pen, idx] : rows) EXPECT_EQ(DisplayAttributes::PenIndex(pen), idx) << pen;
    // Raw-index access reaches the same entry as the pen number.
    DisplayAttributes a;
    a.SetPenLook(150, 0x123456, 0.7, 0.9);
    // Pen 150 sits at raw index 150 − 92 = 58, so writing by pen number and reading by index must
    // meet.
    EXPECT_EQ(a.PenColourAt(150 - 92), 0x123456);
    EXPECT_DOUBLE_EQ(a.PenWidth(150), 0.7);
    // Index 265 is one past the last entry (PenCount is 9 + 256 = 265) and reads as the background
    // colour.
    EXPECT_EQ(a.PenColourAt(265), a.BackColour());
    a.SetPenLook(99, 1, 1, 1);  // no entry: changes nothing
    EXPECT_EQ(a.PenColour(99), a.BackColour());
}

TEST(GraAtt, ScalarDefaultsAndFlags) {
    auto a = CreateDisplayAttributes();
    EXPECT_FALSE(a->DisplayMode());
    EXPECT_FALSE(a->PrintModeOn());
    EXPECT_EQ(a->BackgroundNo(), 0);
    EXPECT_EQ(a->BackColour(), 0xFFFFFF);
    EXPECT_EQ(a->ForeColour(), 0);
    EXPECT_EQ(a->GreyColour(), 0x808080);
    EXPECT_EQ(a->AuxiliaryShown(), 1);
    EXPECT_EQ(a->ReferenceShown(), 0);
    EXPECT_TRUE(a->HatchShown());
    EXPECT_TRUE(a->DashedShown());
    EXPECT_EQ(a->LayerCount(), 256);
    // The three counts fix the table sizes that the index rules above depend on.
    EXPECT_EQ(a->PenCount(), 265);
    EXPECT_EQ(a->PatternTableCount(), 50);

    a->SetAuxiliaryShown(0);
    EXPECT_EQ(a->AuxiliaryShown(), 0);
    // A negative value is expected to read back as 1, not as the value passed.
    a->SetAuxiliaryShown(-7);
    EXPECT_EQ(a->AuxiliaryShown(), 1);
}

TEST(GraAtt, BackColorSchemes) {
    DisplayAttributes a;
    // Scheme 1 swaps to a black background with a white foreground.
    a.SetBackground(1);
    EXPECT_EQ(a.BackgroundNo(), 1);
    EXPECT_EQ(a.BackColour(), 0x000000);
    EXPECT_EQ(a.ForeColour(), 0xFFFFFF);
    // Unknown scheme numbers change nothing.
    a.SetBackground(2);
    a.SetBackground(-1);
    EXPECT_EQ(a.BackgroundNo(), 1);
    EXPECT_EQ(a.BackColour(), 0x000000);
    EXPECT_EQ(a.ForeColour(), 0xFFFFFF);
    // On black, the black pens follow the foreground so they stay visible.
    a.SetDefaultPenColours();
    // Pens 2 and 101 are black in the default table, and pen 300 is 0, so on black all three take
    // the foreground; red pen 102 keeps 0x0000FF.
    EXPECT_EQ(a.PenColour(2), 0xFFFFFF);
    EXPECT_EQ(a.PenColour(101), 0xFFFFFF);
    EXPECT_EQ(a.PenColour(300), 0xFFFFFF);
    EXPECT_EQ(a.PenColour(102), 0x0000FF);
    a.SetBackground(0);
    EXPECT_EQ(a.BackColour(), 0xFFFFFF);
    EXPECT_EQ(a.ForeColour(), 0x000000);
}

TEST(GraAtt, LayerTable) {
    auto a = CreateDisplayAttributes();
    const struct {
        int n;
        const char* gna;
        const char* nam;
    } rows[] = {
        {0, "[0] ", "(0) "}, {0x1F, "[1] ", "(F) "}, {0xA3, "[A] ", "(3) "}, {255, "[F] ", "(F) "}};
    // The group name takes the high hex digit and the name the low one: 0xA3 gives "[A] " and "(3)
    // ".
    for (const auto& r : rows) {
        EXPECT_EQ(a->LayerState(r.n), 1);
        EXPECT_DOUBLE_EQ(a->LayerScale(r.n), 1.0);
        EXPECT_EQ(a->LayerGroupName(r.n), QString(r.gna));
        EXPECT_EQ(a->LayerName(r.n), QString(r.nam));
    }
    // Layers outside 0–255 report state 1 and an empty name.
    for (int n : {-1, 256, 100000}) {
        EXPECT_EQ(a->LayerState(n), 1) << n;
        EXPECT_EQ(a->LayerName(n), QString()) << n;
    }
    a->SetLayer(17, 3, 2.0, "g", "l");
    EXPECT_EQ(a->LayerState(17), 3);
    a->SetLayer(256, 3, 2.0, "g", "l");  // outside: ignored
    EXPECT_EQ(a->LayerState(256), 1);
}

TEST(GraAtt, LineTypeTableAccessors) {
    DisplayAttributes a;
    // Line types 1–9 map to 0–8, 11–19 to 9–17 and 31–62 to 18–49; 0, 10, 20 and 63 fall between
    // or outside these runs and give −1.
    const std::pair<int, int> idx[] = {{1, 0},   {9, 8},   {10, -1}, {11, 9},  {19, 17},
                                       {20, -1}, {31, 18}, {62, 49}, {63, -1}, {0, -1}};
    for (auto [lt, i] : idx) EXPECT_EQ(DisplayAttributes::PatternIndex(lt), i) << lt;

    a.SetPatternCount(2, 40);
    // A count of 40 is capped at 32 elements, which is why element 32 lies outside the pattern.
    EXPECT_EQ(a.PatternCount(2), 32);
    a.SetPatternElement(2, 3, 1.5);
    a.SetPatternElement(2, 32, 9.0);  // outside the pattern: ignored
    a.SetPatternLength(2, 4.0);
    // Scaling by 2 multiplies elements and lengths alike: element 3 goes from 1.5 to 3.0 and the
    // length from 4.0 to 8.0.
    a.ScalePatterns(2.0);
    EXPECT_DOUBLE_EQ(a.PatternElement(2, 3), 3.0);
    EXPECT_DOUBLE_EQ(a.PatternLength(2), 8.0);
    // A negative factor leaves the patterns as they are.
    a.ScalePatterns(-1.0);
    EXPECT_DOUBLE_EQ(a.PatternLength(2), 8.0);
    a.SetPatternAmplitude(10, 5.0);  // no such line type
    EXPECT_DOUBLE_EQ(a.PatternAmplitude(10), 0.0);
    // Pattern returns the element array itself, so it shows the scaled value too.
    EXPECT_DOUBLE_EQ(a.Pattern(2)[3], 3.0);
}

}  // namespace
