#include "util/MyFuncImage.h"

#include <QStringView>

#include "util/MyFuncText.h"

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

// The fields of an image reference, the name as a view into text. False, leaving spec at its
// defaults, when text is not an image reference.
bool ParseFields(const QString& text, QStringView& name, TImageSpec& spec) {
    if (!IsImageText(text)) return false;

    const qsizetype comma = text.indexOf(u',');
    name = QStringView(text).sliced(kImagePrefix.size(), comma - kImagePrefix.size());
    QStringView rest = QStringView(text).sliced(comma + 1);

    // The fields in order; reading stops after the field that ran to the end of the text.
    bool last = false;
    int read = 0;
    double* reals[] = {&spec.width, &spec.height, &spec.real3,
                       &spec.real4, &spec.real5,  &spec.real6};
    for (double* r : reals) {
        *r = StrToFloatSafe(NextField(rest, last));
        ++read;
        if (last) break;
    }
    if (!last) {
        int* ints[] = {&spec.int1, &spec.int2, &spec.int3};
        for (int* v : ints) {
            *v = StrToIntSafe(NextField(rest, last));
            if (last) break;
        }
    }

    // A single number gives a square picture.
    if (read == 1) spec.height = spec.width;
    // Once the first integer is given, the two after it default to 0.
    if (spec.int1 != -1) {
        if (spec.int2 == -1) spec.int2 = 0;
        if (spec.int3 == -1) spec.int3 = 0;
    }
    return true;
}

}  // namespace

bool IsImageText(const QString& text) {
    return text.startsWith(kImagePrefix) && text.contains(u',');
}

TImageSpec ParseImageSpec(const QString& text) {
    TImageSpec spec;
    QStringView name;
    if (ParseFields(text, name, spec)) spec.name = name.toString();
    return spec;
}

void ImageSpecSize(const QString& text, QString& name, double& width, double& height) {
    const TImageSpec spec = ParseImageSpec(text);
    name = spec.name;
    width = spec.width;
    height = spec.height;
}

bool ImageSpecExtent(const QString& text, double& width, double& height) {
    TImageSpec spec;
    QStringView name;
    const bool image = ParseFields(text, name, spec);
    width = spec.width;
    height = spec.height;
    return image;
}
