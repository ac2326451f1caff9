/*
 * Reads and writes the settings file as nine lines in a fixed order. Load takes each line by its
 * number, and Save writes the same nine values back in that order as UTF-8 with a byte-order mark,
 * so a file Save writes loads again with the same values.
 */
#include "editor/SettingsStore.h"

#include "platform/TextFile.h"
#include "util/TextConvert.h"

SettingsStore::Loaded SettingsStore::Load() const {
    Loaded out;
    // Without a file that can be read the window opens at its first-run geometry. The window
    // decides whether a stored size is usable.
    if (file_.isEmpty() || !FileExistsSafe(file_)) return out;
    const platform::TextFileData file = platform::ReadTextFile(file_);
    if (!file.ok) return out;

    // These values are kept for any of the first four lines the file lacks. Once the file has been
    // read, the window is always set, even when the file is empty.
    WindowRect r{50, 50, 320, 240};
    PanelSettings& p = out.panel;
    int n = 0;
    platform::ForEachLine(file.text, [&](QStringView line) {
        // The count is raised before the switch, so the first line is case 1.
        switch (++n) {
            case 1:
                r.left = StrToIntSafe(line);
                break;
            case 2:
                r.top = StrToIntSafe(line);
                break;
            case 3:
                r.width = StrToIntSafe(line);
                break;
            case 4:
                r.height = StrToIntSafe(line);
                break;
            case 5:
                p.colourIndex = StrToIntSafe(line);
                break;
            case 6:
                p.lineTypeIndex = StrToIntSafe(line);
                break;
            case 8:
                p.gridShown = StrToIntSafe(line) != 0;
                break;
            case 9:
                p.gridStep = StrToFloatSafe(line);
                break;
            default:
                break;  // line 7 is not used; lines after the ninth are ignored
        }
    });
    out.window = r;
    return out;
}

void SettingsStore::Save(const WindowRect& window, const PanelSettings& panel) const {
    if (file_.isEmpty()) return;
    const QStringList lines{IntToText(window.left),       IntToText(window.top),
                            IntToText(window.width),      IntToText(window.height),
                            IntToText(panel.colourIndex), IntToText(panel.lineTypeIndex),
                            QStringLiteral("0"),          IntToText(panel.gridShown ? 1 : 0),
                            FloatToText(panel.gridStep)};
    const QByteArray bytes = platform::EncodeLines(lines, platform::TextEncoding::Utf8Bom);
    // When the write fails, the file is removed so that the next Load finds no file and returns no
    // window geometry.
    if (!platform::WriteFileAtomic(file_, bytes)) DeleteFileSafe(file_);
}
