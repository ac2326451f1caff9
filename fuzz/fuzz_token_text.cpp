// SubstSpecialText on any text, with any character width and spacing and any drawing file
// name and scale. The input is the text, optionally followed by a line feed and the file
// name; the width, spacing and scale come from its last bytes. A text that is no token comes
// back unchanged with its spacing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "render/TokenText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    FuzzInput in(data, size);
    const double w = in.Number();
    const double d = in.Number();
    SpecialTextValues sp = FuzzSpecialTextValues();
    sp.scale = in.Number();
    const QString all = in.RestText();
    const qsizetype lf = all.indexOf(u'\n');
    const QString text = lf < 0 ? all : all.left(lf);
    if (lf >= 0) sp.fileName = all.mid(lf + 1);

    const SpecialTextResult r = SubstSpecialText(sp, text, w, d);
    if (!r.special) {
        FUZZ_CHECK(r.text == text, text);
        FUZZ_CHECK(std::memcmp(&r.d, &d, sizeof d) == 0, text);
    }
    return 0;
}
