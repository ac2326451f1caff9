// vantle-render: the picture of a fixture drawing that holds every kind of entity but texts,
// each kind in its own cell of a 4 x 4 grid, and the tool's errors.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cmath>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/TestSupport.h"

namespace {

#ifdef _WIN32
const QString kTool = QStringLiteral(VANTLE_BINARY_DIR "/vantle-render.exe");
#else
const QString kTool = QStringLiteral(VANTLE_BINARY_DIR "/vantle-render");
#endif

struct RunResult {
    int exitCode = -1;
    QString out;
};

RunResult RunTool(const QStringList& args, int timeoutMs = 60000) {
    EnsureGuiApp();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(kTool, args);
    RunResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAll());
    return r;
}

QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

// The fixture's drawing spans (0, 0)-(400, 400) (two corner points), in paper coordinates.
// In 1200 x 800 pixels the height limits: 1.8 pixels per unit, centred on (200, 200).
constexpr double kScale = 800.0 / 400.0 * 0.9;
int DevX(double x) {
    return static_cast<int>(std::lround(600 + (x - 200) * kScale));
}
int DevY(double y) {
    return static_cast<int>(std::lround(400 - (y - 200) * kScale));
}

// Whether a pixel of the given colour lies in the world square of half-size h around (x, y).
bool HasColour(const QImage& img, double x, double y, double h, QRgb colour) {
    for (int py = DevY(y + h); py <= DevY(y - h); ++py)
        for (int px = DevX(x - h); px <= DevX(x + h); ++px)
            if (img.valid(px, py) && (img.pixel(px, py) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

class RenderTool : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QFileInfo(kTool).isExecutable()) << qPrintable(kTool);
        ASSERT_TRUE(dir_.isValid());
    }
    QString Out(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
    QTemporaryDir dir_;
};

TEST_F(RenderTool, DrawsEveryKindInItsPlace) {
    const QString png = Out("all.png");
    const RunResult r = RunTool({TestData(QStringLiteral("draw_all_kinds.txt")), png});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out);
    QImage img(png);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(1200, 800));

    const QRgb white = Rgb(255, 255, 255);
    struct Cell {
        const char* what;
        double x, y;  // a world point inside the cell
        double h;     // half-size of the square searched around it
        QRgb colour;  // a colour that must appear there
    };
    const Cell cells[] = {
        {"line, pen 1", 50, 250, 40, Rgb(0, 192, 192)},
        {"circle, pen 3", 150, 250, 45, Rgb(0, 192, 0)},
        {"arc, pen 4", 250, 270, 25, Rgb(192, 192, 0)},
        {"tilted ellipse, pen 5", 350, 250, 45, Rgb(192, 0, 192)},
        {"two-point solid in its own red", 50, 150, 40, Rgb(255, 0, 0)},
        {"filled triangle, pen 6", 150, 130, 3, Rgb(0, 0, 255)},
        {"filled quadrilateral, pen 7", 250, 150, 3, Rgb(0, 128, 128)},
        {"quarter pie, pen 8", 365, 165, 3, Rgb(255, 0, 128)},
        {"open half arc, pen 3", 50, 90, 5, Rgb(0, 192, 0)},
        {"ring band, pen 4", 180, 50, 3, Rgb(192, 192, 0)},
        {"flat ring band, pen 5", 280, 50, 3, Rgb(192, 0, 192)},
        {"points and marks, pen 6", 350, 50, 25, Rgb(0, 0, 255)},
        {"image frame, pen 2", 50, 350, 30, Rgb(0, 0, 0)},
        {"dimension line, pen 2", 150, 340, 5, Rgb(0, 0, 0)},
        {"auxiliary line, pen 9", 250, 350, 5, Rgb(255, 128, 255)},
        {"frame background", 50, 350, 30, white},
    };
    for (const Cell& c : cells) EXPECT_TRUE(HasColour(img, c.x, c.y, c.h, c.colour)) << c.what;

    // The ring's hole and the empty cell (a block insert, never drawn) stay background; the
    // half arc is open, so below its chord nothing is drawn.
    EXPECT_EQ(img.pixel(DevX(150), DevY(50)), white);
    EXPECT_EQ(img.pixel(DevX(50), DevY(30)), white);
    for (int py = DevY(390); py <= DevY(310); ++py)
        for (int px = DevX(310); px <= DevX(390); ++px)
            ASSERT_EQ(img.pixel(px, py), white) << "empty cell at " << px << ", " << py;

    // Blue frame along the left and top edges; red origin mark at the world origin.
    EXPECT_EQ(img.pixel(0, 400), Rgb(0, 0, 255));
    EXPECT_EQ(img.pixel(600, 0), Rgb(0, 0, 255));
    EXPECT_EQ(img.pixel(DevX(0) + 4, DevY(0)), Rgb(255, 0, 0));
    EXPECT_EQ(img.pixel(DevX(0), DevY(0) - 4), Rgb(255, 0, 0));
    // Outside the fitted box nothing but background (away from the frame and the mark).
    EXPECT_EQ(img.pixel(100, 400), white);
    EXPECT_EQ(img.pixel(1100, 400), white);
}

