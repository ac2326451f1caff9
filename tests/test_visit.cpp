// Reaching entity records by kind: every kind code leads to the record in its own array, entries
// that point outside the valid records are skipped, and kinds are walked in the order given.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/JwwGaibu2.h"
#include "model/JwwVisit.h"

namespace {

// One row per kind: how one entity of it is appended, and where record i of it must be.
struct KindRow {
    const char* name;
    int kind;
    std::function<void(TJGdata&)> append;
    std::function<const void*(const TJGdata&, size_t)> at;
};

const KindRow kKindRows[] = {
    {"Line", kKindLine, [](TJGdata& g) { g.A_Line(0, 0, 1, 1); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntLine[i]; }},
    {"Circle", kKindCircle, [](TJGdata& g) { g.A_Circle(0, 0, 1); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntCirc[i]; }},
    {"Arc", kKindArc, [](TJGdata& g) { g.A_Arc(0, 0, 1, 0, 90, 1, 0); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntArc[i]; }},
    {"Text", kKindText, [](TJGdata& g) { g.A_Text(0, 0, 0, 1, 0, "a"); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntText[i]; }},
    {"Point", kKindPoint, [](TJGdata& g) { g.A_Ten(0, 0); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntPnt[i]; }},
    {"Mark", kKindMark, [](TJGdata& g) { g.A_Mark(0, 0, 1, 0, 1); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntMark[i]; }},
    {"Dim", kKindDim, [](TJGdata& g) { g.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, "x"); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntDim[i]; }},
    // Block inserts come only from the reader.
    {"Block", kKindBlock, [](TJGdata& g) { g.ParseLine(u"BL 1 2 b"); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntBlk[i]; }},
    {"Solid2", kKindSolid2, [](TJGdata& g) { g.A_Solid2(0, 0, 1, 0); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntSld2[i]; }},
    {"Solid3", kKindSolid3, [](TJGdata& g) { g.A_Solid3(0, 0, 1, 0, 0, 1); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntSld3[i]; }},
    {"Solid4", kKindSolid4, [](TJGdata& g) { g.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntSld4[i]; }},
    {"SolidC", kKindSolidC, [](TJGdata& g) { g.A_SolidC(0, 0, 1, 1, 0, 0, 1, 0); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntSldC[i]; }},
    {"SolidE", kKindSolidE, [](TJGdata& g) { g.A_SolidD(0, 0, 1, 1, 0, 0, 1, 0); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntSldE[i]; }},
    {"SolidO", kKindSolidO, [](TJGdata& g) { g.A_SolidO(0, 0, 2, 1, 0, 0, 1, 1); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntSldO[i]; }},
    {"SolidG", kKindSolidG, [](TJGdata& g) { g.A_SolidG(0, 0, 2, 1, 0, 0, 1, 1); },
     [](const TJGdata& g, size_t i) -> const void* { return &g.EntSldG[i]; }},
};

class VisitKind : public testing::TestWithParam<KindRow> {};

TEST_P(VisitKind, EntryLeadsToItsRecordAndNothingElse) {
    const KindRow& row = GetParam();
    TJGdata g;
    row.append(g);
    row.append(g);
    ASSERT_EQ(g.EntN, 2);
    ASSERT_EQ(g.EntNo[1].yn, row.kind);

    int calls = 0;
    const bool visited = VisitEntity(g, g.EntNo[1], [&](auto& e, auto kind) {
        ++calls;
        EXPECT_EQ(static_cast<const void*>(&e), row.at(g, 1));
        EXPECT_EQ(static_cast<int>(kind), row.kind);
        EXPECT_EQ(KindRecords<kind>(g).size(), 2u);
        e.att.Lay = 7;  // the record itself, not a copy
    });
    EXPECT_TRUE(visited);
    EXPECT_EQ(calls, 1);
    int lay = -1;
    VisitEntity(std::as_const(g), g.EntNo[1], [&](const auto& e, auto) { lay = e.att.Lay; });
    EXPECT_EQ(lay, 7);

    // Past the count (the array has room for more), before the start: skipped, not read.
    for (const int no : {2, 999, -1}) {
        EXPECT_FALSE(VisitEntity(g, {row.kind, no}, [&](auto&, auto) { ++calls; })) << no;
    }
    EXPECT_EQ(calls, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, VisitKind, testing::ValuesIn(kKindRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Visit, UnknownKindCodesVisitNothing) {
    TJGdata g;
    g.A_Line(0, 0, 1, 1);
    for (const int yn : {0, -1, 16, 1000}) {
        EXPECT_FALSE(VisitEntity(g, {yn, 0}, [](auto&, auto) { ADD_FAILURE(); })) << yn;
        EXPECT_FALSE(WithKind(yn, [](auto) { ADD_FAILURE(); })) << yn;
    }
}

TEST(Visit, RecordsOfAKindStopAtTheCountAndTheArray) {
    TJGdata g;
    g.A_Line(0, 0, 1, 1);
    g.A_Line(0, 0, 2, 2);
    EXPECT_EQ(KindRecords<kKindLine>(g).size(), 2u);
    EXPECT_EQ(KindRecords<kKindLine>(g).data(), g.EntLine.data());
    EXPECT_TRUE(KindRecords<kKindCircle>(g).empty());
    g.EntLineN = static_cast<int>(g.EntLine.size()) + 5;  // a count beyond the array
    EXPECT_EQ(KindRecords<kKindLine>(g).size(), g.EntLine.size());
    g.EntLineN = -3;
    EXPECT_TRUE(KindRecords<kKindLine>(g).empty());
}

TEST(Visit, KindsAreWalkedInOrderUntilTheCallbackSaysStop) {
    std::vector<int> seen;
    EXPECT_TRUE(ForEachKind(kPickOrder, [&](auto kind) { seen.push_back(kind); }));
    EXPECT_EQ(seen, (std::vector<int>{kKindPoint, kKindMark, kKindLine, kKindCircle, kKindArc,
                                      kKindText, kKindDim, kKindSolid2, kKindSolid3, kKindSolid4,
                                      kKindSolidC, kKindSolidE, kKindSolidO, kKindSolidG}));
    seen.clear();
    EXPECT_FALSE(ForEachKind(kPickOrder, [&](auto kind) {
        seen.push_back(kind);
        return kind != kKindLine;
    }));
    EXPECT_EQ(seen, (std::vector<int>{kKindPoint, kKindMark, kKindLine}));
}

}  // namespace
