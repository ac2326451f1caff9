// The main window as the widgets show it, on the offscreen platform: the design layout and its
// colours, the first showing, keys seen by the window before the focused control, the mouse
// and the wheel in paint-area pixels, and the ends of a run (OK with nothing drawn, Cancel,
// the title bar) on a scratch copy of an exchange file.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "platform/KeyState.h"
#include "platform/PenFeedback.h"
#include "render/QtCanvas.h"
#include "render/ScratchPoints.h"
#include "tests/TestSupport.h"
#include "tests/WindowTestSupport.h"
#include "ui/MainWindow.h"

namespace {

QRgb PixelOf(QWidget* w, QPoint p) {
    return w->grab().toImage().pixel(p);
}

// Answers the next modal message box with OK once it is up, and keeps what it showed.
struct MessageBoxAnswer {
    QString title;
    QString text;
    int shown = 0;
};

std::shared_ptr<MessageBoxAnswer> AnswerNextMessageBox() {
    auto answer = std::make_shared<MessageBoxAnswer>();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [answer, timer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        answer->title = box->windowTitle();
        answer->text = box->text();
        ++answer->shown;
        timer->stop();
        timer->deleteLater();
        box->button(QMessageBox::Ok)->click();
    });
    timer->start();
    return answer;
}

// Every control lies wholly inside its panel without overlapping another, every label and
// item shows its whole text, and the message line has room for each of its texts.
void ExpectControlsWhole(MainWindow& f) {
    SCOPED_TRACE(testing::Message() << "client " << f.width() << " x " << f.height());
    EXPECT_TRUE(f.rect().contains(f.mainPanel->geometry()));
    EXPECT_TRUE(f.rect().contains(f.buttonStrip->geometry()));
    for (QWidget* panel : {f.mainPanel, f.buttonStrip, f.sidePanel}) {
        const auto children = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* w : children) {
            const QString name =
                w->metaObject()->className() + QStringLiteral(" ") +
                (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : QString());
            EXPECT_TRUE(panel->rect().contains(w->geometry())) << name.toStdString();
            for (QWidget* other : children) {
                if (other != w) {
                    EXPECT_FALSE(w->geometry().intersects(other->geometry())) << name.toStdString();
                }
            }
        }
    }
    EXPECT_GT(f.paintArea->width(), 0);
    for (QLabel* label : f.findChildren<QLabel*>()) {
        if (label->wordWrap() || label->text().isEmpty()) continue;
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        EXPECT_LE(label->sizeHint().height(), label->height()) << label->text().toStdString();
    }
    for (QRadioButton* item : f.modeItems)
        EXPECT_LE(item->sizeHint().width(), item->width()) << item->text().toStdString();
    const QString shown = f.messageLine->text();
    for (const QString& text : EditorCore::MessageLineTexts()) {
        f.messageLine->setText(text);
        EXPECT_LE(f.messageLine->heightForWidth(f.messageLine->width()), f.messageLine->height())
            << text.toStdString();
    }
    f.messageLine->setText(shown);
}

}  // namespace

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureWidgetApp();
        ASSERT_TRUE(dir_.isValid());
        exchange_ = ReadAll(TestData("draw_all_kinds.txt"));
        ASSERT_FALSE(exchange_.isEmpty());
        WriteAll(TempFile(), exchange_);
    }
    void TearDown() override { form_.reset(); }

    QString TempFile() const { return dir_.filePath("JWC_TEMP.TXT"); }
    QString DatFile() const { return dir_.filePath("vantle.dat"); }

    // The window of a program started from the scratch directory, shown and painted: its
    // first picture, drawn in the background, is on screen.
    MainWindow& Open() {
        form_ = std::make_unique<MainWindow>();
        form_->core().SetExecutablePath(dir_.filePath("vantle"));
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        QCoreApplication::processEvents();
        form_->core().FinishRedraw();
        return *form_;
    }

    QTemporaryDir dir_;
    QByteArray exchange_;
    std::unique_ptr<MainWindow> form_;
};

