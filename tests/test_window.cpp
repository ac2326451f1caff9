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

#include "editor/Unit1.h"
#include "platform/KeyState.h"
#include "platform/PenFeedback.h"
#include "render/QtCanvas.h"
#include "render/UnitGval.h"
#include "tests/TestSupport.h"
#include "tests/WindowTestSupport.h"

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
void ExpectControlsWhole(TForm1& f) {
    SCOPED_TRACE(testing::Message() << "client " << f.width() << " x " << f.height());
    EXPECT_TRUE(f.rect().contains(f.Panel1->geometry()));
    EXPECT_TRUE(f.rect().contains(f.Panel2->geometry()));
    for (QWidget* panel : {f.Panel1, f.Panel2, f.Panel3}) {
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
    EXPECT_GT(f.PaintBox1->width(), 0);
    for (QLabel* label : f.findChildren<QLabel*>()) {
        if (label->wordWrap() || label->text().isEmpty()) continue;
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
        EXPECT_LE(label->sizeHint().height(), label->height()) << label->text().toStdString();
    }
    for (QRadioButton* item : f.RadioItems)
        EXPECT_LE(item->sizeHint().width(), item->width()) << item->text().toStdString();
    const QString shown = f.LabelM->text();
    for (const QString& text : EditorCore::MessageLineTexts()) {
        f.LabelM->setText(text);
        EXPECT_LE(f.LabelM->heightForWidth(f.LabelM->width()), f.LabelM->height())
            << text.toStdString();
    }
    f.LabelM->setText(shown);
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
    TForm1& Open() {
        form_ = std::make_unique<TForm1>();
        form_->core().SetExecutablePath(dir_.filePath("vantle"));
        form_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        QCoreApplication::processEvents();
        form_->core().FinishRedraw();
        return *form_;
    }

    QTemporaryDir dir_;
    QByteArray exchange_;
    std::unique_ptr<TForm1> form_;
};

TEST_F(WindowTest, DesignLayout) {
    form_ = std::make_unique<TForm1>();
    TForm1& f = *form_;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vantle－ペン入力？２"));
    EXPECT_EQ(f.size(), QSize(498, 409));

    EXPECT_EQ(f.Button1->text(), QStringLiteral("ＯＫ (&Y)"));
    EXPECT_EQ(f.Button1->size(), QSize(85, 35));
    EXPECT_TRUE(f.Button1->isDefault());
    EXPECT_EQ(f.Button2->text(), QStringLiteral("キャンセル (&N)"));
    EXPECT_EQ(f.Button2->size(), QSize(130, 35));
    EXPECT_GT(f.Button2->x(), f.Button1->geometry().right());

    // Panel2 is the bottom strip; in Panel1 the message line runs along the bottom, the side
    // panel stands at the right above it, and the paint area fills the rest.
    EXPECT_EQ(f.Panel2->geometry(), QRect(0, 409 - 41, 498, 41));
    EXPECT_EQ(f.Panel1->geometry(), QRect(0, 0, 498, 409 - 41));
    EXPECT_EQ(f.LabelM->width(), 498);
    EXPECT_EQ(f.LabelM->geometry().bottom(), f.Panel1->height() - 1);
    EXPECT_EQ(f.LabelM->alignment(), Qt::AlignCenter);
    EXPECT_EQ(f.Panel3->geometry(), QRect(498 - 193, 0, 193, f.LabelM->y()));
    EXPECT_EQ(f.PaintBox1->geometry(), QRect(0, 0, 498 - 193, f.LabelM->y()));
    EXPECT_EQ(f.LabelC->geometry().bottom(), f.Panel3->height() - 1);

    EXPECT_EQ(f.RadioGroup1->title(), QStringLiteral("モード(&M)"));
    EXPECT_EQ(f.RadioGroup1->geometry(), QRect(0, 0, 193, 65));
    const QString items[4] = {QStringLiteral("画面操作"), QStringLiteral("目盛基準点"),
                              QStringLiteral("線の作図"), QStringLiteral("円弧作図")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.RadioItems[i]->text(), items[i]);
        EXPECT_EQ(f.RadioButtons->id(f.RadioItems[i]), i);
    }
    EXPECT_TRUE(f.RadioItems[0]->isChecked());
    // Two columns filled column by column.
    EXPECT_EQ(f.RadioItems[0]->x(), f.RadioItems[1]->x());
    EXPECT_EQ(f.RadioItems[2]->x(), f.RadioItems[3]->x());
    EXPECT_GT(f.RadioItems[2]->x(), f.RadioItems[0]->geometry().right());
    EXPECT_EQ(f.RadioItems[0]->y(), f.RadioItems[2]->y());
    EXPECT_EQ(f.RadioItems[1]->y(), f.RadioItems[3]->y());
    EXPECT_GT(f.RadioItems[1]->y(), f.RadioItems[0]->geometry().bottom());

    EXPECT_EQ(f.Label1->text(), QStringLiteral("線色"));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("線種"));
    EXPECT_FALSE(f.ComboBox1->isEditable());
    EXPECT_FALSE(f.ComboBox2->isEditable());
    EXPECT_EQ(f.CheckBox1->text(), QStringLiteral("目盛"));
    EXPECT_EQ(f.Edit1->width(), 57);
    EXPECT_EQ(f.Edit1->maxLength(), 8);
    EXPECT_EQ(f.Edit1->toolTip(),
              QStringLiteral("作図直前まで指定可能です。作図をすると指定出来ません。"));
    EXPECT_GT(f.Edit1->x(), f.CheckBox1->geometry().right());
    EXPECT_GT(f.LabelU->x(), f.Edit1->geometry().right());
    EXPECT_EQ(f.Label3->text(), QStringLiteral("※外部変形ですので"));
    EXPECT_EQ(f.Label4->text(), QStringLiteral("ブロック図形は読込めません"));
    EXPECT_EQ(f.LabelC->toolTip(),
              QStringLiteral("現在の作図要素数です。[ESC]キーを押すと直前作図要素を削除します。"));
    for (QWidget* w : {static_cast<QWidget*>(f.ComboBox1), static_cast<QWidget*>(f.ComboBox2),
                       static_cast<QWidget*>(f.Edit1)})
        EXPECT_FALSE(w->testAttribute(Qt::WA_InputMethodEnabled)) << w->metaObject()->className();

    // Fonts in pixels; the Windows faces resolve to installed ones.
    EXPECT_EQ(f.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.font().pixelSize(), 13);
    EXPECT_TRUE(QFontDatabase::hasFamily(QFontInfo(f.font()).family()));
    EXPECT_EQ(f.RadioGroup1->font().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(f.RadioItems[3]->font().pixelSize(), 13);
    if (!QFontDatabase::hasFamily(QStringLiteral("ＭＳ ゴシック"))) {
        EXPECT_EQ(QFontInfo(f.RadioGroup1->font()).family(), QStringLiteral("IPAGothic"));
    }

    // Colours: money green around, cream side panel.
    const QRgb moneyGreen = qRgb(192, 220, 192);
    EXPECT_EQ(PixelOf(&f, QPoint(480, 409 - 20)), moneyGreen);    // Panel2, right of the buttons
    EXPECT_EQ(PixelOf(&f, QPoint(4, 409 - 41 - 8)), moneyGreen);  // Panel1 under the message
    EXPECT_EQ(PixelOf(&f, QPoint(498 - 20, 250)), qRgb(255, 251, 240));  // Panel3
}

