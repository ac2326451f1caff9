// MainWindow: the controls of the main window, their placement and colours, and the services the
// editor core asks of its window (EditorHost).
#include "ui/MainWindow.h"

#include <algorithm>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

#include "editor/WindowPlacement.h"
#include "platform/KeyState.h"

namespace {

// Design size of the client area, and the fixed sizes of the layout.
constexpr int kDesignWidth = 498;
constexpr int kDesignHeight = 409;
constexpr int kButtonStripHeight = 41;  // buttonStrip
constexpr int kSidePanelWidth = 193;    // sidePanel
constexpr int kLineHeight = 16;         // messageLine and counterLine: one line of the form's font
constexpr int kCounterGap = 4;          // between the last label of sidePanel and counterLine
// The paint area of the smallest window is as wide as the side panel.
constexpr int kMinPaintWidth = kSidePanelWidth;
// The outer size of a window with no usable stored size: every control and label whole.
constexpr QSize kFirstRunSize(800, 560);
constexpr int kStepMaxLength = 8;  // characters the user may type into the step field

const QColor kMoneyGreen(192, 220, 192);
const QColor kCream(255, 251, 240);

const char16_t kFormFace[] = u"Tahoma";
const char16_t kGroupFace[] = u"ＭＳ ゴシック";
constexpr int kFontPixels = 13;

// The Windows faces the window asks for, and what draws them where they are not installed:
// Tahoma by the common sans-serif face, the Japanese Gothic by IPA Gothic, whose advances
// match it.
void SubstituteMissingFaces() {
    struct Face {
        const char16_t* windowsName;
        const char* installed;
    };
    static const Face kFaces[] = {{kFormFace, "DejaVu Sans"}, {kGroupFace, "IPAGothic"}};
    for (const Face& f : kFaces) {
        const QString name = QString::fromUtf16(f.windowsName);
        if (!QFontDatabase::hasFamily(name))
            QFont::insertSubstitution(name, QString::fromLatin1(f.installed));
    }
}

QFont PixelFont(const char16_t* face) {
    QFont font(QString::fromUtf16(face));
    font.setPixelSize(kFontPixels);
    return font;
}

void Paint(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QLabel* MakeLabel(const QString& text, QWidget* parent, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

void SoundBeep() {
    if (!platform::SystemBeep()) QApplication::beep();
}

}  // namespace

QString MainWindow::Title() {
    return QStringLiteral("Vantle－ペン入力？２");
}

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), core_(*this) {
    SubstituteMissingFaces();
    setWindowTitle(Title());
    setFont(PixelFont(kFormFace));
    Paint(this, kMoneyGreen);
    BuildControls();
    ConnectControls();
    setMinimumSize(MinimumClientSize());
    resize(kDesignWidth, kDesignHeight);
    LayoutControls();

    // The window sees every key and wheel turn before the control that has the focus.
    qApp->installEventFilter(this);
    platform::SetBeepHandler(&SoundBeep);
    markTimer_.setSingleShot(true);
    connect(&markTimer_, &QTimer::timeout, this, [this] { core_.MarkTimeElapsed(); });
    hoverTimer_.setSingleShot(true);
    connect(&hoverTimer_, &QTimer::timeout, this, [this] {
        sinceHover_.start();
        core_.HoverDue();
    });
    core_.SetBackgroundRedraw(true);
    core_.Created();
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    platform::SetBeepHandler(nullptr);
}

void MainWindow::BuildControls() {
    mainPanel = new QWidget(this);
    buttonStrip = new QWidget(this);
    Paint(mainPanel, kMoneyGreen);
    Paint(buttonStrip, kMoneyGreen);

    okButton = new QPushButton(QStringLiteral("ＯＫ (&Y)"), buttonStrip);
    okButton->setGeometry(8, 3, 85, 35);
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("キャンセル (&N)"), buttonStrip);
    cancelButton->setGeometry(8 + 85 + 8, 3, 130, 35);

