#include "util/ImageReference.h"

#include <QStringView>

#include "util/TextConvert.h"

namespace {

const QString kImagePrefix = QStringLiteral("^@BM");

// Takes the next field off the front of rest: the text before the next ",", or the whole rest
// when no "," follows (then last is set and reading ends after this field).
QStringView NextField(QStringView& rest, bool& last) {
    const qsizetype comma = rest.indexOf(u',');
    if (comma < 0) {
        const QStringView field = rest;
        rest = {};
        last = true;
        return field;
    }
    const QStringView field = rest.first(comma);
    rest = rest.sliced(comma + 1);
    return field;
}

// The fields of an image reference, the name as a view into text. False, leaving img at its
// defaults, when text is not an image reference.
bool ParseFields(const QString& text, QStringView& name, ImageReferenceSpec& img) {
    if (!IsImageText(text)) return false;

    const qsizetype comma = text.indexOf(u',');
    name = QStringView(text).sliced(kImagePrefix.size(), comma - kImagePrefix.size());
    QStringView rest = QStringView(text).sliced(comma + 1);

    // The fields in order; reading stops after the field that ran to the end of the text.
    bool last = false;
    int read = 0;
    double* reals[] = {&img.width, &img.height, &img.real3, &img.real4, &img.real5, &img.real6};
    for (double* r : reals) {
        *r = StrToFloatSafe(NextField(rest, last));
        ++read;
        if (last) break;
    }
    if (!last) {
        int* ints[] = {&img.int1, &img.int2, &img.int3};
        for (int* v : ints) {
            *v = StrToIntSafe(NextField(rest, last));
            if (last) break;
        }
    }

    // A single number gives a square picture.
    if (read == 1) img.height = img.width;
    // Once the first integer is given, the two after it default to 0.
    if (img.int1 != -1) {
        if (img.int2 == -1) img.int2 = 0;
        if (img.int3 == -1) img.int3 = 0;
    }
    return true;
}

}  // namespace

bool IsImageText(const QString& text) {
    return text.startsWith(kImagePrefix) && text.contains(u',');
}

ImageReferenceSpec ParseImageSpec(const QString& text) {
    ImageReferenceSpec img;
    QStringView name;
    if (ParseFields(text, name, img)) img.name = name.toString();
    return img;
}

void ImageSpecSize(const QString& text, QString& name, double& width, double& height) {
    const ImageReferenceSpec img = ParseImageSpec(text);
    name = img.name;
    width = img.width;
    height = img.height;
}

bool ImageSpecExtent(const QString& text, double& width, double& height) {
    QStringView name;
    return ImageSpecRef(text, name, width, height);
}

bool ImageSpecRef(const QString& text, QStringView& name, double& width, double& height) {
    ImageReferenceSpec img;
    name = {};
    const bool image = ParseFields(text, name, img);
    width = img.width;
    height = img.height;
    return image;
}
