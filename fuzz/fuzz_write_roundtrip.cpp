// The writer on a model read from any bytes, as OK writes it: "hd", every entity, the
// restoring layer commands, saved to JWC_TEMP.TXT. The written file, read and written again,
// must give the host the same drawing: the same entity lines in the same order, each with the
// same attribute commands in force, and the same layer group and layer at the end.
//
// The comparison follows the host through the command stream rather than comparing bytes:
// the writer keeps the attribute commands of an entity it does not write (a degenerate one),
// since they only set the host's running state, and the second pass, which no longer has
// that entity, leaves them out. So the first two files are compared entity by entity, each
// with the attribute commands that matter to its kind; the second and the third, written
// from files without such entities, must be equal byte for byte. The host's current layer group and
// layer are given to the second pass: the host names them first in its file, the writer restores
// them last.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzHostSteps.h"
#include "fuzz/FuzzSupport.h"
#include "model/Drawing.h"

namespace {

struct Current {
    int lgrp = -1, lay = -1;
};

// Reads in as the program does at start and writes it as OK does; cur, when set, replaces the
// current layer group and layer read, and is set to them.
QByteArray ReadAndWriteBack(const QByteArray& in, Current& cur) {
    Drawing g;
    FuzzReadModel(g, in);
    if (cur.lgrp >= 0) {
        g.EditCurrent([&](CurrentAttributes& current) { current.layerGroup = cur.lgrp; });
        g.EditCurrent([&](CurrentAttributes& current) { current.layer = cur.lay; });
    }
    cur = {g.Current().layerGroup, g.Current().layer};
    g.BeginOutput();
    g.EmitLine(QStringLiteral("hd"));
    g.WriteAllEntities(-1, -1, -1, -1, -1, -1, -1, 0);
    const QString out = FuzzDir() + QStringLiteral("written.txt");
    g.SaveExchangeFile(out);
    return FuzzReadFile(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    Current cur;
    const QByteArray first = ReadAndWriteBack(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), cur);
    FUZZ_CHECK(!first.isEmpty(), QStringLiteral("nothing written"));
    const QByteArray second = ReadAndWriteBack(first, cur);
    if (first != second) {
        const std::vector<FuzzHostStep> a = FuzzHostSteps(first);
        const std::vector<FuzzHostStep> b = FuzzHostSteps(second);
        FUZZ_CHECK(a == b, FuzzFirstDifference(a, b));
        // Same drawing, so the same encoding too.
        FUZZ_CHECK(first.startsWith("\xEF\xBB\xBF") == second.startsWith("\xEF\xBB\xBF"),
                   QStringLiteral("the second file is written in another encoding"));
    }
    // Once the first pass has dropped what it could not write, the file is written again
    // byte for byte.
    const QByteArray third = ReadAndWriteBack(second, cur);
    FUZZ_CHECK(second == third, FuzzFirstDifference(FuzzHostSteps(second), FuzzHostSteps(third)) +
                                    QStringLiteral(" (second and third file differ)"));
    return 0;
}