    messageLine = new QLabel(mainPanel);
    messageLine->setAlignment(Qt::AlignCenter);
    messageLine->setWordWrap(true);
    paintArea = new PaintAreaWidget(core_, mainPanel);
    sidePanel = new QWidget(mainPanel);
    Paint(sidePanel, kCream);
    BuildSidePanel();
}

void MainWindow::BuildSidePanel() {
    modeGroup = new QGroupBox(QStringLiteral("モード(&M)"), sidePanel);
    modeGroup->setGeometry(0, 0, kSidePanelWidth, 65);
    modeGroup->setFont(PixelFont(kGroupFace));
    modeButtons = new QButtonGroup(this);
    // Two columns, filled column by column: items 0 and 1 on the left, 2 and 3 on the right.
    // The columns share the group's width equally, unless an item of the left one needs more
    // room for its whole text.
    const QString items[4] = {QStringLiteral("画面操作"), QStringLiteral("目盛基準点"),
                              QStringLiteral("線の作図"), QStringLiteral("円弧作図")};
    for (int i = 0; i < 4; ++i) {
        modeItems[i] = new QRadioButton(items[i], modeGroup);
        modeButtons->addButton(modeItems[i], i);
    }
    const int left = 8;
    const int right = kSidePanelWidth - 8;
    const int leftWidth = std::max(
        {(right - left) / 2, modeItems[0]->sizeHint().width(), modeItems[1]->sizeHint().width()});
    for (int i = 0; i < 4; ++i) {
        const int x = i < 2 ? left : left + leftWidth;
        const int w = i < 2 ? leftWidth : right - x;
        modeItems[i]->setGeometry(x, 18 + (i % 2) * 22, w, 20);
    }
    modeItems[0]->setChecked(true);

    colourLabel = MakeLabel(QStringLiteral("線色"), sidePanel, 8, 75);
    colourBox = new QComboBox(sidePanel);
    colourBox->setGeometry(40, 71, 145, 22);
    lineTypeLabel = MakeLabel(QStringLiteral("線種"), sidePanel, 8, 101);
    lineTypeBox = new QComboBox(sidePanel);
    lineTypeBox->setGeometry(40, 97, 145, 22);

    gridCheck = new QCheckBox(QStringLiteral("目盛"), sidePanel);
    gridCheck->setGeometry(8, 125, 54, 20);
    gridStepEdit = new QLineEdit(sidePanel);
    gridStepEdit->setGeometry(64, 124, 57, 21);
    gridStepEdit->setMaxLength(kStepMaxLength);
    gridStepEdit->setToolTip(
        QStringLiteral("作図直前まで指定可能です。作図をすると指定出来ません。"));
    stepUnitLabel = MakeLabel(QStringLiteral("mm"), sidePanel, 126, 127);

    BuildSnapGroup(150);
    // Shown in "線の作図" only.
    shapesCheck = new QCheckBox(QStringLiteral("図形認識"), sidePanel);
    shapesCheck->setGeometry(8, 203, kSidePanelWidth - 16, 20);
    shapesCheck->setVisible(false);

    noteLine1 = MakeLabel(QStringLiteral("※外部変形ですので"), sidePanel, 8, 230);
    noteLine2 = MakeLabel(QStringLiteral("ブロック図形は読込めません"), sidePanel, 8, 246);

    counterLine = new QLabel(sidePanel);
    counterLine->setToolTip(
        QStringLiteral("現在の作図要素数です。[ESC]キーを押すと直前作図要素を削除します。"));

    // The lists and the step field take plain keys only: no input method composes into them.
    for (QWidget* w : {static_cast<QWidget*>(colourBox), static_cast<QWidget*>(lineTypeBox),
                       static_cast<QWidget*>(gridStepEdit)})
        w->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void MainWindow::BuildSnapGroup(int top) {
    snapGroup = new QGroupBox(QStringLiteral("スナップ"), sidePanel);
    snapGroup->setGeometry(0, top, kSidePanelWidth, 50);
    snapGroup->setFont(PixelFont(kGroupFace));
    // Two columns: the crossing and the middle on the first row, the foot and the point on
    // an entity on the second.
    const QString items[4] = {QStringLiteral("交点"), QStringLiteral("中点"),
                              QStringLiteral("垂点"), QStringLiteral("線上点")};
    const int half = (kSidePanelWidth - 16) / 2;
    for (int i = 0; i < 4; ++i) {
        snapChecks[i] = new QCheckBox(items[i], snapGroup);
        snapChecks[i]->setGeometry(8 + (i % 2) * half, 16 + (i / 2) * 16, half, 18);
    }
}

DraftSwitches MainWindow::SnapChecks() const {
    DraftSwitches on;
    on.intersection = snapChecks[0]->isChecked();
    on.midpoint = snapChecks[1]->isChecked();
    on.perpendicular = snapChecks[2]->isChecked();
    on.nearest = snapChecks[3]->isChecked();
    return on;
}

void MainWindow::ConnectControls() {
    // Only what the user does reaches the core: the program's own changes emit none of these.
    connect(modeButtons, &QButtonGroup::idClicked, this, [this](int id) {
        shapesCheck->setVisible(id == kModeLine);
        core_.SetMode(id);
    });
    connect(shapesCheck, &QCheckBox::clicked, this, [this](bool on) { core_.SetShapesOn(on); });
    connect(colourBox, &QComboBox::activated, this, [this](int i) { core_.SetColour(i); });
    connect(lineTypeBox, &QComboBox::activated, this, [this](int i) { core_.SetLineType(i); });
    connect(gridCheck, &QCheckBox::clicked, this, [this](bool on) { core_.SetGridShown(on); });
    for (QCheckBox* check : snapChecks)
        connect(check, &QCheckBox::clicked, this, [this] { core_.SetDraftSwitches(SnapChecks()); });
    connect(gridStepEdit, &QLineEdit::textEdited, this,
            [this](const QString& text) { StepEdited(text); });
    connect(okButton, &QPushButton::clicked, this, [this] { core_.Ok(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { core_.Cancel(); });
}

void MainWindow::LayoutControls() {
    // The design's alignment: buttonStrip along the bottom, mainPanel the rest; inside mainPanel
    // the message line along the bottom first, then the side panel at the right, and the paint area
    // fills what is left.
    const int w = width();
    const int h = height();
    const int h1 = std::max(0, h - kButtonStripHeight);
    buttonStrip->setGeometry(0, h1, w, std::min(h, kButtonStripHeight));
    mainPanel->setGeometry(0, 0, w, h1);
    const int message = std::min(h1, MessageLineHeight(w));
    const int above = h1 - message;
    messageLine->setGeometry(0, above, w, message);
    const int sideLeft = std::max(0, w - kSidePanelWidth);
    sidePanel->setGeometry(sideLeft, 0, w - sideLeft, above);
    counterLine->setGeometry(0, std::max(0, above - kLineHeight), kSidePanelWidth, kLineHeight);
    paintArea->setGeometry(0, 0, sideLeft, above);
    // A hidden window gets its resize events only when shown; the core needs the size now.
    paintArea->SyncSize();
}

int MainWindow::MessageLineHeight(int width) const {
    // Measured as the label draws its text, wrapped at the label's width, so that the
    // longest text of any mode shows whole. Every mode gets the same room: the paint area
    // keeps its size when the mode changes.
    const QFontMetrics metrics(messageLine->font());
    const QRect room(0, 0, std::max(1, width), 1 << 16);
    int height = kLineHeight;
    for (const QString& text : EditorCore::MessageLineTexts())
        height = std::max(
            height, metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text).height());
    return height;
}

QSize MainWindow::MinimumClientSize() const {
    // The side panel beside a paint area as wide as itself, and the buttons of the bottom
    // strip with a margin as at their left.
    const int width =
        std::max(kSidePanelWidth + kMinPaintWidth, cancelButton->geometry().right() + 1 + 8);
    // The side panel's labels, then the counter line under them.
    int side = 0;
    for (const QWidget* w : sidePanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != counterLine) side = std::max(side, w->geometry().bottom() + 1);
    side += kCounterGap + kLineHeight;
    return {width, kButtonStripHeight + MessageLineHeight(width) + side};
}

// ---- EditorHost ----

void MainWindow::RepaintNow() {
    paintArea->ShowBuffer();
}

void MainWindow::RepaintPart(const QRect& deviceRect) {
    paintArea->ShowBufferPart(deviceRect);
}

bool MainWindow::DeferHover() {
    constexpr int kFrameMs = 16;
    if (hoverTimer_.isActive()) return true;
    const qint64 since = sinceHover_.isValid() ? sinceHover_.elapsed() : kFrameMs;
    hoverTimer_.start(static_cast<int>(std::max<qint64>(0, kFrameMs - since)));
    return true;
}

void MainWindow::SetMessageLine(const QString& text) {
    messageLine->setText(text);
    messageLine->repaint();
}

void MainWindow::SetCounterLine(const QString& text) {
    counterLine->setText(text);
}

void MainWindow::ShowMessageBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, Title(), text, QMessageBox::Ok, this);
    box.exec();
}

