// The editor core under random input: a small drawing read from the input, then a sequence of
// the window's events taken from the input's end: presses, moves and releases with any
// buttons and modifiers (a pen stroke reaches the core as the same calls), whole strokes,
// wheel turns, keys (Esc and its auto-repeats, Home, End, arrows with and without Shift, page
// keys, Enter, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z), resizes and pixel-ratio changes, paints, two-finger
// gestures, Esc held down during redraws, mode, colour and line-type changes, the grid check box
// and step field, and OK and Cancel.
//
// After every event: the model's counts and index are consistent; once shown, the view is
// finite with a positive scale; the counters equal the entities added and not taken back,
// kind by kind, and those are the last entries of the model. On OK the written file reads, as
// the host reads it, as the loaded drawing plus exactly the entities added and not taken
// back (moved by the host's reference point 1 when the host passed no entities); on Cancel
// the file is left byte for byte.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <QFile>
#include <QPointF>
#include <Qt>

#include "editor/EditorCore.h"
#include "fuzz/FuzzEditorOracle.h"
#include "fuzz/FuzzSupport.h"
#include "model/Drawing.h"
#include "platform/KeyState.h"
#include "render/ViewWindow.h"

namespace {

// Bytes of one event: its kind and eleven bytes of parameters.
constexpr size_t kEventBytes = 12;
constexpr int kMaxEvents = 48;

// A window that keeps nothing but what OK reads back, and closes at once.
class FuzzHost : public EditorHost {
  public:
    EditorCore* core = nullptr;
    int color = 0, ltype = 0;
    bool grid = false;
    QString step;

    void RepaintNow() override {}
    void SetMessageLine(const QString&) override {}
    void SetCounterLine(const QString&) override {}
    void ShowMessageBox(const QString&) override {}
    void Beep() override {}
    // The marks of a new entity go at once: the time they stay has passed when the timer is
    // started.
    void StartMarkTimer(double) override {
        if (core) core->MarkTimeElapsed();
    }
    // Redraws are waited for (no background redraw), so no picture comes later.
    void PictureReady() override {}
    void CloseWindow() override {
        if (core) core->Closed();
    }
    WindowRect WindowGeometry() const override { return {100, 80, 640, 480}; }
    void PlaceWindow(const std::optional<WindowRect>&) override {}
    void FillColorList(const QStringList&) override {}
    void FillLtypeList(const QStringList&) override {}
    void SelectColor(int index) override { color = index; }
    void SelectLtype(int index) override { ltype = index; }
    void SetGridChecked(bool checked) override { grid = checked; }
    void SetStepText(const QString& text) override { step = text; }
    void SetUnitLabel(const QString&) override {}
    void SetModeIndex(int) override {}
    int SelectedColor() const override { return color; }
    int SelectedLtype() const override { return ltype; }
    bool GridChecked() const override { return grid; }
    QString StepText() const override { return step; }
};

class EditorRun {
  public:
    EditorRun(const QByteArray& drawing, const QString& dir) : dir_(dir) {
        QFile::remove(dir_ + QStringLiteral("vantle.dat"));
        FUZZ_CHECK(FuzzWriteFile(dir_ + QStringLiteral("JWC_TEMP.TXT"), drawing), dir_);
        core_.emplace(host_);
        host_.core = &*core_;
        core_->Created();
        core_->SetExecutablePath(dir_ + QStringLiteral("vantle"));
        core_->PaintAreaResized(160, 120);
        core_->Shown();
        core_->Paint();
        oracle_.emplace(*core_, drawing, dir_);
    }

    ~EditorRun() {
        platform::SetEscOverride(0);
        if (core_ && core_->Model()) core_->Closed();
    }

    EditorRun(const EditorRun&) = delete;
    EditorRun& operator=(const EditorRun&) = delete;

    bool Open() const { return core_->Model() != nullptr; }

    // Runs one event; false once the window has closed.
    bool Step(FuzzInput& in);

  private:
    EditorCore& core() { return *core_; }
    int Coord(FuzzInput& in, int size) { return in.Int(-24, size + 24); }
    int X(FuzzInput& in) { return Coord(in, core().PaintWidth()); }
    int Y(FuzzInput& in) { return Coord(in, core().PaintHeight()); }
    // The device point of a defining point of some entity of the drawing (an entity point
    // that a stroke snaps to), a few pixels off; or any point.
    QPoint NearEntityPoint(FuzzInput& in);
    void Stroke(FuzzInput& in);
    void Key(FuzzInput& in);
    void Gesture(FuzzInput& in);
    void Edit(FuzzInput& in);
    void Ok();
    void Cancel();

