// The settings file reader on any bytes: the bytes are the settings file, LoadSettings reads
// it, SaveSettings writes what it read, and reading that file again must give the same window
// geometry, colour, line type, grid flag and, to 15 digits, grid step.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "editor/EditorCore.h"
#include "fuzz/FuzzSupport.h"

namespace {

// A window that only keeps its geometry.
class SettingsHost : public EditorHost {
  public:
    WindowRect geometry;

    void RepaintNow() override {}
    void SetMessageLine(const QString&) override {}
    void SetCounterLine(const QString&) override {}
    void ShowMessageBox(const QString&) override {}
    void Beep() override {}
    void StartMarkTimer(double) override {}
    void PictureReady() override {}
    void CloseWindow() override {}
    WindowRect WindowGeometry() const override { return geometry; }
    void PlaceWindow(const std::optional<WindowRect>& r) override {
        if (r) geometry = *r;
    }
    void FillColorList(const QStringList&) override {}
    void FillLtypeList(const QStringList&) override {}
    void SelectColor(int) override {}
    void SelectLtype(int) override {}
    void SetGridChecked(bool) override {}
    void SetStepText(const QString&) override {}
    void SetUnitLabel(const QString&) override {}
    void SetModeIndex(int) override {}
    int SelectedColor() const override { return 0; }
    int SelectedLtype() const override { return 0; }
    bool GridChecked() const override { return false; }
    QString StepText() const override { return {}; }
};

struct Settings {
    WindowRect r;
    int col, ltp, grd;
    double grdn;
};

Settings Read(EditorCore& core, const SettingsHost& host) {
    core.LoadSettings();
    return {host.geometry, core.col, core.ltp, core.grd, core.grdn};
}

QString Describe(const Settings& s) {
    return QStringLiteral("%1 %2 %3 %4 col %5 ltp %6 grd %7 step %8")
        .arg(s.r.left)
        .arg(s.r.top)
        .arg(s.r.width)
        .arg(s.r.height)
        .arg(s.col)
        .arg(s.ltp)
        .arg(s.grd)
        .arg(s.grdn, 0, 'g', 17);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInitProcess();
    SettingsHost host;
    EditorCore core(host);
    core.DatFile = FuzzDir() + QStringLiteral("vantle.dat");
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FUZZ_CHECK(FuzzWriteFile(core.DatFile, bytes), core.DatFile);

    // The step is stored with 15 digits, so the first read may differ from what is written
    // in the last digits; from then on the file must read back exactly.
    const Settings first = Read(core, host);
    core.SaveSettings();
    const Settings second = Read(core, host);
    core.SaveSettings();
    const Settings third = Read(core, host);
    const QString what = Describe(first) + QStringLiteral(" read back as ") + Describe(second) +
                         QStringLiteral(", then ") + Describe(third);
    FUZZ_CHECK(first.r == second.r && first.col == second.col && first.ltp == second.ltp &&
                   first.grd == second.grd,
               what);
    FUZZ_CHECK(std::memcmp(&second.grdn, &third.grdn, sizeof second.grdn) == 0, what);
    FUZZ_CHECK(!std::isfinite(first.grdn) ||
                   std::fabs(first.grdn - second.grdn) <= 1e-14 * std::fabs(first.grdn),
               what);
    return 0;
}