void MainWindow::Beep() {
    SoundBeep();
}

void MainWindow::StartMarkTimer(double seconds) {
    markTimer_.start(static_cast<int>(seconds * 1000.0 + 0.5));
}

void MainWindow::PictureReady() {
    // On a drawing thread: the core is told on the window's own thread.
    QMetaObject::invokeMethod(
        this, [this] { core_.PictureDrawn(); }, Qt::QueuedConnection);
}

void MainWindow::CloseWindow() {
    close();
}

WindowRect MainWindow::WindowGeometry() const {
    const QRect r = frameGeometry();
    // The outer position is the client's less the frame's border, and the two are measured
    // at different moments: around the time the window manager frames the window it can read
    // a border's width off. Stored as read, an unmoved window would creep run after run, so
    // the position given is stored unless the user moved the window.
    QPoint at = r.topLeft();
    if (placedAt_) at = PositionToStore(*placedAt_, at, std::max(frameBorder_, FrameBorder()));
    return {at.x(), at.y(), r.width(), r.height()};
}

void MainWindow::PlaceWindow(const std::optional<WindowRect>& stored) {
    // The screens' areas without task bars, the primary screen first.
    std::vector<QRect> screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary) screens.push_back(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) screens.push_back(screen->availableGeometry());
    const WindowLimits limits{MinimumClientSize() + FrameExtra(), kFirstRunSize};
    ApplyOuterGeometry(PlaceWindowRect(stored, limits, screens));
}