TEST_F(WindowTest, DesignLayout) {
    form_ = std::make_unique<MainWindow>();
    MainWindow& f = *form_;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vantle－ペン入力？２"));
    EXPECT_EQ(f.size(), QSize(498, 409));

    EXPECT_EQ(f.okButton->text(), QStringLiteral("ＯＫ (&Y)"));
    EXPECT_EQ(f.okButton->size(), QSize(85, 35));
    EXPECT_TRUE(f.okButton->isDefault());
    EXPECT_EQ(f.cancelButton->text(), QStringLiteral("キャンセル (&N)"));
    EXPECT_EQ(f.cancelButton->size(), QSize(130, 35));
    EXPECT_GT(f.cancelButton->x(), f.okButton->geometry().right());

    // buttonStrip is the bottom strip; in mainPanel the message line runs along the bottom, the
    // side panel stands at the right above it, and the paint area fills the rest.
    EXPECT_EQ(f.buttonStrip->geometry(), QRect(0, 409 - 41, 498, 41));
    EXPECT_EQ(f.mainPanel->geometry(), QRect(0, 0, 498, 409 - 41));
    EXPECT_EQ(f.messageLine->width(), 498);
    EXPECT_EQ(f.messageLine->geometry().bottom(), f.mainPanel->height() - 1);
    EXPECT_EQ(f.messageLine->alignment(), Qt::AlignCenter);
    EXPECT_EQ(f.sidePanel->geometry(), QRect(498 - 193, 0, 193, f.messageLine->y()));
    EXPECT_EQ(f.paintArea->geometry(), QRect(0, 0, 498 - 193, f.messageLine->y()));
    EXPECT_EQ(f.counterLine->geometry().bottom(), f.sidePanel->height() - 1);

    EXPECT_EQ(f.modeGroup->title(), QStringLiteral("モード(&M)"));
    EXPECT_EQ(f.modeGroup->geometry(), QRect(0, 0, 193, 65));
    const QString items[4] = {QStringLiteral("画面操作"), QStringLiteral("目盛基準点"),
                              QStringLiteral("線の作図"), QStringLiteral("円弧作図")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.modeItems[i]->text(), items[i]);
        EXPECT_EQ(f.modeButtons->id(f.modeItems[i]), i);
    }
    EXPECT_TRUE(f.modeItems[0]->isChecked());
    // Two columns filled column by column.
    EXPECT_EQ(f.modeItems[0]->x(), f.modeItems[1]->x());
    EXPECT_EQ(f.modeItems[2]->x(), f.modeItems[3]->x());
    EXPECT_GT(f.modeItems[2]->x(), f.modeItems[0]->geometry().right());
    EXPECT_EQ(f.modeItems[0]->y(), f.modeItems[2]->y());
    EXPECT_EQ(f.modeItems[1]->y(), f.modeItems[3]->y());
    EXPECT_GT(f.modeItems[1]->y(), f.modeItems[0]->geometry().bottom());

    EXPECT_EQ(f.colourLabel->text(), QStringLiteral("線色"));
    EXPECT_EQ(f.lineTypeLabel->text(), QStringLiteral("線種"));
    EXPECT_FALSE(f.colourBox->isEditable());
    EXPECT_FALSE(f.lineTypeBox->isEditable());
    EXPECT_EQ(f.gridCheck->text(), QStringLiteral("目盛"));
    EXPECT_EQ(f.gridStepEdit->width(), 57);
    EXPECT_EQ(f.gridStepEdit->maxLength(), 8);
    EXPECT_EQ(f.gridStepEdit->toolTip(),
              QStringLiteral("作図直前まで指定可能です。作図をすると指定出来ません。"));
    EXPECT_GT(f.gridStepEdit->x(), f.gridCheck->geometry().right());
    EXPECT_GT(f.stepUnitLabel->x(), f.gridStepEdit->geometry().right());
    EXPECT_EQ(f.noteLine1->text(), QStringLiteral("※外部変形ですので"));
    EXPECT_EQ(f.noteLine2->text(), QStringLiteral("ブロック図形は読込めません"));
    EXPECT_EQ(f.counterLine->toolTip(),
              QStringLiteral("現在の作図要素数です。[ESC]キーを押すと直前作図要素を削除します。"));
    for (QWidget* w : {static_cast<QWidget*>(f.colourBox), static_cast<QWidget*>(f.lineTypeBox),
                       static_cast<QWidget*>(f.gridStepEdit)})
        EXPECT_FALSE(w->testAttribute(Qt::WA_InputMethodEnabled)) << w->metaObject()->className();

    // Fonts in pixels; the Windows faces resolve to installed ones.
    EXPECT_EQ(f.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.font().pixelSize(), 13);
    EXPECT_TRUE(QFontDatabase::hasFamily(QFontInfo(f.font()).family()));
    EXPECT_EQ(f.modeGroup->font().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(f.modeItems[3]->font().pixelSize(), 13);
    if (!QFontDatabase::hasFamily(QStringLiteral("ＭＳ ゴシック"))) {
        EXPECT_EQ(QFontInfo(f.modeGroup->font()).family(), QStringLiteral("IPAGothic"));
    }

    // Colours: money green around, cream side panel.
    const QRgb moneyGreen = qRgb(192, 220, 192);
    EXPECT_EQ(PixelOf(&f, QPoint(480, 409 - 20)), moneyGreen);  // buttonStrip, right of the buttons
    EXPECT_EQ(PixelOf(&f, QPoint(4, 409 - 41 - 8)), moneyGreen);  // mainPanel under the message
    EXPECT_EQ(PixelOf(&f, QPoint(498 - 20, 250)), qRgb(255, 251, 240));  // sidePanel
}

TEST_F(WindowTest, FirstShowingWithoutSettingsFile) {
    MainWindow& f = Open();
    // The first run: 800 x 560 (the outer rectangle) centred on the screen, where every
    // control is whole; first entries, grid off.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(f.WindowGeometry(), (WindowRect{screen.x() + (screen.width() - 800) / 2,
                                              screen.y() + (screen.height() - 560) / 2, 800, 560}));
    ExpectControlsWhole(f);
    EXPECT_EQ(f.colourBox->count(), 266);
    EXPECT_EQ(f.lineTypeBox->count(), 51);
    EXPECT_EQ(f.colourBox->currentIndex(), 0);
    EXPECT_EQ(f.lineTypeBox->currentIndex(), 0);
    EXPECT_EQ(f.colourBox->itemText(265), QStringLiteral("SXF-256"));
    EXPECT_EQ(f.lineTypeBox->itemText(50), QStringLiteral("SXF-32"));
    EXPECT_FALSE(f.gridCheck->isChecked());
    EXPECT_EQ(f.gridStepEdit->text(), QStringLiteral("10"));  // the fixture is in paper coordinates
    EXPECT_EQ(f.stepUnitLabel->text(), QStringLiteral("図寸mm"));
    EXPECT_EQ(f.messageLine->text(),
              QStringLiteral("【画面操作】マウス左ドラッグ／ペンでの拡大縮小移動が出来ます"));
    EXPECT_EQ(f.counterLine->text(), QStringLiteral("線:0　点:0"));

    // The paint area shows the core's first picture, blue frame included.
    ASSERT_TRUE(f.core().Picture().has_value());
    EXPECT_EQ(f.core().PaintWidth(), f.paintArea->width());
    EXPECT_EQ(f.core().PaintHeight(), f.paintArea->height());
    const QImage shown = f.paintArea->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, f.core().PaintArea().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 255));
}

TEST_F(WindowTest, SettingsFileGivesGeometryAndControlsAndCancelWritesThemBack) {
    // Outer 700 x 500 at 100, 80 (within the offscreen desktop of 800 x 600), colour 3, line
    // type 2, grid on, step 5.
    const QByteArray dat =
        "\xEF\xBB\xBF"
        "100\r\n80\r\n700\r\n500\r\n3\r\n2\r\n0\r\n1\r\n5\r\n";
    WriteAll(DatFile(), dat);
    MainWindow& f = Open();
    EXPECT_EQ(f.WindowGeometry(), (WindowRect{100, 80, 700, 500}));
    EXPECT_EQ(f.frameGeometry(), QRect(100, 80, 700, 500));
    EXPECT_EQ(f.colourBox->currentIndex(), 3);
    EXPECT_EQ(f.lineTypeBox->currentIndex(), 2);
    EXPECT_TRUE(f.gridCheck->isChecked());
    EXPECT_EQ(f.gridStepEdit->text(), QStringLiteral("5"));

    f.cancelButton->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ReadAll(TempFile()), exchange_);
    EXPECT_EQ(ReadAll(DatFile()), dat);  // unchanged window, unchanged controls: same bytes
}

