// ParseImageSpec on any text, with the two cheaper readers of an image reference: all three
// agree, the name is the text between "^@BM" and the first comma, a text that is no image
// reference gives the defaults, and a single number gives a square picture.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "util/ImageReference.h"

namespace {

bool Same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzInput(data, size).RestText();
    const ImageReferenceSpec img = ParseImageSpec(text);
    const bool image = IsImageText(text);

    QString name;
    double w = -1.0, h = -1.0;
    ImageSpecSize(text, name, w, h);
    FUZZ_CHECK(name == img.name && Same(w, img.width) && Same(h, img.height), text);
    double ew = -1.0, eh = -1.0;
    FUZZ_CHECK(ImageSpecExtent(text, ew, eh) == image, text);
    FUZZ_CHECK(Same(ew, img.width) && Same(eh, img.height), text);

    if (!image) {
        const ImageReferenceSpec none;
        FUZZ_CHECK(img.name.isEmpty() && img.width == 0.0 && img.height == 0.0 &&
                       img.real5 == none.real5 && img.int1 == -1 && img.int2 == -1 &&
                       img.int3 == -1,
                   text);
        return 0;
    }
    const qsizetype comma = text.indexOf(u',');
    FUZZ_CHECK(img.name == text.mid(4, comma - 4), text);
    if (text.indexOf(u',', comma + 1) < 0) FUZZ_CHECK(Same(img.height, img.width), text);
    return 0;
}
