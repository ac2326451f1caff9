// Pictures placed on the sheet by image references, as the renderer receives them: already
// decoded, from a source that the program sets up (it knows where the files are and keeps
// each one for the run). The renderer never looks for a file itself.
#pragma once

#include <vector>

#include <QImage>
#include <QStringView>

// A decoded picture: the picture as decoded, and copies of it halved again and again, so that
// it can be drawn small without losing its thin lines and at a cost of the pixels drawn.
struct DecodedPicture {
    // [0] the decoded picture, [i] half of [i - 1] each way (rounded up), every pixel the
    // mean of the two by two it stands for; down to a few pixels. Format_RGB32, or
    // Format_ARGB32_Premultiplied when the picture has transparent parts.
    std::vector<QImage> levels;
};

// A picture with its halved copies; an empty DecodedPicture when image is null.
DecodedPicture PictureOf(const QImage& image);

// The level to draw into a device box of boxW x boxH pixels: the largest one that is no
// larger than the box both ways, so that every one of its pixels reaches the screen, or the
// smallest when none is.
const QImage& PictureLevelFor(const DecodedPicture& picture, long long boxW, long long boxH);

// Where the renderer gets the pictures of image references.
class PictureSource {
  public:
    virtual ~PictureSource() = default;
    // The picture an image reference names, or null when it cannot be shown. The same name
    // gives the same answer for the life of the source, which also keeps the picture alive.
    // Called from several drawing threads at once.
    virtual const DecodedPicture* Picture(QStringView name) = 0;
};