TEST_F(WindowTest, FirstShowingWithoutSettingsFile) {
    TForm1& f = Open();
    // The first run: 800 x 560 (the outer rectangle) centred on the screen, where every
    // control is whole; first entries, grid off.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(f.WindowGeometry(), (WindowRect{screen.x() + (screen.width() - 800) / 2,
                                              screen.y() + (screen.height() - 560) / 2, 800, 560}));
    ExpectControlsWhole(f);
    EXPECT_EQ(f.ComboBox1->count(), 266);
    EXPECT_EQ(f.ComboBox2->count(), 51);
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(f.ComboBox2->currentIndex(), 0);
    EXPECT_EQ(f.ComboBox1->itemText(265), QStringLiteral("SXF-256"));
    EXPECT_EQ(f.ComboBox2->itemText(50), QStringLiteral("SXF-32"));
    EXPECT_FALSE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("10"));  // the fixture is in paper coordinates
    EXPECT_EQ(f.LabelU->text(), QStringLiteral("図寸mm"));
    EXPECT_EQ(f.LabelM->text(),
              QStringLiteral("【画面操作】マウス左ドラッグ／ペンでの拡大縮小移動が出来ます"));
    EXPECT_EQ(f.LabelC->text(), QStringLiteral("線:0　点:0"));

    // The paint area shows the core's first picture, blue frame included.
    ASSERT_TRUE(f.core().RepBmp.has_value());
    EXPECT_EQ(f.core().PaintWidth(), f.PaintBox1->width());
    EXPECT_EQ(f.core().PaintHeight(), f.PaintBox1->height());
    const QImage shown = f.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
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
    TForm1& f = Open();
    EXPECT_EQ(f.WindowGeometry(), (WindowRect{100, 80, 700, 500}));
    EXPECT_EQ(f.frameGeometry(), QRect(100, 80, 700, 500));
    EXPECT_EQ(f.ComboBox1->currentIndex(), 3);
    EXPECT_EQ(f.ComboBox2->currentIndex(), 2);
    EXPECT_TRUE(f.CheckBox1->isChecked());
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("5"));

    f.Button2->click();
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
    TForm1& f = Open();
    f.move(160, 120);  // as the window manager moves it for the user
    QCoreApplication::processEvents();
    f.Button2->click();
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
        TForm1& f = Open();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.WindowGeometry(), c.expected);
        EXPECT_FALSE(f.grab().isNull());
        f.Button2->click();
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
    const std::function<void(TForm1&)> closers[] = {
        [](TForm1& f) { QTest::mouseClick(f.Button2, Qt::LeftButton); },
        [](TForm1& f) { f.close(); },  // the title bar's close button
    };
    for (const auto& closeIt : closers) {
        QFile::remove(DatFile());
        TForm1& f = Open();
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
    TForm1& f = Open();
    f.Edit1->setFocus();
    ASSERT_EQ(f.focusWidget(), f.Edit1);
    const auto answer = AnswerNextMessageBox();
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    EXPECT_EQ(answer->shown, 1);
    EXPECT_EQ(answer->text, QStringLiteral("作図していません"));
    EXPECT_EQ(answer->title, TForm1::Title());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(QFile::exists(DatFile()));
    EXPECT_EQ(ReadAll(TempFile()), exchange_);
}

