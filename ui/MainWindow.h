// MainWindow: MainWindow, the main window. It builds the window's controls, hands Qt's events to
// the editor core's handlers under their own names and shows the picture the core draws. The
// window's state and logic live in EditorCore; this class only owns the widgets.
#pragma once

#include <optional>

#include <QElapsedTimer>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "editor/EditorCore.h"
#include "editor/EditorHost.h"
#include "platform/PenFeedback.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QEventPoint;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTouchEvent;

// The paint area. It shows the core's back buffer, one buffer pixel on one device pixel, and
// passes its size, the mouse, the pen and touches to the core in device pixels of the paint
// area. On a touch screen one finger acts as the mouse's left button and two fingers zoom and
// pan; while the pen touches or hovers, touches are ignored (the palm rests on the glass). One pen
// contact is one stroke, whether the platform delivers it as tablet events, as mouse events made
// from them, or both.
class PaintAreaWidget : public QWidget {
  public:
    PaintAreaWidget(EditorCore& core, QWidget* parent);

    // Shows the back buffer now, without asking the core to paint (the core has just drawn).
    void ShowBuffer();
    // The same for a part of the paint area, in device pixels.
    void ShowBufferPart(const QRect& deviceRect);
    // Tells the core the paint area's size when it has changed, and has the picture drawn
    // again for the new size once the size has stopped changing.
    void SyncSize();
    // Device pixels per logical pixel of the screen the paint area is on.
    double Ratio() const;
    // A position in the paint area's logical coordinates as a device pixel of the paint area.
    QPoint DevicePoint(QPointF p) const;
    // The pen has come near the screen (true) or gone out of its reach (false).
    void PenProximity(bool near);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void tabletEvent(QTabletEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool event(QEvent* e) override;

  private:
    enum class Contact { kNone, kMouse, kPen, kTouch };
    // What the fingers on the screen do: nothing yet, one acts as the mouse, two make a
    // gesture; or they are ignored until all have lifted (after a gesture, or near the pen).
    enum class Touch { kIdle, kOneFinger, kGesture, kIgnored };

    // True for a mouse event that the pen made and whose contact the tablet events carry.
    bool PenMade(const QMouseEvent* e) const;
    int DeviceLength(int logical) const;
    void Press(Contact by, QPoint p, int state);
    void Move(QPoint p);
    // The pointer moves with nothing pressed (the mouse, or the pen above the glass).
    void Hover(QPoint p);
    void Release(QPoint p, bool allUp);
    void TouchEvent(QTouchEvent* e);
    void BeginGesture(const QEventPoint& a, const QEventPoint& b);
    // Ends whatever the fingers do now; their later events are ignored until all have lifted.
    void DropTouch();
    bool PenNear() const;

    EditorCore& core_;
    Contact contact_ = Contact::kNone;  // what holds the buttons down now
    bool tabletSeen_ = false;           // the platform delivers the pen as tablet events
    bool leftStroke_ = false;           // the contact began with the left button alone
    bool moved_ = false;                // the stroke has left its first pixel
    QPoint pressAt_;
    QPoint lastAt_;
    bool inPaint_ = false;
    bool bufferOnly_ = false;  // the running paint shows the buffer as the core left it
    QTimer settle_;            // runs from each change of size until the size has settled
    Touch touch_ = Touch::kIdle;
    int fingerId_ = -1;       // the finger that acts as the mouse
    int gestureIds_[2] = {};  // the two fingers of the gesture
    QPointF gestureFrom_[2];  // where they were when it began, in device pixels
    bool penInProximity_ = false;
    QElapsedTimer penSeen_;  // since the last event of the pen
};

class MainWindow : public QWidget, public EditorHost {
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The window's caption, also the application's title.
    static QString Title();

    EditorCore& core() { return core_; }
    // What switching off the system's pen feedback over the window achieved.
    platform::PenFeedbackResult PenFeedback() const { return penFeedback_; }

