// A recording EditorHost for tests of the editor core: it keeps what the core showed and
// asked for, answers the side-panel questions from its own fields, and closes like a window
// does (CloseWindow runs Closed at once).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "editor/EditorCore.h"
#include "tests/StateScope.h"
#include "tests/TestSupport.h"

class EditorTestHost : public EditorHost {
  public:
    EditorCore* core = nullptr;

    int repaints = 0;
    QString message;       // messageLine
    QStringList messages;  // every text messageLine showed, in order
    QString counter;       // counterLine
    QStringList boxes;     // message boxes shown
    int beeps = 0;
    double waited = 0.0;
    int closes = 0;
    WindowRect geometry;
    QStringList colors, ltypes;
    int color = -1, ltype = -1;
    bool grid = false;
    QString step;
    QString unit;
    int modeIndex = -1;

    void RepaintNow() override { ++repaints; }
    void SetMessageLine(const QString& text) override {
        message = text;
        messages << text;
    }
    void SetCounterLine(const QString& text) override { counter = text; }
    void ShowMessageBox(const QString& text) override { boxes << text; }
    void Beep() override { ++beeps; }
    // The marks of a new entity: the paint area as it was shown when their time started, and
    // their time, which ends at once unless holdMarks is set (then the test ends it).
    QImage atWait;
    bool holdMarks = false;
    void StartMarkTimer(double seconds) override {
        waited += seconds;
        if (!core) return;
        atWait = core->PaintArea().copy();
        if (!holdMarks) core->MarkTimeElapsed();
    }
    // Pictures drawn in the background (when a test turns them on) are shown when the test
    // asks for them (EditorCore::FinishRedraw), or as onPictureReady has them shown, which
    // runs on the drawing thread.
    std::function<void()> onPictureReady;
    void PictureReady() override {
        if (onPictureReady) onPictureReady();
    }
    void CloseWindow() override {
        ++closes;
        if (core) core->Closed();
    }
    WindowRect WindowGeometry() const override { return geometry; }
    // What the core asked for: the settings file's geometry, or none for the first run.
    std::optional<WindowRect> placed;
    int placements = 0;
    void PlaceWindow(const std::optional<WindowRect>& stored) override {
        placed = stored;
        ++placements;
        if (stored) geometry = *stored;
    }
    void FillColorList(const QStringList& items) override { colors = items; }
    void FillLtypeList(const QStringList& items) override { ltypes = items; }
    void SelectColor(int index) override { color = index; }
    void SelectLtype(int index) override { ltype = index; }
    void SetGridChecked(bool checked) override { grid = checked; }
    void SetStepText(const QString& text) override { step = text; }
    void SetUnitLabel(const QString& text) override { unit = text; }
    void SetModeIndex(int index) override { modeIndex = index; }
    int SelectedColor() const override { return color; }
    int SelectedLtype() const override { return ltype; }
    bool GridChecked() const override { return grid; }
    QString StepText() const override { return step; }
};

// Runs an editor core in a scratch directory that holds JWC_TEMP.TXT and the settings file.
class EditorCoreFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureGuiApp();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        if (core && core->Model()) core->Closed();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // Starts the editor as the window does: created, sized, shown, first paint.
    void Start(const QByteArray& temp, const QByteArray& dat = {}, int w = 400, int h = 300) {
        WriteAll(Path("JWC_TEMP.TXT"), temp);
        if (!dat.isEmpty()) WriteAll(Path("vantle.dat"), dat);
        core = std::make_unique<EditorCore>(host);
        host.core = core.get();
        core->Created();
        core->SetExecutablePath(Path("vantle"));
        core->PaintAreaResized(w, h);
        core->Shown();
        core->Paint();
    }

    void Click(int x, int y) { Drag(x, y, x, y); }
    void Drag(int x1, int y1, int x2, int y2, int state = kMouseLeft) {
        core->PointerDown(x1, y1, state);
        core->PointerMove((x1 + x2) / 2, (y1 + y2) / 2);
        core->PointerMove(x2, y2);
        core->PointerUp(x2, y2);
    }
    bool Key(int key, bool shift = false) { return core->KeyPressed({key, shift}); }

    ProcessStateScope scope;
    QTemporaryDir dir;
    EditorTestHost host;
    std::unique_ptr<EditorCore> core;
};
