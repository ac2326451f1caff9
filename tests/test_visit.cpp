// Reaching entity records by kind: every kind code leads to the record in its own array, entries
// that point outside the valid records are skipped, and kinds are walked in the order given.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/Drawing.h"
#include "model/EntityVisit.h"

namespace {

// One row per kind: how one entity of it is appended, and where record i of it must be.
struct KindRow {
    // Used by the instantiation below as each test's name suffix, so it must be letters and digits
    // only.
    const char* name;
    int kind;
    std::function<void(Drawing&)> append;
    // Gives the address of record i in the kind's own array. Returning void* lets rows of
    // different record types share one signature, and the test compares that address with the one
    // the visitor hands over.
    std::function<const void*(const Drawing&, size_t)> at;
};

// Each row names a different kind, so every kind code with a row is checked once against its own
// array.
const KindRow kKindRows[] = {
    {"Line", kKindLine, [](Drawing& g) { g.AppendLine(0, 0, 1, 1); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().lines[i]; }},
    {"Circle", kKindCircle, [](Drawing& g) { g.AppendCircle(0, 0, 1); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().circles[i]; }},
    {"Arc", kKindArc, [](Drawing& g) { g.AppendArc(0, 0, 1, 0, 90, 1, 0); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().arcs[i]; }},
    {"Text", kKindText, [](Drawing& g) { g.AppendText(0, 0, 0, 1, 0, "a"); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().texts[i]; }},
    {"Point", kKindPoint, [](Drawing& g) { g.AppendPoint(0, 0); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().points[i]; }},
    {"Mark", kKindMark, [](Drawing& g) { g.AppendMark(0, 0, 1, 0, 1); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().marks[i]; }},
    {"Dim", kKindDim, [](Drawing& g) { g.AppendDimension(0, 0, 1, 0, 0, 0, 1, 0, "x"); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().dimensions[i]; }},
    // Block inserts come only from the reader.
    {"Block", kKindBlock, [](Drawing& g) { g.ParseLine(u"BL 1 2 b"); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().blocks[i]; }},
    {"Solid2", kKindSolid2, [](Drawing& g) { g.AppendSolid2(0, 0, 1, 0); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().twoPointSolids[i]; }},
    {"Solid3", kKindSolid3, [](Drawing& g) { g.AppendSolid3(0, 0, 1, 0, 0, 1); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().triangleSolids[i]; }},
    {"Solid4", kKindSolid4, [](Drawing& g) { g.AppendSolid4(0, 0, 1, 0, 1, 1, 0, 1); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().quadSolids[i]; }},
    {"SolidC", kKindSolidC, [](Drawing& g) { g.AppendSolidC(0, 0, 1, 1, 0, 0, 1, 0); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().arcSolidsSc[i]; }},
    {"SolidE", kKindSolidE, [](Drawing& g) { g.AppendSolidD(0, 0, 1, 1, 0, 0, 1, 0); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().arcSolidsSe[i]; }},
    {"SolidO", kKindSolidO, [](Drawing& g) { g.AppendSolidO(0, 0, 2, 1, 0, 0, 1, 1); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().ringSolidsSo[i]; }},
    {"SolidG", kKindSolidG, [](Drawing& g) { g.AppendSolidG(0, 0, 2, 1, 0, 0, 1, 1); },
     [](const Drawing& g, size_t i) -> const void* { return &g.Entities().ringSolidsSg[i]; }},
};

// Every row below becomes a separate test case named after its row.
class VisitKind : public testing::TestWithParam<KindRow> {};

TEST_P(VisitKind, EntryLeadsToItsRecordAndNothingElse) {
    const KindRow& row = GetParam();
    Drawing g;
    // The kind is appended twice and entry 1 is visited. A visitor that wrongly reached record 0
    // of the right array would then point at the wrong address.
    row.append(g);
    row.append(g);
    // The order list holds one entry per appended entity, so two appends give a count of 2.
    ASSERT_EQ(g.Entities().order.Count(), 2);
    ASSERT_EQ(g.Entities().order[1].kind, row.kind);

    int calls = 0;
    // The kind is passed to the callback as a compile-time value, which is why it can serve as the
    // template argument of KindRecords below.
    const bool visited = VisitEntity(g, g.Entities().order[1], [&](auto& e, auto kind) {
        ++calls;
        EXPECT_EQ(static_cast<const void*>(&e), row.at(g, 1));
        EXPECT_EQ(static_cast<int>(kind), row.kind);
        // This proves the callback's kind selects the same array: both appended records are in the
        // span.
        EXPECT_EQ(KindRecords<kind>(g).size(), 2u);
    });
    EXPECT_TRUE(visited);
    // The callback runs exactly once per successful visit.
    EXPECT_EQ(calls, 1);

    // Past the count (the array has room for more), before the start: skipped, not read.
    for (const int no : {2, 999, -1}) {
        // The entries are built by hand. Index 2 equals the count, 999 is far past it and -1 is
        // before the start. Each visit must return false without calling back.
        EXPECT_FALSE(VisitEntity(g, {row.kind, no}, [&](auto&, auto) { ++calls; })) << no;
    }
    // The count is still 1, from the valid visit above, so none of the three bad entries reached
    // the callback.
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VisitKind, testing::ValuesIn(kKindRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Visit, UnknownKindCodesVisitNothing) {
    Drawing g;
    g.AppendLine(0, 0, 1, 1);
    // None of these codes is a kind. Both dispatchers must return false and never call back, since
    // any call would record a failure.
    for (const int yn : {0, -1, 16, 1000}) {
        EXPECT_FALSE(VisitEntity(g, {yn, 0}, [](auto&, auto) { ADD_FAILURE(); })) << yn;
        EXPECT_FALSE(WithKind(yn, [](auto) { ADD_FAILURE(); })) << yn;
    }
}

TEST(Visit, RecordsOfAKindAreTheListUpToItsCount) {
    Drawing g;
    g.AppendLine(0, 0, 1, 1);
    g.AppendLine(0, 0, 2, 2);
    EXPECT_EQ(KindRecords<kKindLine>(g).size(), 2u);
    // The span starts at the array's own first element, so it views the records in place.
    EXPECT_EQ(KindRecords<kKindLine>(g).data(), g.Entities().lines.begin());
    // A kind with nothing appended gives an empty span.
    EXPECT_TRUE(KindRecords<kKindCircle>(g).empty());
}

TEST(Visit, KindsAreWalkedInOrderUntilTheCallbackSaysStop) {
    std::vector<int> seen;
    // A callback that returns nothing counts as "go on". The walk then covers the whole order and
    // ForEachKind returns true. The expected list below has no Block entry.
    EXPECT_TRUE(ForEachKind(kPickOrder, [&](auto kind) { seen.push_back(kind); }));
    EXPECT_EQ(seen, (std::vector<int>{kKindPoint, kKindMark, kKindLine, kKindCircle, kKindArc,
                                      kKindText, kKindDim, kKindSolid2, kKindSolid3, kKindSolid4,
                                      kKindSolidC, kKindSolidE, kKindSolidO, kKindSolidG}));
    seen.clear();
    // Returning false stops the walk after the current kind. ForEachKind then returns false, and
    // Line, the kind that stopped it, is the last one seen.
    EXPECT_FALSE(ForEachKind(kPickOrder, [&](auto kind) {
        seen.push_back(kind);
        return kind != kKindLine;
    }));
    EXPECT_EQ(seen, (std::vector<int>{kKindPoint, kKindMark, kKindLine}));
}

}  // namespace
