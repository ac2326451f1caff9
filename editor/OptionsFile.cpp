#include "editor/OptionsFile.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// A stored switch: "true" or "false" (any case, as Qt writes and people type them), else the
// default.
bool Switch(const QSettings& s, const QString& key, bool fallback) {
    const QVariant v = s.value(key);
    if (!v.isValid()) return fallback;
    const QString text = v.toString().trimmed().toLower();
    if (text == QStringLiteral("true")) return true;
    if (text == QStringLiteral("false")) return false;
    return fallback;
}

}  // namespace

ProgramOptions OptionsFile::Load() const {
    ProgramOptions o;
    if (file_.isEmpty() || !QFileInfo(file_).isFile()) return o;
    const QSettings s(file_, QSettings::IniFormat);
    o.snap.intersection = Switch(s, QStringLiteral("snap/intersection"), o.snap.intersection);
    o.snap.midpoint = Switch(s, QStringLiteral("snap/midpoint"), o.snap.midpoint);
    o.snap.perpendicular = Switch(s, QStringLiteral("snap/perpendicular"), o.snap.perpendicular);
    o.snap.nearest = Switch(s, QStringLiteral("snap/nearest"), o.snap.nearest);
    o.shapes = Switch(s, QStringLiteral("pen/shapes"), o.shapes);
    o.wintab = s.value(QStringLiteral("pen/api")).toString().trimmed().toLower() ==
               QStringLiteral("wintab");
    return o;
}

void OptionsFile::Save(const ProgramOptions& options) const {
    if (file_.isEmpty()) return;
    // A file made read-only is kept as it is (writing would replace it, the folder being
    // writable); so is a folder of that name.
    const QFileInfo info(file_);
    if (info.exists() && (!info.isFile() || !info.isWritable())) return;
    QSettings s(file_, QSettings::IniFormat);
    s.setValue(QStringLiteral("snap/intersection"), options.snap.intersection);
    s.setValue(QStringLiteral("snap/midpoint"), options.snap.midpoint);
    s.setValue(QStringLiteral("snap/perpendicular"), options.snap.perpendicular);
    s.setValue(QStringLiteral("snap/nearest"), options.snap.nearest);
    s.setValue(QStringLiteral("pen/shapes"), options.shapes);
    s.sync();
}
