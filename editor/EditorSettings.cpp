// The settings file beside the executable: window position and size, the chosen colour and
// line type, and the grid. Nine lines, read once at the first showing and written once when
// the window closes.
#include "editor/EditorCore.h"
#include "platform/TextFile.h"
#include "util/TextConvert.h"

void EditorCore::LoadSettings() {
    col = 0;
    ltp = 0;
    grd = 0;
    grdn = 10.0;
    grdx = 0.0;
    grdy = 0.0;

    // Without a file that can be read the window opens at its first-run geometry; lines the
    // file lacks keep the values below. The window decides whether a stored size is usable.
    if (DatFile.isEmpty() || !FileExistsSafe(DatFile)) {
        host_.PlaceWindow(std::nullopt);
        return;
    }
    const platform::TextFileData file = platform::ReadTextFile(DatFile);
    if (!file.ok) {
        host_.PlaceWindow(std::nullopt);
        return;
    }

    WindowRect r{50, 50, 320, 240};
    int n = 0;
    platform::ForEachLine(file.text, [&](QStringView line) {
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
                col = StrToIntSafe(line);
                break;
            case 6:
                ltp = StrToIntSafe(line);
                break;
            case 8:
                grd = StrToIntSafe(line);
                break;
            case 9:
                grdn = StrToFloatSafe(line);
                break;
            default:
                break;  // line 7 is not used; lines after the ninth are ignored
        }
    });
    host_.PlaceWindow(r);
}

void EditorCore::SaveSettings() {
    if (DatFile.isEmpty()) return;
    const WindowRect r = host_.WindowGeometry();
    const QStringList lines{IntToText(r.left),   IntToText(r.top), IntToText(r.width),
                            IntToText(r.height), IntToText(col),   IntToText(ltp),
                            QStringLiteral("0"), IntToText(grd),   FloatToText(grdn)};
    const QByteArray bytes = platform::EncodeLines(lines, platform::TextEncoding::Utf8Bom);
    // The file is replaced as a whole or not at all; one that cannot be written is removed,
    // so that the next run starts from the defaults rather than from stale values.
    if (!platform::WriteFileAtomic(DatFile, bytes)) DeleteFileSafe(DatFile);
}