TEST_F(RenderTool, SizeFromTheCommandLine) {
    const QString png = Out("small.png");
    const RunResult r =
        RunTool({TestData(QStringLiteral("draw_all_kinds.txt")), png, "300", "450"});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out);
    const QImage img(png);
    EXPECT_EQ(img.size(), QSize(300, 450));
    // Here the width limits: the drawing spans 0.9 x 300 = 270 pixels, centred.
    const double s = 300.0 / 400 * 0.9;
    const int x0 = static_cast<int>(std::lround(150 - 200 * s));
    const int y0 = static_cast<int>(std::lround(225 + 200 * s));
    EXPECT_EQ(img.pixel(x0 + 4, y0), Rgb(255, 0, 0));  // origin mark
}

TEST_F(RenderTool, Errors) {
    struct Row {
        QStringList args;
        int exitCode;
    };
    const QString data = TestData(QStringLiteral("draw_all_kinds.txt"));
    const Row rows[] = {
        {{}, 2},
        {{data}, 2},
        {{data, Out("a.png"), "300"}, 2},
        {{data, Out("a.png"), "0", "100"}, 2},
        {{data, Out("a.png"), "100", "x"}, 2},
        {{data, Out("a.png"), "100", "99999"}, 2},
        {{Out("missing.txt"), Out("a.png")}, 1},
        {{data, dir_.filePath("no/such/dir/a.png")}, 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(RunTool(r.args).exitCode, r.exitCode) << qPrintable(r.args.join(' '));
        EXPECT_FALSE(QFileInfo::exists(Out("a.png"))) << qPrintable(r.args.join(' '));
    }
}

// An input that is no regular file is refused at once: a FIFO without a writer would block
// the tool forever, and a directory holds no drawing.
TEST_F(RenderTool, RefusesInputThatIsNoRegularFile) {
    QStringList inputs = {dir_.path()};
#ifndef _WIN32
    const QString fifo = Out("fifo.txt");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    inputs.append(fifo);
#endif
    for (const QString& in : inputs) {
        const RunResult r = RunTool({in, Out("a.png")}, 20000);
        EXPECT_EQ(r.exitCode, 1) << qPrintable(in);
        EXPECT_TRUE(r.out.contains(QStringLiteral("not a regular file"))) << qPrintable(r.out);
        EXPECT_FALSE(QFileInfo::exists(Out("a.png")));
    }
}

// The picture of an image reference, found beside the input file (the drawing file the host
// names does not exist here), drawn over the rectangle it places with its outline.
TEST_F(RenderTool, DrawsThePictureFoundBesideTheInput) {
    QImage green(40, 40, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    ASSERT_TRUE(green.save(Out("beside.png"), "PNG"));
    const QString in = Out("pictured.txt");
    WriteAll(in,
             "file=C:\\jww\\plan.jww\r\nhd\r\nbz\r\nlg0\r\nly0\r\nlc2\r\n"
             "pt 0 0\r\npt 400 400\r\nch 100 100 1 0 \"^@BMbeside.png,200,200\r\n");
    const RunResult r = RunTool({in, Out("pictured.png")});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.out);
    const QImage img(Out("pictured.png"));
    EXPECT_EQ(img.pixel(DevX(200), DevY(200)), Rgb(0, 200, 0));
    EXPECT_EQ(img.pixel(DevX(110), DevY(290)), Rgb(0, 200, 0));
    EXPECT_EQ(img.pixel(DevX(100), DevY(200)), Rgb(0, 0, 0));  // the outline, pen 2
    EXPECT_EQ(img.pixel(DevX(90), DevY(200)), Rgb(255, 255, 255));
}

}  // namespace