// The position stored is the one the window was given, unless the user moved the window.
TEST_F(WindowTest, StoredPositionFollowsOnlyTheUsersMove) {
    const QByteArray rest = "700\r\n500\r\n0\r\n0\r\n0\r\n0\r\n10\r\n";
    WriteAll(DatFile(),
             "\xEF\xBB\xBF"
             "100\r\n80\r\n" +
                 rest);
    MainWindow& f = Open();
    f.move(160, 120);  // as the window manager moves it for the user
    QCoreApplication::processEvents();
    f.cancelButton->click();
    EXPECT_EQ(ReadAll(DatFile()),
              "\xEF\xBB\xBF"
              "160\r\n120\r\n" +
                  rest);
}

// Settings files whose geometry cannot be obeyed as it stands: the window still opens, usable
// and within reach, and Cancel stores the geometry it had.
TEST_F(WindowTest, SettingsFileGeometryMadeUsable) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize desktop = QGuiApplication::primaryScreen()->availableVirtualSize();
    const WindowRect firstRun{screen.x() + (screen.width() - 800) / 2,
                              screen.y() + (screen.height() - 560) / 2, 800, 560};
    struct Case {
        const char* name;
        QByteArray lines;  // left, top, width, height
        WindowRect expected;
    };
    const Case cases[] = {
        {"two thousand million pixels a side",
         "10\r\n20\r\n2000000000\r\n2000000000\r\n",
         {10, 20, desktop.width(), desktop.height()}},
        {"width and height 0", "100\r\n80\r\n0\r\n0\r\n", firstRun},
        {"negative size", "100\r\n80\r\n-700\r\n-500\r\n", firstRun},
        {"words for the size", "100\r\n80\r\nwide\r\nhigh\r\n", firstRun},
        {"smaller than the smallest window", "100\r\n80\r\n200\r\n150\r\n", firstRun},
        {"off every screen",
         "5000\r\n-5000\r\n700\r\n500\r\n",
         {screen.right() + 1 - 700, screen.y(), 700, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(DatFile(), "\xEF\xBB\xBF" + c.lines + "0\r\n0\r\n0\r\n0\r\n10\r\n");
        MainWindow& f = Open();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.WindowGeometry(), c.expected);
        EXPECT_FALSE(f.grab().isNull());
        f.cancelButton->click();
        const WindowRect& e = c.expected;
        EXPECT_EQ(ReadAll(DatFile()),
                  "\xEF\xBB\xBF" + QByteArray::number(e.left) + "\r\n" + QByteArray::number(e.top) +
                      "\r\n" + QByteArray::number(e.width) + "\r\n" + QByteArray::number(e.height) +
                      "\r\n0\r\n0\r\n0\r\n0\r\n10\r\n");
        form_.reset();
    }
}

TEST_F(WindowTest, CancelAndTitleBarLeaveExchangeFileAndWriteSettings) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QByteArray defaults =
        "\xEF\xBB\xBF" + QByteArray::number(screen.x() + (screen.width() - 800) / 2) + "\r\n" +
        QByteArray::number(screen.y() + (screen.height() - 560) / 2) +
        "\r\n800\r\n560\r\n0\r\n0\r\n0\r\n0\r\n10\r\n";
    const std::function<void(MainWindow&)> closers[] = {
        [](MainWindow& f) { QTest::mouseClick(f.cancelButton, Qt::LeftButton); },
        [](MainWindow& f) { f.close(); },  // the title bar's close button
    };
    for (const auto& closeIt : closers) {
        QFile::remove(DatFile());
        MainWindow& f = Open();
        closeIt(f);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(ReadAll(TempFile()), exchange_);
        EXPECT_EQ(ReadAll(DatFile()), defaults);
        // Closing again (the program's own close after the window is gone) writes nothing.
        QFile::remove(DatFile());
        f.close();
        EXPECT_FALSE(QFile::exists(DatFile()));
    }
}

TEST_F(WindowTest, EnterInTheStepFieldPressesOkWhichOnlyAsksForADrawing) {
    MainWindow& f = Open();
    f.gridStepEdit->setFocus();
    ASSERT_EQ(f.focusWidget(), f.gridStepEdit);
    const auto answer = AnswerNextMessageBox();
    QTest::keyClick(f.gridStepEdit, Qt::Key_Return);
    EXPECT_EQ(answer->shown, 1);
    EXPECT_EQ(answer->text, QStringLiteral("作図していません"));
    EXPECT_EQ(answer->title, MainWindow::Title());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(DatFile()));
    EXPECT_EQ(ReadAll(TempFile()), exchange_);
}

TEST_F(WindowTest, ViewKeysReachTheWindowNotTheFocusedControl) {
    MainWindow& f = Open();
    struct Case {
        QWidget* target;
        Qt::Key key;
    };
    const Case cases[] = {
        {f.gridStepEdit, Qt::Key_Left},     {f.gridStepEdit, Qt::Key_Right},
        {f.gridStepEdit, Qt::Key_Up},       {f.gridStepEdit, Qt::Key_Down},
        {f.gridStepEdit, Qt::Key_Home},     {f.gridStepEdit, Qt::Key_End},
        {f.gridStepEdit, Qt::Key_Insert},   {f.gridStepEdit, Qt::Key_PageUp},
        {f.gridStepEdit, Qt::Key_PageDown}, {f.colourBox, Qt::Key_Down},
        {f.lineTypeBox, Qt::Key_End},       {f.lineTypeBox, Qt::Key_Up},
    };
    f.gridStepEdit->setCursorPosition(1);
    f.lineTypeBox->setCurrentIndex(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Start from a panned view, so that every key of the table changes it.
        f.core().KeyPressed({Qt::Key_Right, false});
        const View before = CurrentView(f.core());
        c.target->setFocus();
        QTest::keyClick(c.target, c.key);
        EXPECT_FALSE(CurrentView(f.core()) == before);
        EXPECT_EQ(f.gridStepEdit->text(), QStringLiteral("10"));
        EXPECT_EQ(f.gridStepEdit->cursorPosition(), 1);
        EXPECT_EQ(f.colourBox->currentIndex(), 0);
        EXPECT_EQ(f.lineTypeBox->currentIndex(), 5);
    }
    // Other keys still reach the control.
    f.gridStepEdit->setFocus();
    QTest::keyClick(f.gridStepEdit, Qt::Key_5);
    EXPECT_EQ(f.gridStepEdit->text(), QStringLiteral("150"));
}