    // ---- EditorHost ----
    void RepaintNow() override;
    void RepaintPart(const QRect& deviceRect) override;
    bool DeferHover() override;
    void SetMessageLine(const QString& text) override;
    void SetCounterLine(const QString& text) override;
    void ShowMessageBox(const QString& text) override;
    void Beep() override;
    void StartMarkTimer(double seconds) override;
    void PictureReady() override;
    void CloseWindow() override;
    WindowRect WindowGeometry() const override;
    void PlaceWindow(const std::optional<WindowRect>& stored) override;
    void FillColorList(const QStringList& items) override;
    void FillLtypeList(const QStringList& items) override;
    void SelectColor(int index) override;
    void SelectLtype(int index) override;
    void SetGridChecked(bool checked) override;
    void SetStepText(const QString& text) override;
    void SetUnitLabel(const QString& text) override;
    void SetModeIndex(int index) override;
    void SetSnapChecks(const DraftSwitches& on) override;
    void SetShapesCheck(bool checked) override;
    int SelectedColor() const override;
    int SelectedLtype() const override;
    bool GridChecked() const override;
    QString StepText() const override;

    // ---- Controls, named as the window's design names them ----
    QWidget* mainPanel = nullptr;         // everything above the button strip
    QWidget* buttonStrip = nullptr;       // the button strip at the bottom
    QWidget* sidePanel = nullptr;         // the side panel at the right of mainPanel
    QPushButton* okButton = nullptr;      // OK, the default button
    QPushButton* cancelButton = nullptr;  // Cancel
    QLabel* messageLine = nullptr;        // message line of the mode
    PaintAreaWidget* paintArea = nullptr;
    QGroupBox* modeGroup = nullptr;
    QRadioButton* modeItems[4] = {};  // the items of modeGroup, by index
    QButtonGroup* modeButtons = nullptr;
    QLabel* colourLabel = nullptr;
    QComboBox* colourBox = nullptr;  // line colour
    QLabel* lineTypeLabel = nullptr;
    QComboBox* lineTypeBox = nullptr;   // line type
    QCheckBox* gridCheck = nullptr;     // grid on
    QLineEdit* gridStepEdit = nullptr;  // grid step
    QLabel* stepUnitLabel = nullptr;    // unit of the grid step
    QGroupBox* snapGroup = nullptr;     // "スナップ": the drafting snaps switched on
    QCheckBox* snapChecks[4] = {};      // "交点", "中点", "垂点", "線上点"
    QCheckBox* shapesCheck = nullptr;   // "図形認識", shown in "線の作図"
    QLabel* noteLine1 = nullptr;
    QLabel* noteLine2 = nullptr;
    QLabel* counterLine = nullptr;  // counter line

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

  private:
    void BuildControls();
    void BuildSidePanel();
    // The "スナップ" group below the grid controls, its top at the given height.
    void BuildSnapGroup(int top);
    DraftSwitches SnapChecks() const;
    void ConnectControls();
    // Places the controls for the current client size, as the design aligns them.
    void LayoutControls();
    // Height of the message line at a client width: room for the longest of its texts.
    int MessageLineHeight(int width) const;
    // The smallest client size at which the side panel, the bottom strip and the message line
    // are whole.
    QSize MinimumClientSize() const;
    void ApplyOuterGeometry(const WindowRect& r);
    void StepEdited(const QString& text);
    bool KeyDown(QObject* receiver, QKeyEvent* e);
    void Wheel(const QWheelEvent* e);
    QSize FrameExtra() const;
    // The widest side border (left, right or bottom) of the window manager's frame now.
    int FrameBorder() const;
    void FollowFrame();

    EditorCore core_;
    QTimer markTimer_;  // how long the marks of a new entity stay
    // The hover pick, at most once per frame: hoverTimer_ runs from the first move after a
    // pick until the frame's time since that pick is up.
    QTimer hoverTimer_;
    QElapsedTimer sinceHover_;
    platform::PenFeedbackResult penFeedback_;
    bool shown_ = false;
    bool closed_ = false;
    bool userActed_ = false;  // a key, wheel turn or mouse press has reached the window
    bool refitPending_ = false;
    QSize givenClient_;   // the client size the program gave the window last
    int wheelDelta_ = 0;  // wheel rotation not yet turned into whole steps
    // Frame size (outer minus client) assumed when the outer geometry was last applied.
    QSize frameExtra_{0, 0};
    std::optional<QPoint> placedAt_;  // the outer position the window was given
    int frameBorder_ = 0;             // the widest side border of the frame seen in this run
};
