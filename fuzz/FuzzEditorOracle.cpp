/*
 * Checks an editor core under fuzzing against a record the oracle keeps for itself. The raw input
 * is split into event blocks of a fixed size, and the bytes left over form the drawing. The oracle
 * takes the entity counts at load and before each step. After each step, Follow records a newly
 * added entity, or drops the newest record when one entity is taken back. CheckState then compares
 * the core's counters, the model's counts and the tail of its order index with the record, and
 * checks that the view is finite. The calls are expected as Before and After around each event,
 * then AfterOk or AfterCancel once the window is closed.
 */
#include "fuzz/FuzzEditorOracle.h"

#include <cmath>

#include <QDir>

#include "editor/EditorCore.h"
#include "fuzz/FuzzHostSteps.h"
#include "fuzz/FuzzSupport.h"
#include "model/Drawing.h"
#include "render/ViewWindow.h"

FuzzEditorInput FuzzSplitEditorInput(const uint8_t* data, size_t size, int maxEvents,
                                     size_t eventBytes) {
    FuzzInput in(data, size);
    FuzzEditorInput out;
    // The event count is read first, from 0 to maxEvents. Each event then takes exactly eventBytes
    // bytes, and whatever follows is the drawing.
    out.events.resize(static_cast<size_t>(in.Int(0, maxEvents)));
    for (QByteArray& e : out.events) {
        e.resize(static_cast<qsizetype>(eventBytes));
        for (char& b : e) b = static_cast<char>(in.Byte());
    }
    out.drawing = in.RestBytes();
    return out;
}