// Ctrl+Z and Ctrl+Y take back and put back in the window; in the step field they stay the
// field's own undo and redo of its text.
TEST_F(WindowTest, UndoAndRedoKeysExceptInTheStepField) {
    MainWindow& f = Open();
    f.modeItems[kModeLine]->click();
    const int lines = f.core().Model()->Entities().lines.Count();
    QTest::mousePress(f.paintArea, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(f.paintArea, QPoint(60, 40));
    QTest::mouseRelease(f.paintArea, Qt::LeftButton, Qt::NoModifier, QPoint(90, 60));
    ASSERT_EQ(f.core().Model()->Entities().lines.Count(), lines + 1);
    f.cancelButton->setFocus();
    QTest::keyClick(f.cancelButton, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.core().Model()->Entities().lines.Count(), lines);
    QTest::keyClick(f.cancelButton, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.core().Model()->Entities().lines.Count(), lines + 1);
    QTest::keyClick(f.cancelButton, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.cancelButton, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.core().Model()->Entities().lines.Count(), lines + 1);
    EXPECT_EQ(f.counterLine->text(), f.core().CounterText());

    f.gridStepEdit->setFocus();
    f.gridStepEdit->end(false);
    QTest::keyClicks(f.gridStepEdit, QStringLiteral("5"));
    ASSERT_EQ(f.gridStepEdit->text(), QStringLiteral("105"));
    QTest::keyClick(f.gridStepEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.gridStepEdit->text(), QStringLiteral("10"));
    EXPECT_EQ(f.core().Model()->Entities().lines.Count(), lines + 1);
    QTest::keyClick(f.gridStepEdit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.gridStepEdit->text(), QStringLiteral("105"));
    EXPECT_EQ(f.core().Model()->Entities().lines.Count(), lines + 1);
}

TEST_F(WindowTest, WheelStepsZoomAboutTheCursor) {
    MainWindow& f = Open();
    const QPoint pixel(40, 30);
    auto turn = [&](int dy) {
        QWheelEvent ev(pixel, f.paintArea->mapToGlobal(pixel), QPoint(), QPoint(0, dy),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.paintArea, &ev);
    };
    const double scale = f.core().View().ViewScale;
    const double wx = f.core().DevToWorldX(pixel.x());
    const double wy = f.core().DevToWorldY(pixel.y());

    turn(-120);  // towards the user: zoom in
    EXPECT_DOUBLE_EQ(f.core().View().ViewScale, scale * 1.6);
    EXPECT_NEAR(f.core().DevToWorldX(pixel.x()), wx, 1e-9);
    EXPECT_NEAR(f.core().DevToWorldY(pixel.y()), wy, 1e-9);

    turn(60);  // half a notch does nothing yet
    EXPECT_DOUBLE_EQ(f.core().View().ViewScale, scale * 1.6);
    turn(60);  // away from the user: zoom out, about the cursor too
    EXPECT_NEAR(f.core().View().ViewScale, scale, 1e-12 * scale);
    EXPECT_NEAR(f.core().DevToWorldX(pixel.x()), wx, 1e-9);
    EXPECT_NEAR(f.core().DevToWorldY(pixel.y()), wy, 1e-9);

    // Over a list the wheel zooms too and leaves the selection alone.
    QWheelEvent over(QPointF(5, 5), f.colourBox->mapToGlobal(QPoint(5, 5)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.colourBox, &over);
    EXPECT_NEAR(f.core().View().ViewScale, scale * 1.6, 1e-12 * scale);
    EXPECT_EQ(f.colourBox->currentIndex(), 0);
}

TEST_F(WindowTest, MouseReachesTheCoreInPaintAreaPixels) {
    MainWindow& f = Open();
    // A click in the view mode centres the view on the clicked point.
    const QPoint pixel(30, 20);
    const double wx = f.core().DevToWorldX(pixel.x());
    const double wy = f.core().DevToWorldY(pixel.y());
    QTest::mouseClick(f.paintArea, Qt::LeftButton, Qt::NoModifier, pixel);
    EXPECT_NEAR((f.core().View().ViewMinX + f.core().View().ViewMaxX) / 2, wx, 1e-9);
    EXPECT_NEAR((f.core().View().ViewMinY + f.core().View().ViewMaxY) / 2, wy, 1e-9);
    EXPECT_EQ(f.core().PressState(), 0);

    // The buttons held (the pressed one included) and the modifiers of each press add up.
    QTest::mousePress(f.paintArea, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));
    EXPECT_EQ(f.core().PressState(), kMouseLeft | kMouseShift);
    EXPECT_EQ(f.core().PressPoint().x(), 10);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(12, 14),
                      f.paintArea->mapToGlobal(QPointF(12, 14)), Qt::RightButton,
                      Qt::LeftButton | Qt::RightButton, Qt::ControlModifier);
    QApplication::sendEvent(f.paintArea, &right);
    EXPECT_EQ(f.core().PressState(), kMouseLeft | kMouseRight | kMouseShift | kMouseCtrl);
    EXPECT_EQ(f.core().PressPoint().x(), 10);  // the drag keeps its first position
    QTest::mouseRelease(f.paintArea, Qt::LeftButton, Qt::NoModifier, QPoint(12, 14));
    EXPECT_EQ(f.core().PressState(), 0);

    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 6),
                    f.paintArea->mapToGlobal(QPointF(5, 6)), Qt::LeftButton, Qt::LeftButton,
                    Qt::AltModifier);
    QApplication::sendEvent(f.paintArea, &dbl);
    EXPECT_EQ(f.core().PressState(), kMouseLeft | kMouseDouble | kMouseAlt);
}

