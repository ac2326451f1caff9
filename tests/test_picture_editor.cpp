// The program shows the pictures of image references: a relative name is found in its own
// folder (beside JWC_TEMP.TXT) when the drawing file's folder does not hold it, and closing
// the window hands no picture source on.
#include <gtest/gtest.h>

#include <QImage>

#include "render/ScratchPoints.h"
#include "tests/EditorTestHost.h"

namespace {

using PictureEditor = EditorCoreFixture;

TEST_F(PictureEditor, PictureBesideTheProgramInTheFirstPicture) {
    QImage green(40, 40, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    ASSERT_TRUE(green.save(Path(QStringLiteral("scan.bmp")), "BMP"));
    // Paper coordinates over (0, 0)-(100, 100); the picture covers the middle half.
    Start(
        "file=/no/such/folder/plan.jww\r\nhd\r\nbz\r\nlg0\r\nly0\r\nlc2\r\n"
        "pt 0 0\r\npt 100 100\r\nch 25 25 1 0 \"^@BMscan.bmp,50,50\r\n");
    const QImage& img = core->PaintArea();
    EXPECT_EQ(img.pixel(200, 150), qRgb(0, 200, 0));
    EXPECT_NE(core->Context().pictures, nullptr);
    core->Closed();
    EXPECT_EQ(core->Context().pictures, nullptr);
}

}  // namespace
