// The revision of the drawing and the history of the user's additions: marking, taking back,
// putting back, and the move by the reference point before the additions are written.
#include <algorithm>
#include <limits>

#include "model/Drawing.h"

void Drawing::Rewritten() {
    Changed();
    rewrittenAt_ = revision_;
    shrinks_.clear();
}

int Drawing::UnchangedRecords(int kind, std::uint64_t since) const {
    if (RewrittenSince(since)) return 0;
    int n = 0;
    switch (kind) {
        case kKindLine:
            n = EntLineN;
            break;
        case kKindPoint:
            n = EntPntN;
            break;
        case kKindArc:
            n = EntArcN;
            break;
        default:
            return std::numeric_limits<int>::max();  // never taken back: all of them
    }
    for (const Shrink& s : shrinks_)
        if (s.revision > since && s.kind == kind) n = std::min(n, s.count);
    return n;
}

bool Drawing::MarkAddedSince(int before) {
    if (EntN <= before) return false;
    switch (EntNo[static_cast<size_t>(EntN) - 1].yn) {
        case kKindLine:
            ++added_.lines;
            break;
        case kKindPoint:
            ++added_.points;
            break;
        case kKindArc:
            ++added_.arcs;
            break;
        default:
            return false;
    }
    takenBack_.clear();
    return true;
}

bool Drawing::TakeBackAddition() {
    if (!CanTakeBack()) return false;
    Changed();
    const int kind = EntNo[static_cast<size_t>(EntN) - 1].yn;
    --EntN;
    // What is taken back is kept, so that it can be put back.
    if (kind == kKindLine && added_.lines > 0 && EntLineN > 0) {
        takenBack_.emplace_back(EntLine[static_cast<size_t>(--EntLineN)]);
        --added_.lines;
        shrinks_.push_back({revision_, kind, EntLineN});
    } else if (kind == kKindArc && added_.arcs > 0 && EntArcN > 0) {
        takenBack_.emplace_back(EntArc[static_cast<size_t>(--EntArcN)]);
        --added_.arcs;
        shrinks_.push_back({revision_, kind, EntArcN});
    } else if (kind == kKindPoint && added_.points > 0 && EntPntN > 0) {
        takenBack_.emplace_back(EntPnt[static_cast<size_t>(--EntPntN)]);
        --added_.points;
        shrinks_.push_back({revision_, kind, EntPntN});
    }
    return true;
}

bool Drawing::PutBackAddition() {
    if (!CanPutBack()) return false;
    const auto entity = takenBack_.back();
    takenBack_.pop_back();
    if (const auto* line = std::get_if<LineEntity>(&entity)) {
        NewEntity(EntLine, EntLineN, kKindLine) = *line;
        ++added_.lines;
    } else if (const auto* point = std::get_if<PointEntity>(&entity)) {
        NewEntity(EntPnt, EntPntN, kKindPoint) = *point;
        ++added_.points;
    } else if (const auto* arc = std::get_if<ArcEntity>(&entity)) {
        NewEntity(EntArc, EntArcN, kKindArc) = *arc;
        ++added_.arcs;
    }
    return true;
}

void Drawing::MoveAdditionsByReferencePoint() {
    if (IPoints.size() < 2) return;
    Rewritten();
    const double x = IPoints[1].x;
    const double y = IPoints[1].y;
    // The additions are the last entries of their arrays.
    for (int i = std::max(0, EntLineN - added_.lines); i < EntLineN; ++i) {
        LineEntity& e = EntLine[static_cast<size_t>(i)];
        e.x1 += x;
        e.x2 += x;
        e.y1 += y;
        e.y2 += y;
    }
    for (int i = std::max(0, EntPntN - added_.points); i < EntPntN; ++i) {
        PointEntity& e = EntPnt[static_cast<size_t>(i)];
        e.px += x;
        e.py += y;
    }
    for (int i = std::max(0, EntArcN - added_.arcs); i < EntArcN; ++i) {
        ArcEntity& e = EntArc[static_cast<size_t>(i)];
        e.cx += x;
        e.cy += y;
    }
}