TEST_F(WindowTest, ViewKeysReachTheWindowNotTheFocusedControl) {
    TForm1& f = Open();
    struct Case {
        QWidget* target;
        Qt::Key key;
    };
    const Case cases[] = {
        {f.Edit1, Qt::Key_Left},     {f.Edit1, Qt::Key_Right},   {f.Edit1, Qt::Key_Up},
        {f.Edit1, Qt::Key_Down},     {f.Edit1, Qt::Key_Home},    {f.Edit1, Qt::Key_End},
        {f.Edit1, Qt::Key_Insert},   {f.Edit1, Qt::Key_PageUp},  {f.Edit1, Qt::Key_PageDown},
        {f.ComboBox1, Qt::Key_Down}, {f.ComboBox2, Qt::Key_End}, {f.ComboBox2, Qt::Key_Up},
    };
    f.Edit1->setCursorPosition(1);
    f.ComboBox2->setCurrentIndex(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        // Start from a panned view, so that every key of the table changes it.
        f.core().FormKeyDown({Qt::Key_Right, false});
        const View before = CurrentView(f.core());
        c.target->setFocus();
        QTest::keyClick(c.target, c.key);
        EXPECT_FALSE(CurrentView(f.core()) == before);
        EXPECT_EQ(f.Edit1->text(), QStringLiteral("10"));
        EXPECT_EQ(f.Edit1->cursorPosition(), 1);
        EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
        EXPECT_EQ(f.ComboBox2->currentIndex(), 5);
    }
    // Other keys still reach the control.
    f.Edit1->setFocus();
    QTest::keyClick(f.Edit1, Qt::Key_5);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("150"));
}