// The pointer's moves with nothing pressed mark where a stroke would start, picked once the
// moves of a frame have come in; leaving the paint area brings the prompt back. On Windows the
// pen's press-and-hold and its tap and barrel feedback are switched off over the window.
TEST_F(WindowTest, HoverMarksWhereAStrokeWouldStartAndPenFeedbackIsOff) {
    WriteAll(TempFile(), "hd\r\nbz\r\nlg0\r\nly0\r\n0 0 100 50\r\n");
    MainWindow& f = Open();
    f.modeItems[2]->click();
    const ViewWindow& v = f.core().View();
    const QPoint end(v.WorldToDevX(0), v.WorldToDevY(0));
    const double r = f.paintArea->devicePixelRatioF();
    for (int dx : {8, 5, 2}) {
        const QPointF at = QPointF(end + QPoint(dx, -1)) / r;
        QMouseEvent move(QEvent::MouseMove, at, f.paintArea->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.paintArea, &move);
    }
    QTRY_COMPARE(f.messageLine->text(), QStringLiteral("【スナップ】線の点に合わせます"));
    const QImage& shown = f.core().PaintArea();
    const QRgb ink = QtCanvas::ToRgb32(f.core().Model()->LastDisplayColour());
    EXPECT_EQ(shown.pixel(end.x() - v.DevPixels(5), end.y() + 2), ink);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.paintArea, &leave);
    EXPECT_EQ(f.messageLine->text(), EditorCore::ModeMessage(kModeLine));
    EXPECT_TRUE(f.core().FeedbackMarks().Empty());

    // Only the Windows platform gives the window a native window of the system's own (the
    // offscreen one the tests run on does not): test_pen_feedback tests the switch on one.
    if (QGuiApplication::platformName() == QStringLiteral("windows")) {
        EXPECT_TRUE(f.PenFeedback().property);
        EXPECT_EQ(platform::PenServiceProperty(static_cast<std::uintptr_t>(f.winId())),
                  platform::kPenServiceFlags);
    } else {
        EXPECT_FALSE(f.PenFeedback().property);
    }
}

TEST_F(WindowTest, SidePanelReachesTheCoreOnlyFromTheUser) {
    MainWindow& f = Open();
    // The user's choices reach the core...
    f.modeItems[2]->click();
    EXPECT_EQ(f.core().Mode(), kModeLine);
    EXPECT_EQ(f.messageLine->text(), EditorCore::ModeMessage(kModeLine));
    f.colourBox->activated(4);
    EXPECT_EQ(f.core().ColourIndex(), 4);
    f.gridCheck->click();
    EXPECT_TRUE(f.core().GridShown());
    QTest::keyClicks(f.gridStepEdit, QStringLiteral("0"));
    EXPECT_EQ(f.core().GridStep(), 100.0);
    EXPECT_FALSE(f.core().GridShown());  // editing the step turns the grid off
    EXPECT_FALSE(f.gridCheck->isChecked());

    // ...while the core's own settings of the controls do not come back to it.
    f.SetModeIndex(kModeArc);
    EXPECT_TRUE(f.modeItems[3]->isChecked());
    EXPECT_EQ(f.core().Mode(), kModeLine);
    f.SetGridChecked(true);
    EXPECT_FALSE(f.core().GridShown());
    f.SetStepText(QStringLiteral("7"));
    EXPECT_EQ(f.core().GridStep(), 100.0);
}

