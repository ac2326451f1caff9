// The real main window, offscreen, under random input: what the editor core alone cannot show
// is how the window turns the platform's events into the core's calls. A small drawing is
// read from the input, then a sequence of events taken from the input's end is given to the
// window as the platform gives them: mouse presses, moves and releases with any buttons and
// modifiers; pen (tablet) presses, moves, hover moves, releases and proximity, with the mouse
// events the platform makes from them or without; one- and two-finger touches on a touch
// screen, lifted or cancelled; wheel turns; keys (Esc and its auto-repeats, Home, End,
// arrows, page keys, Enter) to whichever control has the focus; resizes; clicks on the
// modes, the lists, the grid check box; text typed into the step field (with its own undo and
// redo keys); OK and Cancel.
//
// The checks are the editor's (FuzzEditorOracle): after every event a consistent model, a
// finite view, counters that follow the entities added and not taken back; on OK the loaded
// drawing plus exactly those entities; on Cancel the file as it was.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointingDevice>
#include <QPushButton>
#include <QRadioButton>
#include <QTabletEvent>
#include <QTest>
#include <QWheelEvent>

#include "fuzz/FuzzEditorOracle.h"
#include "fuzz/FuzzSupport.h"
#include "platform/KeyState.h"
#include "ui/MainWindow.h"