// Ctrl+Z and Ctrl+Y take back and put back in the window; in the step field they stay the
// field's own undo and redo of its text.
TEST_F(WindowTest, UndoAndRedoKeysExceptInTheStepField) {
    TForm1& f = Open();
    f.RadioItems[kModeLine]->click();
    const int lines = f.core().JG->EntLineN;
    QTest::mousePress(f.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QTest::mouseMove(f.PaintBox1, QPoint(60, 40));
    QTest::mouseRelease(f.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(90, 60));
    ASSERT_EQ(f.core().JG->EntLineN, lines + 1);
    f.Button2->setFocus();
    QTest::keyClick(f.Button2, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.core().JG->EntLineN, lines);
    QTest::keyClick(f.Button2, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.core().JG->EntLineN, lines + 1);
    QTest::keyClick(f.Button2, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.Button2, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.core().JG->EntLineN, lines + 1);
    EXPECT_EQ(f.LabelC->text(), f.core().CounterText());

    f.Edit1->setFocus();
    f.Edit1->end(false);
    QTest::keyClicks(f.Edit1, QStringLiteral("5"));
    ASSERT_EQ(f.Edit1->text(), QStringLiteral("105"));
    QTest::keyClick(f.Edit1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("10"));
    EXPECT_EQ(f.core().JG->EntLineN, lines + 1);
    QTest::keyClick(f.Edit1, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("105"));
    EXPECT_EQ(f.core().JG->EntLineN, lines + 1);
}

TEST_F(WindowTest, WheelStepsZoomAboutTheCursor) {
    TForm1& f = Open();
    const QPoint pixel(40, 30);
    auto turn = [&](int dy) {
        QWheelEvent ev(pixel, f.PaintBox1->mapToGlobal(pixel), QPoint(), QPoint(0, dy),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.PaintBox1, &ev);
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
    QWheelEvent over(QPointF(5, 5), f.ComboBox1->mapToGlobal(QPoint(5, 5)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.ComboBox1, &over);
    EXPECT_NEAR(f.core().View().ViewScale, scale * 1.6, 1e-12 * scale);
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
}

TEST_F(WindowTest, MouseReachesTheCoreInPaintAreaPixels) {
    TForm1& f = Open();
    // A click in the view mode centres the view on the clicked point.
    const QPoint pixel(30, 20);
    const double wx = f.core().DevToWorldX(pixel.x());
    const double wy = f.core().DevToWorldY(pixel.y());
    QTest::mouseClick(f.PaintBox1, Qt::LeftButton, Qt::NoModifier, pixel);
    EXPECT_NEAR((f.core().View().ViewMinX + f.core().View().ViewMaxX) / 2, wx, 1e-9);
    EXPECT_NEAR((f.core().View().ViewMinY + f.core().View().ViewMaxY) / 2, wy, 1e-9);
    EXPECT_EQ(f.core().MouseBtnState, 0);

    // The buttons held (the pressed one included) and the modifiers of each press add up.
    QTest::mousePress(f.PaintBox1, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 5));
    EXPECT_EQ(f.core().MouseBtnState, kMouseLeft | kMouseShift);
    EXPECT_EQ(f.core().MouseBtnX, 10);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(12, 14),
                      f.PaintBox1->mapToGlobal(QPointF(12, 14)), Qt::RightButton,
                      Qt::LeftButton | Qt::RightButton, Qt::ControlModifier);
    QApplication::sendEvent(f.PaintBox1, &right);
    EXPECT_EQ(f.core().MouseBtnState, kMouseLeft | kMouseRight | kMouseShift | kMouseCtrl);
    EXPECT_EQ(f.core().MouseBtnX, 10);  // the drag keeps its first position
    QTest::mouseRelease(f.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(12, 14));
    EXPECT_EQ(f.core().MouseBtnState, 0);

    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 6),
                    f.PaintBox1->mapToGlobal(QPointF(5, 6)), Qt::LeftButton, Qt::LeftButton,
                    Qt::AltModifier);
    QApplication::sendEvent(f.PaintBox1, &dbl);
    EXPECT_EQ(f.core().MouseBtnState, kMouseLeft | kMouseDouble | kMouseAlt);
}

