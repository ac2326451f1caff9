// The model's history of the user's additions: marking, taking back, putting back, the counts
// by kind, and the revision that grows with every change.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "model/Drawing.h"

namespace {

// RefusedLine appends a zero-length line, which the model declines. The remaining ops map one to
// one onto the model's calls.
enum class Op { Line, Point, Arc, RefusedLine, TakeBack, PutBack };

// One step of a case: the operation, whether it should take effect, and the expected counts of
// added lines, points and arcs afterwards. These counts are of additions only, not of all
// entities.
struct Step {
    Op op;
    bool ok;  // the operation took effect
    int lines, points, arcs;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

// A drawing with two entities from the host: a line and a circle.
void HostEntities(Drawing& g) {
    // These are appended without MarkAddedSince, so they are never additions. Take back can
    // therefore never remove them.
    g.AppendLine(0, 0, 100, 0);
    g.AppendCircle(50, 50, 10);
}

// Counts the order before appending, then marks everything appended since then as one addition.
// MarkAddedSince reports whether anything was appended. For example, with the two host entities,
// before is 2, and a line makes the order 3.
bool Apply(Drawing& g, Op op, int n) {
    const int before = g.Entities().order.Count();
    switch (op) {
        case Op::Line:
            g.AppendLine(n, 0, n, 10);
            return g.MarkAddedSince(before);
        case Op::Point:
            g.AppendPoint(n, 5);
            return g.MarkAddedSince(before);
        case Op::Arc:
            g.AppendArc(n, 0, 3, 0, 90, 1, 0);
            return g.MarkAddedSince(before);
        case Op::RefusedLine:
            g.AppendLine(n, n, n, n);  // no length: the model takes nothing
            // The order does not grow here, so marking finds nothing and returns false.
            return g.MarkAddedSince(before);
        case Op::TakeBack:
            return g.TakeBackAddition();
        case Op::PutBack:
            return g.PutBackAddition();
    }
    // Not reached for the listed ops.
    return false;
}

TEST(EditHistory, SequencesOfAdditionsTakeBacksAndPutBacks) {
    using enum Op;
    const Case cases[] = {
        {"take back goes newest first across kinds, never into the host's entities",
         {{Line, true, 1, 0, 0},
          {Point, true, 1, 1, 0},
          {Arc, true, 1, 1, 1},
          {TakeBack, true, 1, 1, 0},
          {TakeBack, true, 1, 0, 0},
          {TakeBack, true, 0, 0, 0},
          {TakeBack, false, 0, 0, 0}}},
        {"put back restores the last taken back first",
         {{Line, true, 1, 0, 0},
          {Arc, true, 1, 0, 1},
          {TakeBack, true, 1, 0, 0},
          {TakeBack, true, 0, 0, 0},
          {PutBack, true, 1, 0, 0},
          {PutBack, true, 1, 0, 1},
          {PutBack, false, 1, 0, 1},
          {TakeBack, true, 1, 0, 0}}},
        {"a new addition drops what could be put back",
         {{Line, true, 1, 0, 0},
          {TakeBack, true, 0, 0, 0},
          {Point, true, 0, 1, 0},
          {PutBack, false, 0, 1, 0}}},
        {"an append the model refuses is no addition and keeps the put back",
         {{Line, true, 1, 0, 0},
          {TakeBack, true, 0, 0, 0},
          {RefusedLine, false, 0, 0, 0},
          {PutBack, true, 1, 0, 0}}},
        {"nothing to take back or put back in a fresh drawing",
         {{TakeBack, false, 0, 0, 0}, {PutBack, false, 0, 0, 0}}},
    };
    // Each case starts from a fresh drawing that holds only the two host entities.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing g;
        HostEntities(g);
        int n = 0;
        for (const Step& s : c.steps) {
            // n is the 1-based number of the step. It is used both in the trace and as the
            // coordinate of whatever that step appends.
            SCOPED_TRACE(n);
            // The revision must grow with each step that takes effect and stay put on each step
            // that fails.
            const std::uint64_t before = g.Revision();
            EXPECT_EQ(Apply(g, s.op, ++n), s.ok);
            if (s.ok)
                EXPECT_GT(g.Revision(), before);
            else
                EXPECT_EQ(g.Revision(), before);
            EXPECT_EQ(g.Added().lines, s.lines);
            EXPECT_EQ(g.Added().points, s.points);
            EXPECT_EQ(g.Added().arcs, s.arcs);
            // The host's line and circle stay; the additions follow them.
            EXPECT_EQ(g.Entities().lines.Count(), 1 + s.lines);
            EXPECT_EQ(g.Entities().points.Count(), s.points);
            EXPECT_EQ(g.Entities().arcs.Count(), s.arcs);
            EXPECT_EQ(g.Entities().circles.Count(), 1);
            // The order holds the two host entities plus every addition still present.
            EXPECT_EQ(g.Entities().order.Count(), 2 + s.lines + s.points + s.arcs);
            // Take back is possible exactly when some addition remains.
            EXPECT_EQ(g.CanTakeBack(), s.lines + s.points + s.arcs > 0);
        }
    }
}

TEST(EditHistory, PutBackRestoresTheRecordWithItsOwnAttributes) {
    Drawing g;
    HostEntities(g);
    // The running colour is 3 when the line is appended, so the record carries that colour.
    g.UseColour(3, 1);
    const int before = g.Entities().order.Count();
    g.AppendLine(1, 2, 3, 4);
    ASSERT_TRUE(g.MarkAddedSince(before));
    // The line is copied by value; index 0 is the host's line.
    const LineEntity added = g.Entities().lines[1];
    ASSERT_TRUE(g.TakeBackAddition());
    g.UseColour(5, 1);  // the running state changes meanwhile
    ASSERT_TRUE(g.PutBackAddition());
    ASSERT_EQ(g.Entities().lines.Count(), 2);
    const LineEntity& back = g.Entities().lines[1];
    // The restored record keeps colour 3, not the running colour 5.
    EXPECT_EQ(back.att.colour, added.att.colour);
    EXPECT_EQ(back.x1, 1.0);
    EXPECT_EQ(back.y2, 4.0);
    // The put-back line is the last entry in the order, and that entry refers to line slot 1.
    EXPECT_EQ(g.Entities().order[static_cast<size_t>(g.Entities().order.Count()) - 1].kind,
              kKindLine);
    EXPECT_EQ(g.Entities().order[static_cast<size_t>(g.Entities().order.Count()) - 1].index, 1);
}

TEST(EditHistory, UnchangedRecordsFollowTakeBacksUntilARewrite) {
    Drawing g;
    HostEntities(g);
    for (int i = 0; i < 3; ++i) {
        const int before = g.Entities().order.Count();
        g.AppendLine(i, 0, i, 10);
        ASSERT_TRUE(g.MarkAddedSince(before));
    }
    const std::uint64_t built = g.Revision();
    // All four lines are unchanged since built: the host's line plus three additions.
    EXPECT_EQ(g.UnchangedRecords(kKindLine, built), 4);
    // Two taken back and one new line in a freed slot: only the first two records are as
    // they were.
    ASSERT_TRUE(g.TakeBackAddition());
    ASSERT_TRUE(g.TakeBackAddition());
    const int before = g.Entities().order.Count();
    g.AppendLine(9, 0, 9, 10);
    ASSERT_TRUE(g.MarkAddedSince(before));
    // Relative to built, only the host's line and the first addition are unchanged. Slot 2 now
    // holds the new line.
    EXPECT_EQ(g.UnchangedRecords(kKindLine, built), 2);
    // Relative to the current revision, all three lines that are present count as unchanged.
    EXPECT_EQ(g.UnchangedRecords(kKindLine, g.Revision()), 3);
    EXPECT_GE(g.UnchangedRecords(kKindCircle, built), 1);
    // Taking back and appending do not count as rewrites.
    EXPECT_FALSE(g.RewrittenSince(built));

    // The move by the reference point rewrites the additions in place.
    g.ParseLine(QStringLiteral("hp1 100 200"));
    const std::uint64_t parsed = g.Revision();
    g.MoveAdditionsByReferencePoint();
    EXPECT_TRUE(g.RewrittenSince(parsed));
    // After a rewrite, no line counts as unchanged since parsed, not even the host's line at index
    // 0.
    EXPECT_EQ(g.UnchangedRecords(kKindLine, parsed), 0);
    EXPECT_EQ(g.Entities().lines[0].x1, 0.0);    // the host's line stays
    EXPECT_EQ(g.Entities().lines[1].x1, 100.0);  // the additions move
    EXPECT_EQ(g.Entities().lines[2].y2, 210.0);
}

}  // namespace