namespace {

// One event of a pen or mouse sequence sent to the paint area.
enum class From { kTablet, kQtMouse, kSystemMouse, kPlainMouse, kEraser };
struct InputStep {
    From from;
    QEvent::Type type;
    int x, y;
    Qt::MouseButton button;
    Qt::MouseButtons held;
};

// The devices live as long as the application (never destroyed: the process ends with it).
const QPointingDevice* PenDevice(QPointingDevice::PointerType pointer) {
    static const auto* pen = new QPointingDevice(
        QStringLiteral("test pen"), 9001, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    static const auto* eraser = new QPointingDevice(
        QStringLiteral("test pen eraser"), 9002, QInputDevice::DeviceType::Stylus,
        QPointingDevice::PointerType::Eraser,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    return pointer == QPointingDevice::PointerType::Eraser ? eraser : pen;
}

void Send(QWidget* w, const InputStep& s) {
    const QPointF p(s.x, s.y);
    const QPointF g = w->mapToGlobal(p);
    if (s.from == From::kTablet || s.from == From::kEraser) {
        const auto* dev = PenDevice(s.from == From::kEraser ? QPointingDevice::PointerType::Eraser
                                                            : QPointingDevice::PointerType::Pen);
        QTabletEvent e(s.type, dev, p, g, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, s.button, s.held);
        QApplication::sendEvent(w, &e);
        return;
    }
    // Mouse events made from the pen by Qt or by the system carry the pen's device.
    const bool penMade = s.from != From::kPlainMouse;
    const auto source = s.from == From::kQtMouse       ? Qt::MouseEventSynthesizedByQt
                        : s.from == From::kSystemMouse ? Qt::MouseEventSynthesizedBySystem
                                                       : Qt::MouseEventNotSynthesized;
    const QPointingDevice* dev = penMade ? PenDevice(QPointingDevice::PointerType::Pen)
                                         : QPointingDevice::primaryPointingDevice();
    QMouseEvent e(s.type, p, p, g, s.button, s.held, Qt::NoModifier, source, dev);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// Pen contacts in the line mode, delivered as a platform may deliver them: each gives exactly
// one entity (a line when the pen moved, a point for a tap), or none for the eraser end.
TEST_F(WindowTest, OnePenContactGivesOneEntity) {
    constexpr auto T = From::kTablet;
    constexpr auto Q = From::kQtMouse;
    constexpr auto S = From::kSystemMouse;
    constexpr auto M = From::kPlainMouse;
    constexpr auto E = From::kEraser;
    constexpr auto TP = QEvent::TabletPress, TM = QEvent::TabletMove, TR = QEvent::TabletRelease;
    constexpr auto MP = QEvent::MouseButtonPress, MM = QEvent::MouseMove,
                   MR = QEvent::MouseButtonRelease, MD = QEvent::MouseButtonDblClick;
    constexpr auto L = Qt::LeftButton, R = Qt::RightButton, N = Qt::NoButton;
    struct Case {
        const char* name;
        std::vector<InputStep> steps;
        int lines, points;
        QPoint end;  // the line's end pixel
    };
    const Case cases[] = {
        {"tablet events alone",
         {{T, TP, 20, 20, L, L}, {T, TM, 60, 25, N, L}, {T, TR, 100, 30, L, N}},
         1,
         0,
         {100, 30}},
        {"tablet events with the mouse events Qt makes from them",
         {{T, TP, 20, 20, L, L},
          {Q, MP, 20, 20, L, L},
          {T, TM, 60, 25, N, L},
          {Q, MM, 60, 25, N, L},
          {T, TR, 100, 30, L, N},
          {Q, MR, 100, 30, L, N}},
         1,
         0,
         {100, 30}},
        {"the system's mouse events after the tablet's",
         {{T, TP, 20, 20, L, L},
          {T, TM, 60, 25, N, L},
          {T, TR, 100, 30, L, N},
          {S, MP, 20, 20, L, L},
          {S, MM, 60, 25, N, L},
          {S, MR, 100, 30, L, N}},
         1,
         0,
         {100, 30}},
        {"a tap with its mouse events and a double click made from them",
         {{T, TP, 60, 150, L, L},
          {T, TR, 60, 150, L, N},
          {Q, MP, 60, 150, L, L},
          {Q, MR, 60, 150, L, N},
          {Q, MD, 60, 150, L, L},
          {Q, MR, 60, 150, L, N}},
         0,
         1,
         {60, 150}},
        {"a pen the platform delivers only as mouse events",
         {{Q, MP, 20, 20, L, L}, {Q, MM, 60, 25, N, L}, {Q, MR, 100, 30, L, N}},
         1,
         0,
         {100, 30}},
        {"a side button pressed while the tip is down",
         {{T, TP, 20, 20, L, L},
          {T, TP, 40, 22, R, L | R},
          {T, TM, 60, 25, N, L | R},
          {T, TR, 80, 28, R, L},
          {T, TR, 100, 30, L, N}},
         1,
         0,
         {100, 30}},
        {"a side button while the pen hovers",
         {{T, TP, 20, 20, R, R}, {T, TR, 20, 20, R, N}},
         0,
         0,
         {}},
        {"the eraser end",
         {{E, TP, 20, 20, L, L}, {E, TM, 60, 25, N, L}, {E, TR, 100, 30, L, N}},
         0,
         0,
         {}},
        {"a mouse stroke released outside the paint area",
         {{M, MP, 20, 20, L, L}, {M, MM, 10, 5, N, L}, {M, MR, -30, -20, L, N}},
         1,
         0,
         {-30, -20}},
    };
    // One line across the middle of the view (row 89 of 179), away from every stroke, in a
    // layer group of scale 1: a line's end is the released pixel's world point.
    WriteAll(TempFile(), "hd\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nlg0\nly0\n0 0 1000 0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& f = Open();
        f.modeItems[kModeLine]->click();
        const int entities = f.core().Model()->Entities().order.Count();
        for (const InputStep& s : c.steps) Send(f.paintArea, s);
        EXPECT_EQ(f.core().Added().lines, c.lines);
        EXPECT_EQ(f.core().Added().points, c.points);
        EXPECT_EQ(f.core().Model()->Entities().order.Count(), entities + c.lines + c.points);
        EXPECT_EQ(f.core().PressState(), 0);
        if (c.lines == 1) {
            const LineEntity& line =
                f.core().Model()->Entities().lines[f.core().Model()->Entities().lines.Count() - 1];
            EXPECT_NEAR(line.x2, f.core().DevToWorldX(c.end.x()), 1e-9);
            EXPECT_NEAR(line.y2, f.core().DevToWorldY(c.end.y()), 1e-9);
        }
        form_.reset();
    }
}

// The pen above the glass (in reach, touching nothing, no button held) marks where a stroke
// would start as the mouse's hover does, and its mark goes when the pen goes: out of reach
// where the platform tells that, else out of the paint area. The eraser end marks nothing.
TEST_F(WindowTest, PenHoveringAboveTheGlassMarksAsTheMouseDoes) {
    using P = QPointingDevice::PointerType;
    const struct {
        const char* name;
        P pointer;
        bool proximity;  // the platform tells when the pen comes in reach and goes
        bool marked;
    } cases[] = {
        {"the tip, with proximity events", P::Pen, true, true},
        {"the tip, without proximity events", P::Pen, false, true},
        {"the eraser end", P::Eraser, true, false},
    };
    auto proximity = [](QEvent::Type type) {
        QTabletEvent e(type, PenDevice(P::Pen), QPointF(), QPointF(), 0, 0, 0, 0, 0, 0,
                       Qt::NoModifier, Qt::NoButton, Qt::NoButton);
        QApplication::sendEvent(qApp, &e);
    };
    WriteAll(TempFile(), "hd\r\nbz\r\nlg0\r\nly0\r\n0 0 100 50\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow& f = Open();
        f.modeItems[kModeLine]->click();
        const std::string prompt = EditorCore::ModeMessage(kModeLine).toStdString();
        const ViewWindow& v = f.core().View();
        const QPoint end(v.WorldToDevX(0), v.WorldToDevY(0));
        const double r = f.paintArea->devicePixelRatioF();
        if (c.proximity) proximity(QEvent::TabletEnterProximity);
        for (int dx : {8, 5, 2}) {
            const QPointF at = QPointF(end + QPoint(dx, -1)) / r;
            QTabletEvent move(QEvent::TabletMove, PenDevice(c.pointer), at,
                              f.paintArea->mapToGlobal(at), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                              Qt::NoButton, Qt::NoButton);
            QApplication::sendEvent(f.paintArea, &move);
        }
        // The pick the window gathers a frame's moves for is due.
        f.core().HoverDue();
        const QPoint inked(end.x() - v.DevPixels(5), end.y() + 2);
        const QRgb ink = QtCanvas::ToRgb32(f.core().Model()->LastDisplayColour());
        if (!c.marked) {
            EXPECT_EQ(f.messageLine->text().toStdString(), prompt);
            EXPECT_TRUE(f.core().FeedbackMarks().Empty());
            EXPECT_NE(f.core().PaintArea().pixel(inked), ink);
            form_.reset();
            continue;
        }
        EXPECT_EQ(f.messageLine->text().toStdString(), "【スナップ】線の点に合わせます");
        const auto live = f.core().FeedbackMarks().Live();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0].shape, OverlayMark::Shape::kSquare);
        EXPECT_EQ(live[0].a, end);
        EXPECT_EQ(f.core().PaintArea().pixel(inked), ink);
        EXPECT_EQ(PixelOf(f.paintArea, (QPointF(inked) / r).toPoint()), ink);
        if (c.proximity) {
            proximity(QEvent::TabletLeaveProximity);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(f.paintArea, &leave);
        }
        EXPECT_EQ(f.messageLine->text().toStdString(), prompt);
        EXPECT_TRUE(f.core().FeedbackMarks().Empty());
        EXPECT_NE(f.core().PaintArea().pixel(inked), ink);
        form_.reset();
    }
}

// The step field shows the step whole, however long its text: a drawing at 1:30 with a grid
// of 10 real-size millimetres stores the step 0.333333333333333, which shows as
// 9.99999999999999; cut to 8 characters, the grid would move and be stored moved. The limit
// of 8 characters holds for what the user types.
TEST_F(WindowTest, StepFieldKeepsTheProgramsTextWholeAndLimitsTyping) {
    WriteAll(TempFile(),
             "hd\nhs 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30 30\nlg0\nly0\n"
             "0 0 3000 0\n");
    const QByteArray dat =
        "\xEF\xBB\xBF"
        "100\r\n80\r\n700\r\n500\r\n0\r\n0\r\n0\r\n1\r\n0.333333333333333\r\n";
    WriteAll(DatFile(), dat);
    MainWindow& f = Open();
    EXPECT_EQ(f.gridStepEdit->text(), QStringLiteral("9.99999999999999"));
    EXPECT_EQ(f.stepUnitLabel->text(), QStringLiteral("実寸mm"));
    EXPECT_TRUE(f.gridCheck->isChecked());

    // A stroke snapped to the grid: its ends are whole multiples of 10 real-size millimetres.
    f.modeItems[kModeLine]->click();
    QTest::mousePress(f.paintArea, Qt::LeftButton, Qt::NoModifier, QPoint(37, 23));
    QTest::mouseMove(f.paintArea, QPoint(90, 60));
    QTest::mouseRelease(f.paintArea, Qt::LeftButton, Qt::NoModifier, QPoint(143, 101));
    ASSERT_EQ(f.core().Added().lines, 1);
    const LineEntity& line =
        f.core().Model()->Entities().lines[f.core().Model()->Entities().lines.Count() - 1];
    for (double v : {line.x1, line.y1, line.x2, line.y2}) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(v / 10.0, std::round(v / 10.0), 1e-9);
    }
    // Closed unchanged, the settings file keeps the step as it was.
    f.cancelButton->click();
    EXPECT_EQ(ReadAll(DatFile()), dat);
    form_.reset();

    // What the user types is limited: to 8 characters, or to the program's longer text, which
    // can be shortened but not lengthened.
    MainWindow& g = Open();
    g.gridStepEdit->setFocus();
    g.gridStepEdit->end(false);
    QTest::keyClicks(g.gridStepEdit, QStringLiteral("5"));
    EXPECT_EQ(g.gridStepEdit->text(), QStringLiteral("9.99999999999999"));
    QTest::keyClick(g.gridStepEdit, Qt::Key_Backspace);
    QTest::keyClicks(g.gridStepEdit, QStringLiteral("5"));
    EXPECT_EQ(g.gridStepEdit->text(), QStringLiteral("9.9999999999999"));
    g.gridStepEdit->selectAll();
    QTest::keyClicks(g.gridStepEdit, QStringLiteral("1234567890"));
    EXPECT_EQ(g.gridStepEdit->text(), QStringLiteral("12345678"));
    EXPECT_DOUBLE_EQ(g.core().GridStep(), 12345678.0);
}

// One press of Esc takes back one entity, however long the key is held: its auto-repeats
// reach the window and are ignored.
TEST_F(WindowTest, HeldEscTakesBackOneEntity) {
    MainWindow& f = Open();
    f.modeItems[kModeLine]->click();
    for (int y : {20, 40, 60}) {
        QTest::mousePress(f.paintArea, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
        QTest::mouseMove(f.paintArea, QPoint(60, y + 5));
        QTest::mouseRelease(f.paintArea, Qt::LeftButton, Qt::NoModifier, QPoint(100, y + 10));
    }
    ASSERT_EQ(f.core().Added().lines, 3);
    platform::SetEscOverride(0);  // the key is up by the time the removal waits for it
    QWidget* focused = f.focusWidget() ? f.focusWidget() : &f;
    auto esc = [&](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(focused, &e);
    };
    esc(QEvent::KeyPress, false);
    for (int i = 0; i < 10; ++i) esc(QEvent::KeyPress, true);
    esc(QEvent::KeyRelease, false);
    EXPECT_EQ(f.core().Added().lines, 2);
    esc(QEvent::KeyPress, false);
    esc(QEvent::KeyRelease, false);
    EXPECT_EQ(f.core().Added().lines, 1);
    platform::SetEscOverride(-1);
}

// After a resize the picture is drawn again for the new size once the size has settled, not
// at every step of the resize; the view keeps its centre and scale.
TEST_F(WindowTest, PictureRedrawnOnceTheSizeHasSettled) {
    MainWindow& f = Open();
    QTest::qWait(300);                    // the window manager's frame has come
    QTest::keyClick(&f, Qt::Key_PageUp);  // the user has zoomed in
    const View before = CurrentView(f.core());
    const QSize old = f.core().Picture()->size();
    f.resize(f.width() + 120, f.height() + 80);
    QCoreApplication::processEvents();
    const QSize now(f.paintArea->width(), f.paintArea->height());
    ASSERT_NE(now, old);
    EXPECT_EQ(f.core().Picture()->size(), old);  // not yet
    EXPECT_DOUBLE_EQ(f.core().View().ViewScale, before.scale);
    EXPECT_NEAR(f.core().View().ViewMinX + f.core().View().ViewMaxX, before.minX + before.maxX,
                1e-9);
    EXPECT_NEAR(f.core().View().ViewMinY + f.core().View().ViewMaxY, before.minY + before.maxY,
                1e-9);
    QTest::qWait(300);
    f.core().FinishRedraw();  // the redraw the settled size started, drawn in the background
    EXPECT_EQ(f.core().Picture()->size(), now);
    const QImage shown = f.paintArea->grab().toImage().convertToFormat(QImage::Format_RGB32);
    f.core().Redraw();
    f.core().FinishRedraw();
    EXPECT_EQ(shown, f.core().PaintArea().convertToFormat(QImage::Format_RGB32));
}

// The window cannot be made smaller than the size at which the side panel, the bottom strip
// and the message line, in every mode, are whole.
TEST_F(WindowTest, SmallestWindowShowsEveryControlWhole) {
    MainWindow& f = Open();
    f.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.size(), f.minimumSize());
    EXPECT_LT(f.width(), 498);
    ExpectControlsWhole(f);
    f.modeItems[kModeArc]->click();
    EXPECT_GT(f.messageLine->height(), QFontMetrics(f.messageLine->font()).height());  // wrapped
    // The design size has room too.
    f.resize(498, 409);
    QCoreApplication::processEvents();
    ExpectControlsWhole(f);
}

// The "スナップ" group below the grid controls: its switches come from vantle.ini, reach the
// core when the user clicks them, and are written back on closing; a pen stroke from near a
// crossing to near a line's middle writes the exact points.
TEST_F(WindowTest, SnapSwitchesAndAStrokeSnappedToACrossingAndAMiddle) {
    // A horizontal line crossed by a vertical one at (100, 30); the vertical's middle is at
    // (100, 80).
    WriteAll(TempFile(), "hd\r\nbz\r\nlg0\r\nly0\r\n0 30 160 30\r\n100 0 100 160\r\n");
    WriteAll(dir_.filePath("vantle.ini"), "[snap]\nperpendicular=true\n");
    MainWindow& f = Open();
    EXPECT_EQ(f.snapGroup->title(), QStringLiteral("スナップ"));
    EXPECT_GT(f.snapGroup->y(), f.gridStepEdit->geometry().bottom());
    EXPECT_LT(f.snapGroup->geometry().bottom(), f.noteLine1->y());
    const QString texts[4] = {QStringLiteral("交点"), QStringLiteral("中点"),
                              QStringLiteral("垂点"), QStringLiteral("線上点")};
    const bool checked[4] = {true, true, true, false};  // the defaults but the stored foot
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.snapChecks[i]->text(), texts[i]);
        EXPECT_EQ(f.snapChecks[i]->isChecked(), checked[i]) << i;
        EXPECT_LE(f.snapChecks[i]->sizeHint().width(), f.snapChecks[i]->width()) << i;
    }
    f.snapChecks[3]->click();
    EXPECT_TRUE(f.core().DraftSnaps().nearest);
    f.snapChecks[3]->click();
    EXPECT_FALSE(f.core().DraftSnaps().nearest);

    f.modeItems[2]->click();
    const ViewWindow& v = f.core().View();
    const QPoint from(v.WorldToDevX(100) + 2, v.WorldToDevY(30) - 2);
    const QPoint to(v.WorldToDevX(100) - 2, v.WorldToDevY(80) + 1);
    QTest::mousePress(f.paintArea, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(f.paintArea, (from + to) / 2);
    QTest::mouseMove(f.paintArea, to);
    QTest::mouseRelease(f.paintArea, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_EQ(f.core().Added().lines, 1);
    f.okButton->click();
    QCoreApplication::processEvents();
    const QList<QByteArray> lines = ReadAll(TempFile()).trimmed().split('\n');
    EXPECT_EQ(lines.last().trimmed(), "100 30 100 80");
    const QByteArray ini = ReadAll(dir_.filePath("vantle.ini"));
    EXPECT_TRUE(ini.contains("perpendicular=true")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("nearest=false")) << ini.toStdString();
}

// "図形認識" is shown in "線の作図" only, comes from vantle.ini and reaches the core when the
// user clicks it; a mouse stroke round a rectangle then adds its four sides, written back.
TEST_F(WindowTest, ShapeRecognitionSwitchAndARectangleStroke) {
    WriteAll(TempFile(), "hd\r\nbz\r\nlg0\r\nly0\r\n0 0 200 0\r\n0 0 0 100\r\n");
    WriteAll(dir_.filePath("vantle.ini"), "[pen]\nshapes=false\n");
    MainWindow& f = Open();
    EXPECT_EQ(f.shapesCheck->text(), QStringLiteral("図形認識"));
    EXPECT_FALSE(f.shapesCheck->isVisible());
    f.modeItems[2]->click();
    EXPECT_TRUE(f.shapesCheck->isVisible());
    EXPECT_GT(f.shapesCheck->y(), f.snapGroup->geometry().bottom());
    EXPECT_LT(f.shapesCheck->geometry().bottom(), f.noteLine1->y());
    EXPECT_FALSE(f.shapesCheck->isChecked());
    f.shapesCheck->click();
    EXPECT_TRUE(f.core().ShapesRecognised());

    // Round the rectangle (40, 20)-(160, 80), starting at its lower left corner.
    const ViewWindow& v = f.core().View();
    const double xs[] = {40, 160, 160, 40, 40}, ys[] = {20, 20, 80, 80, 20};
    std::vector<QPoint> path;
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < 30; ++i) {
            const double t = i / 30.0;
            path.emplace_back(v.WorldToDevX(xs[side] + (xs[side + 1] - xs[side]) * t),
                              v.WorldToDevY(ys[side] + (ys[side + 1] - ys[side]) * t));
        }
    path.push_back(path.front() + QPoint(3, -2));
    QTest::mousePress(f.paintArea, Qt::LeftButton, Qt::NoModifier, path.front());
    for (std::size_t i = 1; i < path.size(); ++i) QTest::mouseMove(f.paintArea, path[i]);
    QTest::mouseRelease(f.paintArea, Qt::LeftButton, Qt::NoModifier, path.back());
    EXPECT_EQ(f.core().Added().lines, 4);
    EXPECT_EQ(f.counterLine->text(), QStringLiteral("線:4　点:0　円弧:0"));

    f.modeItems[0]->click();
    EXPECT_FALSE(f.shapesCheck->isVisible());
    f.okButton->click();
    QCoreApplication::processEvents();
    const QList<QByteArray> lines = ReadAll(TempFile()).trimmed().split('\n');
    ASSERT_GE(lines.size(), 4);
    // Four sides, each corner within a pixel of the rectangle's, the last back to the first.
    QByteArray first = lines[lines.size() - 4].trimmed(), last = lines.last().trimmed();
    const QList<QByteArray> a = first.split(' '), b = last.split(' ');
    ASSERT_EQ(a.size(), 4);
    ASSERT_EQ(b.size(), 4);
    EXPECT_EQ(b[2], a[0]);
    EXPECT_EQ(b[3], a[1]);
    EXPECT_NEAR(a[0].toDouble(), 40, 1.0);
    EXPECT_NEAR(a[1].toDouble(), 20, 1.0);
    EXPECT_TRUE(ReadAll(dir_.filePath("vantle.ini")).contains("shapes=true"));
}