void MainWindow::ApplyOuterGeometry(const WindowRect& r) {
    // The size is the outer one. Before the window is first shown its frame is not known
    // (taken as none); FollowFrame keeps the outer size when the frame appears.
    frameExtra_ = FrameExtra();
    placedAt_ = QPoint(r.left, r.top);
    move(r.left, r.top);
    resize(std::max(0, r.width - frameExtra_.width()),
           std::max(0, r.height - frameExtra_.height()));
    givenClient_ = size();
    LayoutControls();
}

void MainWindow::FillColorList(const QStringList& items) {
    const QSignalBlocker block(colourBox);
    colourBox->clear();
    colourBox->addItems(items);
}

void MainWindow::FillLtypeList(const QStringList& items) {
    const QSignalBlocker block(lineTypeBox);
    lineTypeBox->clear();
    lineTypeBox->addItems(items);
}

void MainWindow::SelectColor(int index) {
    const QSignalBlocker block(colourBox);
    colourBox->setCurrentIndex(index);
}

void MainWindow::SelectLtype(int index) {
    const QSignalBlocker block(lineTypeBox);
    lineTypeBox->setCurrentIndex(index);
}

void MainWindow::SetGridChecked(bool checked) {
    const QSignalBlocker block(gridCheck);
    gridCheck->setChecked(checked);
}

void MainWindow::SetSnapChecks(const DraftSwitches& on) {
    const bool checked[4] = {on.intersection, on.midpoint, on.perpendicular, on.nearest};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(snapChecks[i]);
        snapChecks[i]->setChecked(checked[i]);
    }
}