// The pointer's moves with nothing pressed mark where a stroke would start, picked once the
// moves of a frame have come in; leaving the paint area brings the prompt back. On Windows the
// pen's press-and-hold and its tap and barrel feedback are switched off over the window.
TEST_F(WindowTest, HoverMarksWhereAStrokeWouldStartAndPenFeedbackIsOff) {
    WriteAll(TempFile(), "hd\r\nbz\r\nlg0\r\nly0\r\n0 0 100 50\r\n");
    TForm1& f = Open();
    f.RadioItems[2]->click();
    const ViewWindow& v = f.core().View();
    const QPoint end(v.WorldToDevX(0), v.WorldToDevY(0));
    const double r = f.PaintBox1->devicePixelRatioF();
    for (int dx : {8, 5, 2}) {
        const QPointF at = QPointF(end + QPoint(dx, -1)) / r;
        QMouseEvent move(QEvent::MouseMove, at, f.PaintBox1->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f.PaintBox1, &move);
    }
    QTRY_COMPARE(f.LabelM->text(), QStringLiteral("【スナップ】線の点に合わせます"));
    const QImage& shown = f.core().PaintArea();
    const QRgb ink = QtCanvas::ToRgb32(f.core().JG->aCol);
    EXPECT_EQ(shown.pixel(end.x() - v.DevPixels(5), end.y() + 2), ink);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.PaintBox1, &leave);
    EXPECT_EQ(f.LabelM->text(), EditorCore::ModeMessage(kModeLine));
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
    TForm1& f = Open();
    // The user's choices reach the core...
    f.RadioItems[2]->click();
    EXPECT_EQ(f.core().Mode(), kModeLine);
    EXPECT_EQ(f.LabelM->text(), EditorCore::ModeMessage(kModeLine));
    f.ComboBox1->activated(4);
    EXPECT_EQ(f.core().col, 4);
    f.CheckBox1->click();
    EXPECT_EQ(f.core().grd, 1);
    QTest::keyClicks(f.Edit1, QStringLiteral("0"));
    EXPECT_EQ(f.core().grdn, 100.0);
    EXPECT_EQ(f.core().grd, 0);  // editing the step turns the grid off
    EXPECT_FALSE(f.CheckBox1->isChecked());

    // ...while the core's own settings of the controls do not come back to it.
    f.SetModeIndex(kModeArc);
    EXPECT_TRUE(f.RadioItems[3]->isChecked());
    EXPECT_EQ(f.core().Mode(), kModeLine);
    f.SetGridChecked(true);
    EXPECT_EQ(f.core().grd, 0);
    f.SetStepText(QStringLiteral("7"));
    EXPECT_EQ(f.core().grdn, 100.0);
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
        TForm1& f = Open();
        f.RadioItems[kModeLine]->click();
        const int entities = f.core().JG->EntN;
        for (const InputStep& s : c.steps) Send(f.PaintBox1, s);
        EXPECT_EQ(f.core().AddLineN, c.lines);
        EXPECT_EQ(f.core().AddTenN, c.points);
        EXPECT_EQ(f.core().JG->EntN, entities + c.lines + c.points);
        EXPECT_EQ(f.core().MouseBtnState, 0);
        if (c.lines == 1) {
            const TJwwEntLine& line = f.core().JG->EntLine[f.core().JG->EntLineN - 1];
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
        TForm1& f = Open();
        f.RadioItems[kModeLine]->click();
        const std::string prompt = EditorCore::ModeMessage(kModeLine).toStdString();
        const ViewWindow& v = f.core().View();
        const QPoint end(v.WorldToDevX(0), v.WorldToDevY(0));
        const double r = f.PaintBox1->devicePixelRatioF();
        if (c.proximity) proximity(QEvent::TabletEnterProximity);
        for (int dx : {8, 5, 2}) {
            const QPointF at = QPointF(end + QPoint(dx, -1)) / r;
            QTabletEvent move(QEvent::TabletMove, PenDevice(c.pointer), at,
                              f.PaintBox1->mapToGlobal(at), 0, 0, 0, 0, 0, 0, Qt::NoModifier,
                              Qt::NoButton, Qt::NoButton);
            QApplication::sendEvent(f.PaintBox1, &move);
        }
        // The pick the window gathers a frame's moves for is due.
        f.core().HoverDue();
        const QPoint inked(end.x() - v.DevPixels(5), end.y() + 2);
        const QRgb ink = QtCanvas::ToRgb32(f.core().JG->aCol);
        if (!c.marked) {
            EXPECT_EQ(f.LabelM->text().toStdString(), prompt);
            EXPECT_TRUE(f.core().FeedbackMarks().Empty());
            EXPECT_NE(f.core().PaintArea().pixel(inked), ink);
            form_.reset();
            continue;
        }
        EXPECT_EQ(f.LabelM->text().toStdString(), "【スナップ】線の点に合わせます");
        const auto live = f.core().FeedbackMarks().Live();
        ASSERT_EQ(live.size(), 1u);
        EXPECT_EQ(live[0].shape, OverlayMark::Shape::kSquare);
        EXPECT_EQ(live[0].a, end);
        EXPECT_EQ(f.core().PaintArea().pixel(inked), ink);
        EXPECT_EQ(PixelOf(f.PaintBox1, (QPointF(inked) / r).toPoint()), ink);
        if (c.proximity) {
            proximity(QEvent::TabletLeaveProximity);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(f.PaintBox1, &leave);
        }
        EXPECT_EQ(f.LabelM->text().toStdString(), prompt);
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
    TForm1& f = Open();
    EXPECT_EQ(f.Edit1->text(), QStringLiteral("9.99999999999999"));
    EXPECT_EQ(f.LabelU->text(), QStringLiteral("実寸mm"));
    EXPECT_TRUE(f.CheckBox1->isChecked());

    // A stroke snapped to the grid: its ends are whole multiples of 10 real-size millimetres.
    f.RadioItems[kModeLine]->click();
    QTest::mousePress(f.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(37, 23));
    QTest::mouseMove(f.PaintBox1, QPoint(90, 60));
    QTest::mouseRelease(f.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(143, 101));
    ASSERT_EQ(f.core().AddLineN, 1);
    const TJwwEntLine& line = f.core().JG->EntLine[f.core().JG->EntLineN - 1];
    for (double v : {line.x1, line.y1, line.x2, line.y2}) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(v / 10.0, std::round(v / 10.0), 1e-9);
    }
    // Closed unchanged, the settings file keeps the step as it was.
    f.Button2->click();
    EXPECT_EQ(ReadAll(DatFile()), dat);
    form_.reset();

    // What the user types is limited: to 8 characters, or to the program's longer text, which
    // can be shortened but not lengthened.
    TForm1& g = Open();
    g.Edit1->setFocus();
    g.Edit1->end(false);
    QTest::keyClicks(g.Edit1, QStringLiteral("5"));
    EXPECT_EQ(g.Edit1->text(), QStringLiteral("9.99999999999999"));
    QTest::keyClick(g.Edit1, Qt::Key_Backspace);
    QTest::keyClicks(g.Edit1, QStringLiteral("5"));
    EXPECT_EQ(g.Edit1->text(), QStringLiteral("9.9999999999999"));
    g.Edit1->selectAll();
    QTest::keyClicks(g.Edit1, QStringLiteral("1234567890"));
    EXPECT_EQ(g.Edit1->text(), QStringLiteral("12345678"));
    EXPECT_DOUBLE_EQ(g.core().grdn, 12345678.0);
}

