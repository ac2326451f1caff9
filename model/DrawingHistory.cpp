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
            n = entities_.lines.Count();
            break;
        case kKindPoint:
            n = entities_.points.Count();
            break;
        case kKindArc:
            n = entities_.arcs.Count();
            break;
        default:
            return std::numeric_limits<int>::max();  // never taken back: all of them
    }
    for (const Shrink& s : shrinks_)
        if (s.revision > since && s.kind == kind) n = std::min(n, s.count);
    return n;
}

bool Drawing::MarkAddedSince(int before) {
    if (entities_.order.Count() <= before) return false;
    switch (entities_.order.Last().kind) {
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
    const int kind = entities_.order.Last().kind;
    entities_.order.RemoveLast();
    // What is taken back is kept, so that it can be put back.
    if (kind == kKindLine && added_.lines > 0 && entities_.lines.Count() > 0) {
        takenBack_.emplace_back(entities_.lines.Last());
        entities_.lines.RemoveLast();
        --added_.lines;
        shrinks_.push_back({revision_, kind, entities_.lines.Count()});
    } else if (kind == kKindArc && added_.arcs > 0 && entities_.arcs.Count() > 0) {
        takenBack_.emplace_back(entities_.arcs.Last());
        entities_.arcs.RemoveLast();
        --added_.arcs;
        shrinks_.push_back({revision_, kind, entities_.arcs.Count()});
    } else if (kind == kKindPoint && added_.points > 0 && entities_.points.Count() > 0) {
        takenBack_.emplace_back(entities_.points.Last());
        entities_.points.RemoveLast();
        --added_.points;
        shrinks_.push_back({revision_, kind, entities_.points.Count()});
    }
    return true;
}

bool Drawing::PutBackAddition() {
    if (!CanPutBack()) return false;
    const auto entity = takenBack_.back();
    takenBack_.pop_back();
    if (const auto* line = std::get_if<LineEntity>(&entity)) {
        NewEntity(entities_.lines, kKindLine) = *line;
        ++added_.lines;
    } else if (const auto* point = std::get_if<PointEntity>(&entity)) {
        NewEntity(entities_.points, kKindPoint) = *point;
        ++added_.points;
    } else if (const auto* arc = std::get_if<ArcEntity>(&entity)) {
        NewEntity(entities_.arcs, kKindArc) = *arc;
        ++added_.arcs;
    }
    return true;
}

void Drawing::MoveAdditionsByReferencePoint() {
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
}