QString FuzzEditorFolder(const QString& name) {
    // The path ends in a slash so that file names can be appended to it; mkpath also creates any
    // missing parent folders.
    const QString folder = FuzzDir() + name + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

FuzzEditorOracle::FuzzEditorOracle(EditorCore& core, const QByteArray& drawing, const QString& dir)
    : core_(core), drawing_(drawing), dir_(dir) {
    FUZZ_CHECK(Open(), QStringLiteral("the window did not open"));
    // The counts at load are the baseline: CheckState measures every later count as this baseline
    // plus the record.
    loaded_ = Now();
    before_ = loaded_;
    CheckState(QStringLiteral("after showing"));
}

bool FuzzEditorOracle::Open() const {
    // The window counts as open while the core has a model.
    return core_.Model() != nullptr;
}

FuzzEditorOracle::Counts FuzzEditorOracle::Now() const {
    const Drawing& g = *core_.Model();
    return {g.Entities().lines.Count(), g.Entities().points.Count(), g.Entities().arcs.Count(),
            g.Entities().order.Count()};
}

void FuzzEditorOracle::Before() {
    // With the window closed, before_ keeps the last counts taken.
    if (Open()) before_ = Now();
}

void FuzzEditorOracle::After(const QString& what) {
    // A closed window has no model to count.
    if (!Open()) return;
    Follow(what);
    CheckState(what);
}

void FuzzEditorOracle::AfterOk(bool hadAdded) {
    // On OK the window must be closed exactly when entities were added; the written file is
    // checked only in that case.
    FUZZ_CHECK(hadAdded == !Open(), QStringLiteral("OK with %1 entities added: window %2")
                                        .arg(added_.size())
                                        .arg(Open() ? "open" : "closed"));
    if (!Open()) CheckWritten();
}

void FuzzEditorOracle::AfterCancel() {
    FUZZ_CHECK(!Open(), QStringLiteral("Cancel left the window open"));
    // Cancel must leave the exchange file byte for byte as it was loaded.
    FUZZ_CHECK(FuzzReadFile(dir_ + QStringLiteral("JWC_TEMP.TXT")) == drawing_,
               QStringLiteral("Cancel changed JWC_TEMP.TXT"));
}

void FuzzEditorOracle::Follow(const QString& what) {
    const Drawing& g = *core_.Model();
    const Counts now = Now();
    const Counts& before = before_;
    // With one entity more, the new one is taken to be the last entry of the order index, and its
    // record is copied by kind. A kind that is not a line, point or arc adds no record and fails
    // the check below.
    if (now.all == before.all + 1) {
        const EntityRef last =
            g.Entities().order[static_cast<size_t>(g.Entities().order.Count()) - 1];
        if (last.kind == kKindLine)
            added_.emplace_back(g.Entities().lines[static_cast<size_t>(last.index)]);
        if (last.kind == kKindPoint)
            added_.emplace_back(g.Entities().points[static_cast<size_t>(last.index)]);
        if (last.kind == kKindArc)
            added_.emplace_back(g.Entities().arcs[static_cast<size_t>(last.index)]);
        FUZZ_CHECK(last.kind == kKindLine || last.kind == kKindPoint || last.kind == kKindArc,
                   what + QStringLiteral(": added an entity of kind %1").arg(last.kind));
    } else if (now.all == before.all - 1) {
        FUZZ_CHECK(!added_.empty(), what + QStringLiteral(": took back an entity not added"));
        added_.pop_back();
    } else {
        // Any other change, such as two entities added in one step, fails.
        FUZZ_CHECK(now.all == before.all,
                   what + QStringLiteral(": %1 entities became %2").arg(before.all).arg(now.all));
    }
}

void FuzzEditorOracle::CheckState(const QString& what) {
    const Drawing& g = *core_.Model();
    FuzzCheckModel(g);
    const ViewWindow& v = core_.View();
    // The scale must also be positive.
    const bool viewFinite = std::isfinite(v.ViewMinX) && std::isfinite(v.ViewMinY) &&
                            std::isfinite(v.ViewMaxX) && std::isfinite(v.ViewMaxY) &&
                            std::isfinite(v.ViewScale) && v.ViewScale > 0.0;
    FUZZ_CHECK(viewFinite, what + QStringLiteral(": view %1 %2 %3 %4 scale %5")
                                      .arg(v.ViewMinX)
                                      .arg(v.ViewMinY)
                                      .arg(v.ViewMaxX)
                                      .arg(v.ViewMaxY)
                                      .arg(v.ViewScale));

    // The counters against the entities added, kind by kind, and the model beyond what the
    // host passed.
    int lines = 0, points = 0, arcs = 0;
    for (const Added& a : added_) {
        // Each bool adds 1 for a record of that kind.
        lines += std::holds_alternative<LineEntity>(a);
        points += std::holds_alternative<PointEntity>(a);
        arcs += std::holds_alternative<ArcEntity>(a);
    }
    const Counts now = Now();
    // Each model count must equal the count at load plus the records of that kind. The total must
    // also match, and the core's own counters must equal the records.
    const bool counters = core_.Added().lines == lines && core_.Added().points == points &&
                          core_.Added().arcs == arcs && now.lines == loaded_.lines + lines &&
                          now.points == loaded_.points + points &&
                          now.arcs == loaded_.arcs + arcs &&
                          now.all == loaded_.all + static_cast<int>(added_.size());
    FUZZ_CHECK(counters, what + QStringLiteral(": counters %1 %2 %3, added %4 %5 %6, model %7 "
                                               "%8 %9 of %10")
                                    .arg(core_.Added().lines)
                                    .arg(core_.Added().points)
                                    .arg(core_.Added().arcs)
                                    .arg(lines)
                                    .arg(points)
                                    .arg(arcs)
                                    .arg(now.lines)
                                    .arg(now.points)
                                    .arg(now.arcs)
                                    .arg(now.all));
    // The added entities are the last entries of the index, in the order they were added.
    for (size_t i = 0; i < added_.size(); ++i) {
        const EntityRef e = g.Entities().order[static_cast<size_t>(loaded_.all) + i];
        // A record that is neither a line nor a point is counted as an arc.
        const int kind = std::holds_alternative<LineEntity>(added_[i])    ? kKindLine
                         : std::holds_alternative<PointEntity>(added_[i]) ? kKindPoint
                                                                          : kKindArc;
        FUZZ_CHECK(e.kind == kind, what + QStringLiteral(": entry %1 is kind %2, added %3")
                                              .arg(loaded_.all + static_cast<int>(i))
                                              .arg(e.kind)
                                              .arg(kind));
    }
}

// The loaded drawing plus the recorded entities, written as OK writes it, against the file
// OK wrote: the host must read the same steps from both.
void FuzzEditorOracle::CheckWritten() {
    Drawing want;
    FuzzReadModel(want, drawing_);
    // A loaded drawing with no entities and at least two reference points expects the additions
    // shifted by the second one. With that point at (10, 5), a recorded line from (0, 0) to (1, 1)
    // is expected from (10, 5) to (11, 6).
    const bool movedByRefPoint =
        want.Entities().order.Count() == 0 && want.Header().referencePoints.size() >= 2;
    const double mx = movedByRefPoint ? want.Header().referencePoints[1].x : 0.0;
    const double my = movedByRefPoint ? want.Header().referencePoints[1].y : 0.0;
    want.BeginOutput();
    // The record is taken by value, so the shift leaves added_ unchanged for later checks.
    for (Added a : added_) {
        if (auto* l = std::get_if<LineEntity>(&a)) {
            l->x1 += mx;
            l->x2 += mx;
            l->y1 += my;
            l->y2 += my;
            want.AppendRecord<kKindLine>() = *l;
        } else if (auto* p = std::get_if<PointEntity>(&a)) {
            p->px += mx;
            p->py += my;
            want.AppendRecord<kKindPoint>() = *p;
        } else if (auto* c = std::get_if<ArcEntity>(&a)) {
            c->cx += mx;
            c->cy += my;
            want.AppendRecord<kKindArc>() = *c;
        }
    }
    want.EmitLine(QStringLiteral("hd"));
    want.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    const QString wantFile = FuzzDir() + QStringLiteral("editor_want.txt");
    want.SaveExchangeFile(wantFile);
    const std::vector<FuzzHostStep> written =
        FuzzHostSteps(FuzzReadFile(dir_ + QStringLiteral("JWC_TEMP.TXT")));
    const std::vector<FuzzHostStep> expected = FuzzHostSteps(FuzzReadFile(wantFile));
    // On a mismatch, the first step where the two files differ is reported.
    FUZZ_CHECK(written == expected, QStringLiteral("OK wrote another drawing: ") +
                                        FuzzFirstDifference(written, expected));
}