namespace {

constexpr size_t kEventBytes = 10;
constexpr int kMaxEvents = 40;

// The window as the program shows it, but with the message box of OK with nothing added not
// waiting, modal, for a user.
class FuzzForm : public MainWindow {
  public:
    void ShowMessageBox(const QString&) override {}
};

QPointingDevice* TouchScreen() {
    static QPointingDevice* device =
        QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

const QPointingDevice* Pen() {
    static const auto* pen = new QPointingDevice(
        QStringLiteral("fuzz pen"), 9201, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    return pen;
}

Qt::KeyboardModifiers Modifiers(uint8_t b) {
    Qt::KeyboardModifiers m;
    if (b & 1) m |= Qt::ShiftModifier;
    if (b & 2) m |= Qt::ControlModifier;
    if (b & 4) m |= Qt::AltModifier;
    return m;
}

Qt::MouseButton Button(uint8_t b) {
    static const Qt::MouseButton kButtons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton,
                                               Qt::LeftButton};
    return kButtons[b % std::size(kButtons)];
}

class WindowRun {
  public:
    WindowRun(const QByteArray& drawing, const QString& dir) {
        QFile::remove(dir + QStringLiteral("vantle.dat"));
        FUZZ_CHECK(FuzzWriteFile(dir + QStringLiteral("JWC_TEMP.TXT"), drawing), dir);
        form_ = std::make_unique<FuzzForm>();
        form_->core().SetExecutablePath(dir + QStringLiteral("vantle"));
        form_->resize(420, 320);
        form_->show();
        FUZZ_CHECK(QTest::qWaitForWindowExposed(form_.get()), QStringLiteral("not exposed"));
        QCoreApplication::processEvents();
        oracle_.emplace(form_->core(), drawing, dir);
    }
    ~WindowRun() {
        platform::SetEscOverride(0);
        oracle_.reset();
        form_.reset();
    }
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Runs one event; false once the window has closed.
    bool Step(FuzzInput& in);

  private:
    bool Open() const { return form_->core().Model() != nullptr; }
    QWidget* Box() const { return form_->paintArea; }
    QPoint Point(FuzzInput& in) {
        return {in.Int(-20, Box()->width() + 20), in.Int(-20, Box()->height() + 20)};
    }
    void Mouse(FuzzInput& in);
    void Tablet(FuzzInput& in);
    void Touch(FuzzInput& in);
    void Wheel(FuzzInput& in);
    void Key(FuzzInput& in);
    void Control(FuzzInput& in);

    enum class Clicked { kNone, kOk, kCancel };

    std::unique_ptr<FuzzForm> form_;
    std::optional<FuzzEditorOracle> oracle_;
    Clicked clicked_ = Clicked::kNone;
    Qt::MouseButtons held_;
    int fingers_ = 0;  // fingers on the glass: ids 0 and 1
    QPoint fingerAt_[2];
};

void WindowRun::Mouse(FuzzInput& in) {
    const uint8_t what = in.Byte();
    const QPoint at = Point(in);
    const Qt::MouseButton button = Button(in.Byte());
    const Qt::KeyboardModifiers mods = Modifiers(in.Byte());
    switch (what % 4) {
        case 0:
            held_ |= button;
            QTest::mousePress(Box(), button, mods, at);
            break;
        case 1: {
            QMouseEvent e(QEvent::MouseMove, at, Box()->mapToGlobal(at), Qt::NoButton, held_, mods);
            QApplication::sendEvent(Box(), &e);
            break;
        }
        case 2:
            held_ &= ~Qt::MouseButtons(button);
            QTest::mouseRelease(Box(), button, mods, at);
            break;
        default:
            QTest::mouseDClick(Box(), button, mods, at);
            break;
    }
}

void WindowRun::Tablet(FuzzInput& in) {
    const uint8_t what = in.Byte();
    const QPoint at = Point(in);
    static const QEvent::Type kTypes[] = {QEvent::TabletPress, QEvent::TabletMove,
                                          QEvent::TabletRelease, QEvent::TabletMove};
    const QEvent::Type type = kTypes[what % 4];
    if (what & 4) {
        // Proximity goes to the application, as the platform sends it.
        QTabletEvent e((what & 8) ? QEvent::TabletEnterProximity : QEvent::TabletLeaveProximity,
                       Pen(), QPointF(), QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton,
                       Qt::NoButton);
        QApplication::sendEvent(qApp, &e);
        return;
    }
    const Qt::MouseButton button = (what & 16) ? Qt::RightButton : Qt::LeftButton;
    Qt::MouseButtons held = (what & 32) ? Qt::MouseButtons(button) : Qt::NoButton;
    QTabletEvent e(type, Pen(), at, Box()->mapToGlobal(QPointF(at)), 0.5, 0, 0, 0, 0, 0,
                   Modifiers(in.Byte()), type == QEvent::TabletMove ? Qt::NoButton : button, held);
    e.setAccepted(false);
    QApplication::sendEvent(Box(), &e);
    // Some platforms also make mouse events of a pen contact.
    if (what & 64) {
        if (type == QEvent::TabletPress) QTest::mousePress(Box(), button, {}, at);
        if (type == QEvent::TabletRelease) QTest::mouseRelease(Box(), button, {}, at);
    }
}

void WindowRun::Touch(FuzzInput& in) {
    const uint8_t what = in.Byte();
    const int id = what & 1;
    const QPoint at = Point(in);
    auto seq = QTest::touchEvent(Box(), TouchScreen());
    const bool down = (fingers_ >> id) & 1;
    switch ((what >> 1) % 4) {
        case 0:
            if (down) {
                seq.move(id, at);
            } else {
                seq.press(id, at);
                fingers_ |= 1 << id;
            }
            break;
        case 1:
            if (!down) return;
            seq.move(id, at);
            break;
        case 2:
            if (!down) return;
            seq.release(id, at);
            fingers_ &= ~(1 << id);
            break;
        default:
            // Both lift at once.
            for (int f = 0; f < 2; ++f)
                if ((fingers_ >> f) & 1) seq.release(f, fingerAt_[f]);
            fingers_ = 0;
            break;
    }
    fingerAt_[id] = at;
    // The other finger stays where it was: a touch event names every finger on the glass.
    const int other = 1 - id;
    if ((fingers_ >> other) & 1 && (what >> 1) % 4 != 3) seq.stationary(other);
    seq.commit();
}

void WindowRun::Wheel(FuzzInput& in) {
    const QPoint at = Point(in);
    const int delta = static_cast<int8_t>(in.Byte()) * 8;
    QWheelEvent e(QPointF(at), Box()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Modifiers(in.Byte()), Qt::NoScrollPhase, false);
    QApplication::sendEvent(Box(), &e);
}

void WindowRun::Key(FuzzInput& in) {
    static const Qt::Key kKeys[] = {
        Qt::Key_Escape, Qt::Key_Home,   Qt::Key_End,      Qt::Key_Left,   Qt::Key_Right, Qt::Key_Up,
        Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Z,
        Qt::Key_Y,      Qt::Key_Tab,    Qt::Key_5,        Qt::Key_Period};
    const uint8_t b = in.Byte();
    const Qt::Key key = kKeys[b % std::size(kKeys)];
    const Qt::KeyboardModifiers mods = Modifiers(in.Byte());
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
    if (b & 128) {
        // An auto-repeat while the key is held.
        QKeyEvent e(QEvent::KeyPress, key, mods, QString(), true);
        QApplication::sendEvent(to, &e);
    } else {
        QTest::keyClick(to, key, mods);
    }
}

void WindowRun::Control(FuzzInput& in) {
    const uint8_t what = in.Byte();
    switch (what % 8) {
        case 0:
        case 1:
            form_->modeItems[in.Byte() % 4]->click();
            break;
        case 2:
            form_->colourBox->setCurrentIndex(in.Int(0, form_->colourBox->count() - 1));
            emit form_->colourBox->activated(form_->colourBox->currentIndex());
            break;
        case 3:
            form_->lineTypeBox->setCurrentIndex(in.Int(0, form_->lineTypeBox->count() - 1));
            emit form_->lineTypeBox->activated(form_->lineTypeBox->currentIndex());
            break;
        case 4:
            form_->gridCheck->click();
            break;
        case 5: {
            static const char* const kTexts[] = {"10", "0", "-5", "0.5", "1e9", "x", "", "25"};
            form_->gridStepEdit->setFocus();
            if (in.Byte() & 1) QTest::keyClick(form_->gridStepEdit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(form_->gridStepEdit, QString::fromLatin1(kTexts[in.Byte() % 8]));
            break;
        }
        case 6:
            clicked_ = Clicked::kOk;
            form_->okButton->click();
            break;
        default:
            clicked_ = Clicked::kCancel;
            form_->cancelButton->click();
            break;
    }
}

bool WindowRun::Step(FuzzInput& in) {
    oracle_->Before();
    const EditorCore& core = form_->core();
    const bool hadAdded = core.Added().Total() > 0;
    clicked_ = Clicked::kNone;
    const uint8_t kind = in.Byte();
    switch (kind % 9) {
        case 0:
        case 1:
            Mouse(in);
            break;
        case 2:
            Tablet(in);
            break;
        case 3:
            Touch(in);
            break;
        case 4:
            Wheel(in);
            break;
        case 5:
            Key(in);
            break;
        case 6:
            Control(in);
            break;
        case 7:
            form_->resize(in.Int(0, 700), in.Int(0, 500));
            break;
        default:
            platform::SetEscOverride(in.Byte() & 1);
            break;
    }
    QCoreApplication::processEvents();
    // The window closes by OK (the button, Enter, its Alt key) or by Cancel (the button, its
    // Alt key); OK with nothing added leaves it open, Cancel never does.
    if (!Open()) {
        if (core.Accepted()) {
            oracle_->AfterOk(hadAdded);
        } else {
            oracle_->AfterCancel();
        }
        return false;
    }
    if (clicked_ == Clicked::kOk) oracle_->AfterOk(hadAdded);
    if (clicked_ == Clicked::kCancel) oracle_->AfterCancel();
    oracle_->After(QStringLiteral("event %1").arg(kind % 9));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "vantle_fuzz_window";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    FuzzInitProcess();
    const FuzzEditorInput input = FuzzSplitEditorInput(data, size, kMaxEvents, kEventBytes);
    static const QString dir = FuzzEditorFolder(QStringLiteral("window"));
    WindowRun run(input.drawing, dir);
    FuzzRunEditorEvents(run, input);
    return 0;
}
