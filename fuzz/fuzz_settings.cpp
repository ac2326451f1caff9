// The settings file reader on any bytes: the bytes are the settings file, the store reads it
// and writes what it read, and reading that file again must give the same window geometry,
// colour, line type, grid flag and, to 15 digits, grid step.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "editor/SettingsStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

struct Settings {
    WindowRect r;  // the geometry the window was placed at (it stays where it is without one)
    PanelSettings panel;
};

Settings Read(const SettingsStore& store, const WindowRect& placed) {
    const SettingsStore::Loaded loaded = store.Load();
    return {loaded.window.value_or(placed), loaded.panel};
}

QString Describe(const Settings& s) {
    return QStringLiteral("%1 %2 %3 %4 colour %5 line type %6 grid %7 step %8")
        .arg(s.r.left)
        .arg(s.r.top)
        .arg(s.r.width)
        .arg(s.r.height)
        .arg(s.panel.colourIndex)
        .arg(s.panel.lineTypeIndex)
        .arg(s.panel.gridShown)
        .arg(s.panel.gridStep, 0, 'g', 17);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    SettingsStore store;
    store.SetFile(FuzzDir() + QStringLiteral("vantle.dat"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FUZZ_CHECK(FuzzWriteFile(store.File(), bytes), store.File());

    // The step is stored with 15 digits, so the first read may differ from what is written
    // in the last digits; from then on the file must read back exactly.
    const Settings first = Read(store, {});
    store.Save(first.r, first.panel);
    const Settings second = Read(store, first.r);
    store.Save(second.r, second.panel);
    const Settings third = Read(store, second.r);
    const QString what = Describe(first) + QStringLiteral(" read back as ") + Describe(second) +
                         QStringLiteral(", then ") + Describe(third);
    const PanelSettings& a = first.panel;
    const PanelSettings& b = second.panel;
    FUZZ_CHECK(first.r == second.r && a.colourIndex == b.colourIndex &&
                   a.lineTypeIndex == b.lineTypeIndex && a.gridShown == b.gridShown,
               what);
    const double s2 = b.gridStep, s3 = third.panel.gridStep;
    FUZZ_CHECK(std::memcmp(&s2, &s3, sizeof s2) == 0, what);
    FUZZ_CHECK(
        !std::isfinite(a.gridStep) || std::fabs(a.gridStep - s2) <= 1e-14 * std::fabs(a.gridStep),
        what);
    return 0;
}
