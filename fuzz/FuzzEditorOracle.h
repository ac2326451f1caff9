// What the editor must keep true under any sequence of events, for the targets that drive
// the editor core directly and through the real window: after every event the model's counts
// and index are consistent, the view is finite with a positive scale, and the counters equal
// the entities added and not taken back, kind by kind, which are the last entries of the
// model in the order they were added. On OK the written file reads, as the host reads it, as
// the loaded drawing plus exactly those entities (moved by the host's reference point 1 when
// the host passed no entities); on Cancel the file is left byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QString>

#include "fuzz/FuzzSupport.h"
#include "model/EntityTypes.h"

class EditorCore;

// An input of the editor targets: a drawing (the input's front) and up to maxEvents events of
// eventBytes each, taken from the input's end (the event count first).
struct FuzzEditorInput {
    QByteArray drawing;
    std::vector<QByteArray> events;
};
FuzzEditorInput FuzzSplitEditorInput(const uint8_t* data, size_t size, int maxEvents,
                                     size_t eventBytes);

// A folder of the scratch directory for one target's JWC_TEMP.TXT and settings file, made once.
QString FuzzEditorFolder(const QString& name);

// Runs the events on run (run.Step(FuzzInput&) answers false once the window has closed).
template <class Run>
void FuzzRunEditorEvents(Run& run, const FuzzEditorInput& input) {
    for (const QByteArray& e : input.events) {
        FuzzInput params(reinterpret_cast<const uint8_t*>(e.constData()),
                         static_cast<size_t>(e.size()));
        if (!run.Step(params)) break;
    }
}

class FuzzEditorOracle {
  public:
    // The core has just shown drawing, read from dir + "JWC_TEMP.TXT".
    FuzzEditorOracle(EditorCore& core, const QByteArray& drawing, const QString& dir);

    // Around one event: Before takes the model's counts, After follows what the event added or
    // took back and checks the state (when the window is still open), naming the event.
    void Before();
    void After(const QString& what);
    // After OK: the window closed exactly when something had been added, and then the file is
    // the loaded drawing plus the added entities. addedBefore: the counters before OK.
    void AfterOk(bool hadAdded);
    // After Cancel: the window closed and the file is as it was.
    void AfterCancel();

  private:
    struct Counts {
        int lines = 0, points = 0, arcs = 0, all = 0;
    };
    using Added = std::variant<LineEntity, PointEntity, ArcEntity>;

    bool Open() const;
    Counts Now() const;
    void Follow(const QString& what);
    void CheckState(const QString& what);
    void CheckWritten();

    EditorCore& core_;
    QByteArray drawing_;
    QString dir_;
    Counts loaded_;
    Counts before_;
    std::vector<Added> added_;  // the entities added and not taken back, oldest first
};