    QString dir_;
    FuzzHost host_;
    std::optional<EditorCore> core_;
    std::optional<FuzzEditorOracle> oracle_;
};

QPoint EditorRun::NearEntityPoint(FuzzInput& in) {
    const Drawing& g = *core().Model();
    const int dx = in.Int(-4, 4), dy = in.Int(-4, 4);
    const uint8_t pick = in.Byte();
    if (g.Entities().lines.Count() > 0 &&
        static_cast<size_t>(g.Entities().lines.Count()) <= g.Entities().lines.Allocated()) {
        const LineEntity& e = g.Entities().lines[pick % g.Entities().lines.Count()];
        const double scale = g.EntityScale(e.att.layerGroup);
        const double wx = (pick & 128) ? e.x2 : e.x1, wy = (pick & 128) ? e.y2 : e.y1;
        const ViewWindow& v = core().View();
        if (scale != 0.0) return {v.WorldToDevX(wx / scale) + dx, v.WorldToDevY(wy / scale) + dy};
    }
    return {core().PaintWidth() / 2 + dx * 4, core().PaintHeight() / 2 + dy * 4};
}

void EditorRun::Stroke(FuzzInput& in) {
    const uint8_t how = in.Byte();
    QPoint a = (how & 1) ? NearEntityPoint(in) : QPoint(X(in), Y(in));
    QPoint b = (how & 2) ? NearEntityPoint(in) : a + QPoint(in.Int(-60, 60), in.Int(-60, 60));
    if (how & 4) b = a;  // a tap
    int state = kMouseLeft;
    if (how & 8) state = kMouseRight;
    if (how & 16) state = kMouseMiddle;
    if (how & 32) state |= kMouseShift;
    if (how & 64) state = kMouseLeft | kMouseRight;  // the zoom-out and the swap
    core().PointerDown(a.x(), a.y(), state);
    const int steps = (how >> 7) ? 4 : 1;
    for (int i = 1; i <= steps; ++i)
        core().PointerMove(a.x() + (b.x() - a.x()) * i / steps,
                           a.y() + (b.y() - a.y()) * i / steps);
    core().PointerUp(b.x(), b.y());
}

void EditorRun::Key(FuzzInput& in) {
    static const int kKeys[] = {Qt::Key_Escape, Qt::Key_Home,     Qt::Key_End,    Qt::Key_Insert,
                                Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,     Qt::Key_Down,
                                Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Return, Qt::Key_A,
                                Qt::Key_Z,      Qt::Key_Y};
    const uint8_t b = in.Byte();
    const int key = kKeys[b % std::size(kKeys)];
    if (key == Qt::Key_Return) {
        Ok();  // the window's default button
        return;
    }
    core().KeyPressed({key, (b & 16) != 0, (b & 32) != 0, (b & 64) != 0});
}

void EditorRun::Gesture(FuzzInput& in) {
    const auto offset = [&in] { return static_cast<int8_t>(in.Byte()); };
    const QPointF a0(X(in), Y(in));
    const QPointF b0 = a0 + QPointF(offset(), offset());
    if (!core().TouchGestureBegin()) return;
    const int moves = in.Byte() % 4;
    QPointF a1 = a0, b1 = b0;
    for (int i = 0; i < moves; ++i) {
        a1 += QPointF(offset(), offset()) / 4.0;
        b1 += QPointF(offset(), offset()) / 4.0;
        core().TouchGestureMove(a0, b0, a1, b1);
    }
    if (in.Byte() & 1) core().TouchGestureEnd();  // else the fingers stay until a later event
}

void EditorRun::Edit(FuzzInput& in) {
    static const char16_t* const kTexts[] = {
        u"10",   u"0",   u"-5",  u"0.0001",   u"1e308", u"1e-308", u"abc", u"",
        u"１０", u"nan", u"inf", u"99999999", u"2.5",   u"1,5",    u".",   u"-0"};
    const QString text = QString::fromUtf16(kTexts[in.Byte() % std::size(kTexts)]);
    host_.step = text;
    core().SetGridStepText(text);
}

void EditorRun::Ok() {
    const bool hadAdded = core().Added().Total() > 0;
    core().Ok();
    oracle_->AfterOk(hadAdded);
}

void EditorRun::Cancel() {
    core().Cancel();
    oracle_->AfterCancel();
}

bool EditorRun::Step(FuzzInput& in) {
    oracle_->Before();
    const uint8_t kind = in.Byte();
    QString what = QStringLiteral("event %1").arg(kind % 24);
    switch (kind % 24) {
        case 0:
        case 1: {
            const int x = X(in), y = Y(in);
            core().PointerDown(x, y, in.Byte() & 127);
            break;
        }
        case 2:
        case 3:
            core().PointerMove(X(in), Y(in));
            break;
        case 4:
        case 5:
            core().PointerUp(X(in), Y(in));
            break;
        case 6:
        case 7:
        case 8:
            Stroke(in);
            break;
        case 9:
            core().CancelPress();
            break;
        case 10: {
            const int x = X(in), y = Y(in);
            if (in.Byte() & 1) {
                core().WheelDown(x, y);
            } else {
                core().WheelUp(x, y);
            }
            break;
        }
        case 11:
        case 12:
            Key(in);
            break;
        case 13: {
            static const double kRatios[] = {1.0, 1.25, 1.5, 2.0, 3.0};
            const int w = in.Int(0, 320), h = in.Int(0, 240);
            core().PaintAreaResized(w, h, kRatios[in.Byte() % std::size(kRatios)]);
            if (in.Byte() & 1) core().SizeSettled();
            break;
        }
        case 14:
            core().Paint();
            break;
        case 15:
            Gesture(in);
            break;
        case 16:
            platform::SetEscOverride(in.Byte() & 1);
            break;
        case 17:
            core().SetMode(in.Int(-1, 4));
            break;
        case 18: {
            const int i = in.Int(-1, 300);
            if (in.Byte() & 1) {
                host_.color = i;
                core().SetColour(i);
            } else {
                host_.ltype = i;
                core().SetLineType(i);
            }
            break;
        }
        case 19: {
            host_.grid = in.Byte() & 1;
            core().SetGridShown(host_.grid);
            break;
        }
        case 20:
            Edit(in);
            break;
        case 21:
            if (core().InTouchGesture()) core().TouchGestureEnd();
            break;
        case 22:
            Ok();
            break;
        default:
            Cancel();
            break;
    }
    if (!Open()) return false;
    oracle_->After(what);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    const FuzzEditorInput input = FuzzSplitEditorInput(data, size, kMaxEvents, kEventBytes);
    static const QString dir = FuzzEditorFolder(QStringLiteral("editor"));
    EditorRun run(input.drawing, dir);
    FuzzRunEditorEvents(run, input);
    return 0;
}