void MainWindow::SetStepText(const QString& text) {
    const QSignalBlocker block(gridStepEdit);
    // The length limit is for what the user types: the program's text stays whole (a step
    // cut to 8 characters would move the grid, and be stored cut).
    gridStepEdit->setMaxLength(std::max(kStepMaxLength, static_cast<int>(text.size())));
    gridStepEdit->setText(text);
}

void MainWindow::StepEdited(const QString& text) {
    // The user can shorten a longer text the program put there, but never make it longer
    // than the limit or than it already is. Setting the limit sets the text again, which
    // clears the field's own undo and redo: only a new limit is set.
    const int limit = std::max(kStepMaxLength, static_cast<int>(text.size()));
    if (gridStepEdit->maxLength() != limit) gridStepEdit->setMaxLength(limit);
    core_.SetGridStepText(text);
}

void MainWindow::SetUnitLabel(const QString& text) {
    stepUnitLabel->setText(text);
    stepUnitLabel->adjustSize();
}

void MainWindow::SetModeIndex(int index) {
    if (index < 0 || index >= 4) return;
    const QSignalBlocker block(modeButtons);
    modeItems[index]->setChecked(true);
    shapesCheck->setVisible(index == kModeLine);
}

void MainWindow::SetShapesCheck(bool checked) {
    const QSignalBlocker block(shapesCheck);
    shapesCheck->setChecked(checked);
}

int MainWindow::SelectedColor() const {
    return colourBox->currentIndex();
}
int MainWindow::SelectedLtype() const {
    return lineTypeBox->currentIndex();
}
bool MainWindow::GridChecked() const {
    return gridCheck->isChecked();
}
QString MainWindow::StepText() const {
    return gridStepEdit->text();
}

// ---- Window life ----

void MainWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (shown_) return;
    shown_ = true;
    core_.Shown();
    // A slow pen press starts a stroke at once instead of turning into a right click.
    penFeedback_ = platform::SwitchOffPenFeedback(static_cast<std::uintptr_t>(winId()));
    // On a screen of another density the picture is drawn again at that screen's resolution.
    if (QWindow* window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] { paintArea->SyncSize(); });
    // A window manager adds its frame after the window is mapped; look once more when it has.
    QTimer::singleShot(200, this, [this] { FollowFrame(); });
}

void MainWindow::closeEvent(QCloseEvent* e) {
    if (shown_ && !closed_) {
        closed_ = true;
        core_.Closed();
    }
    QWidget::closeEvent(e);
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayoutControls();
    if (refitPending_ && !userActed_ && core_.Started()) {
        refitPending_ = false;
        core_.ZoomAll();
    }
    FollowFrame();
}

void MainWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    FollowFrame();
}

QSize MainWindow::FrameExtra() const {
    return frameGeometry().size() - size();
}

int MainWindow::FrameBorder() const {
    const QRect outer = frameGeometry();
    const QRect client = geometry();
    return std::max({client.left() - outer.left(), outer.right() - client.right(),
                     outer.bottom() - client.bottom(), 0});
}

void MainWindow::FollowFrame() {
    frameBorder_ = std::max(frameBorder_, FrameBorder());
    const QSize extra = FrameExtra();
    if (extra == frameExtra_) return;
    // The frame has changed since the outer size was applied (a window manager has framed
    // the window): keep the outer size by giving the difference to the client area, so that
    // a window opened at W x H and closed unchanged stores W x H again.
    const QSize client = size() - (extra - frameExtra_);
    frameExtra_ = extra;
    // The first picture was fitted to the client size without the frame. Until the user
    // has done anything, fit it again to the final paint area, as a window that had its
    // frame from the start would have shown it; but not once the window has another size
    // than the program gave it (the window manager may tell the frame only when the user
    // first resizes the window, and a resized view keeps its scale and centre).
    refitPending_ = !userActed_ && size() == givenClient_;
    givenClient_ = QSize(std::max(0, client.width()), std::max(0, client.height()));
    resize(givenClient_);
}
