// The revision of the drawing and the history of the user's additions: marking, taking back,
// putting back, and the move by the reference point before the additions are written.
#include <algorithm>
#include <limits>

#include "model/Drawing.h"

// Records the revision after Changed() as the point at which any record may have moved, and drops
// the shrinks collected so far.
void Drawing::Rewritten() {
    Changed();
    rewrittenAt_ = revision_;
    shrinks_.clear();
}

// Returns how many leading records of this kind are untouched since revision since. The result is
// 0 after a rewrite; otherwise it is the current count, lowered to the smallest count a take-back
// left after since. Example: 10 lines, two taken back leaving 8, then 3 appended gives 11 now but
// returns 8.
int Drawing::UnchangedRecords(int kind, std::uint64_t since) const {
    if (RewrittenSince(since)) return 0;
    int n = 0;
    switch (kind) {
        case kKindLine:
            n = entities_.lines.Count();
            break;
        case kKindPoint:
            n = entities_.points.Count();
            break;
        case kKindArc:
            n = entities_.arcs.Count();
            break;
        case kKindCircle:
            n = entities_.circles.Count();
            break;
        // Only these four kinds are ever taken back, so every record of any other kind counts as
        // unchanged.
        default:
            return std::numeric_limits<int>::max();  // never taken back: all of them
    }
    for (const Shrink& s : shrinks_)
        if (s.revision > since && s.kind == kind) n = std::min(n, s.count);
    return n;
}

// Only lines, points, arcs and circles can form additions. A null result tells MarkAddedSince to
// refuse the whole range.
int* Drawing::AddedCount(int kind) {
    switch (kind) {
        case kKindLine:
            return &added_.lines;
        case kKindPoint:
            return &added_.points;
        case kKindArc:
            return &added_.arcs;
        case kKindCircle:
            return &added_.circles;
        default:
            return nullptr;
    }
}

// Marks the entities from index before to the end as one addition, all or nothing: one entity of
// another kind leaves every count unchanged. A new addition empties the put-back stacks.
bool Drawing::MarkAddedSince(int before) {
    const int count = entities_.order.Count();
    if (count <= before || before < 0) return false;
    const auto order = entities_.order.Span();
    for (int i = before; i < count; ++i)
        if (!AddedCount(order[static_cast<std::size_t>(i)].kind)) return false;
    for (int i = before; i < count; ++i) ++*AddedCount(order[static_cast<std::size_t>(i)].kind);
    additions_.push_back(count - before);
    takenBack_.clear();
    takenBackSizes_.clear();
    return true;
}

// Requires a non-empty order whose newest entity is one of the four addable kinds, since
// AddedCount is dereferenced. Each removal logs a shrink for UnchangedRecords.
void Drawing::TakeBackNewest() {
    const int kind = entities_.order.Last().kind;
    entities_.order.RemoveLast();
    --*AddedCount(kind);
    auto keep = [&](auto& list) {
        takenBack_.emplace_back(list.Last());
        list.RemoveLast();
        shrinks_.push_back({revision_, kind, list.Count()});
    };
    if (kind == kKindLine) {
        keep(entities_.lines);
    } else if (kind == kKindArc) {
        keep(entities_.arcs);
    } else if (kind == kKindPoint) {
        keep(entities_.points);
    } else if (kind == kKindCircle) {
        keep(entities_.circles);
    }
}

bool Drawing::TakeBackAddition() {
    if (!CanTakeBack()) return false;
    Changed();
    // Clamped so that an addition larger than the order cannot remove past its start.
    const int size = std::min(additions_.back(), entities_.order.Count());
    additions_.pop_back();
    for (int i = 0; i < size; ++i) TakeBackNewest();
    takenBackSizes_.push_back(size);
    return true;
}

bool Drawing::PutBackAddition() {
    if (!CanPutBack()) return false;
    const int size = takenBackSizes_.back();
    takenBackSizes_.pop_back();
    // takenBack_ is a stack. The entities return in the reverse of their take-back, so their
    // original order is restored: C, B, A taken back come back A, B, C.
    for (int i = 0; i < size && !takenBack_.empty(); ++i) {
        const auto entity = takenBack_.back();
        takenBack_.pop_back();
        if (const auto* line = std::get_if<LineEntity>(&entity)) {
            NewEntity(entities_.lines, kKindLine) = *line;
        } else if (const auto* point = std::get_if<PointEntity>(&entity)) {
            NewEntity(entities_.points, kKindPoint) = *point;
        } else if (const auto* arc = std::get_if<ArcEntity>(&entity)) {
            NewEntity(entities_.arcs, kKindArc) = *arc;
        } else if (const auto* circle = std::get_if<CircleEntity>(&entity)) {
            NewEntity(entities_.circles, kKindCircle) = *circle;
        }
        ++*AddedCount(entities_.order.Last().kind);
    }
    additions_.push_back(size);
    return true;
}

void Drawing::MoveAdditionsByReferencePoint() {
    // Needs reference point 1, because entry 0 is unused. Rewritten() is called because records
    // already written may now change.
    if (header_.referencePoints.size() < 2) return;
    Rewritten();
    const double x = header_.referencePoints[1].x;
    const double y = header_.referencePoints[1].y;
    // The additions are the last entries of their arrays.
    for (int i = std::max(0, entities_.lines.Count() - added_.lines); i < entities_.lines.Count();
         ++i) {
        LineEntity& e = entities_.lines[static_cast<size_t>(i)];
        e.x1 += x;
        e.x2 += x;
        e.y1 += y;
        e.y2 += y;
    }
    for (int i = std::max(0, entities_.points.Count() - added_.points);
         i < entities_.points.Count(); ++i) {
        PointEntity& e = entities_.points[static_cast<size_t>(i)];
        e.px += x;
        e.py += y;
    }
    for (int i = std::max(0, entities_.arcs.Count() - added_.arcs); i < entities_.arcs.Count();
         ++i) {
        ArcEntity& e = entities_.arcs[static_cast<size_t>(i)];
        e.cx += x;
        e.cy += y;
    }
    for (int i = std::max(0, entities_.circles.Count() - added_.circles);
         i < entities_.circles.Count(); ++i) {
        CircleEntity& e = entities_.circles[static_cast<size_t>(i)];
        e.cx += x;
        e.cy += y;
    }
}