// One press of Esc takes back one entity, however long the key is held: its auto-repeats
// reach the window and are ignored.
TEST_F(WindowTest, HeldEscTakesBackOneEntity) {
    TForm1& f = Open();
    f.RadioItems[kModeLine]->click();
    for (int y : {20, 40, 60}) {
        QTest::mousePress(f.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
        QTest::mouseMove(f.PaintBox1, QPoint(60, y + 5));
        QTest::mouseRelease(f.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(100, y + 10));
    }
    ASSERT_EQ(f.core().AddLineN, 3);
    platform::SetEscOverride(0);  // the key is up by the time the removal waits for it
    QWidget* focused = f.focusWidget() ? f.focusWidget() : &f;
    auto esc = [&](QEvent::Type type, bool repeat) {
        QKeyEvent e(type, Qt::Key_Escape, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(focused, &e);
    };
    esc(QEvent::KeyPress, false);
    for (int i = 0; i < 10; ++i) esc(QEvent::KeyPress, true);
    esc(QEvent::KeyRelease, false);
    EXPECT_EQ(f.core().AddLineN, 2);
    esc(QEvent::KeyPress, false);
    esc(QEvent::KeyRelease, false);
    EXPECT_EQ(f.core().AddLineN, 1);
    platform::SetEscOverride(-1);
}

// After a resize the picture is drawn again for the new size once the size has settled, not
// at every step of the resize; the view keeps its centre and scale.
TEST_F(WindowTest, PictureRedrawnOnceTheSizeHasSettled) {
    TForm1& f = Open();
    QTest::qWait(300);                    // the window manager's frame has come
    QTest::keyClick(&f, Qt::Key_PageUp);  // the user has zoomed in
    const View before = CurrentView(f.core());
    const QSize old = f.core().RepBmp->size();
    f.resize(f.width() + 120, f.height() + 80);
    QCoreApplication::processEvents();
    const QSize now(f.PaintBox1->width(), f.PaintBox1->height());
    ASSERT_NE(now, old);
    EXPECT_EQ(f.core().RepBmp->size(), old);  // not yet
    EXPECT_DOUBLE_EQ(f.core().View().ViewScale, before.scale);
    EXPECT_NEAR(f.core().View().ViewMinX + f.core().View().ViewMaxX, before.minX + before.maxX,
                1e-9);
    EXPECT_NEAR(f.core().View().ViewMinY + f.core().View().ViewMaxY, before.minY + before.maxY,
                1e-9);
    QTest::qWait(300);
    f.core().FinishRedraw();  // the redraw the settled size started, drawn in the background
    EXPECT_EQ(f.core().RepBmp->size(), now);
    const QImage shown = f.PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    f.core().Redraw();
    f.core().FinishRedraw();
    EXPECT_EQ(shown, f.core().PaintArea().convertToFormat(QImage::Format_RGB32));
}

// The window cannot be made smaller than the size at which the side panel, the bottom strip
// and the message line, in every mode, are whole.
TEST_F(WindowTest, SmallestWindowShowsEveryControlWhole) {
    TForm1& f = Open();
    f.resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.size(), f.minimumSize());
    EXPECT_LT(f.width(), 498);
    ExpectControlsWhole(f);
    f.RadioItems[kModeArc]->click();
    EXPECT_GT(f.LabelM->height(), QFontMetrics(f.LabelM->font()).height());  // wrapped
    // The design size has room too.
    f.resize(498, 409);
    QCoreApplication::processEvents();
    ExpectControlsWhole(f);
}
