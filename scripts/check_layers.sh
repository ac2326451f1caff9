#!/usr/bin/env bash
# Checks that no source file includes a header of a layer its build target does not link.
# The layers are the build's own targets, low to high:
#
#   vantle_base (util/, platform/) -> vantle_model -> vantle_render -> vantle_editor
#     -> vantle_ui -> vantle (app/)
#
# and beside them vantle_keys (platform/KeyState.*), which only the editor links: the drawing,
# the writer and the redraw never ask the keyboard.
#
# CMake writes them into LAYERMAP (build/layers.txt: per target its files, the targets and Qt
# modules it links, and those it hands on to the targets that link it). A file of a target may
# include the files of the targets it sees: itself, what it links, and what those hand on, on
# down. The same holds for Qt's modules: the model, which sees Qt Core only, includes no Qt GUI
# header, and the editor, which does not link Qt Widgets, no widget header. Files of no layer
# target (tests, tools, benchmarks) may include any layer but the program's own files.
#
# Each offending include is printed as file:line with the include and the rule it breaks; the
# exit status is 1 when there is any. Checks the repository this script lives in, or ROOT.
#
#     scripts/check_layers.sh LAYERMAP [ROOT]
set -euo pipefail

map=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=${2:-"$(dirname "$0")/.."}
cd "$root"
[ -f "$map" ] || { echo "check_layers: no layer map $map (configure the build first)" >&2; exit 2; }

# The header names of a Qt module (QImage, qimage.h, ...), from the installed Qt headers; a
# list of the common ones when the headers cannot be found.
module_headers() {
    local module=$1 dir=""
    if command -v pkg-config >/dev/null 2>&1; then
        dir=$(pkg-config --variable=includedir Qt6Core 2>/dev/null || true)
    fi
    if [ -n "$dir" ] && [ -d "$dir/$module" ]; then
        find "$dir/$module" -maxdepth 1 -type f -printf '%f\n'
        return
    fi
    echo "check_layers: Qt headers not found, checking a short list of $module headers" >&2
    case $module in
        QtGui)
            printf '%s\n' QImage QPainter QPainterPath QFont QFontMetrics QFontMetricsF \
                QFontDatabase QFontInfo QColor QPen QBrush QPixmap QBitmap QIcon QTransform \
                QPolygon QPolygonF QRegion QGuiApplication QWindow QScreen QCursor QClipboard \
                QKeyEvent QMouseEvent QWheelEvent QTabletEvent QPaintEvent QImageReader \
                QImageWriter QTextLayout QRawFont QGlyphRun QPalette QKeySequence ;;
        QtWidgets)
            printf '%s\n' QWidget QApplication QMainWindow QDialog QPushButton QLabel \
                QLineEdit QCheckBox QListWidget QMessageBox QLayout QBoxLayout QHBoxLayout \
                QVBoxLayout QGridLayout QFrame QSplitter QScrollArea QMenu QMenuBar QAction \
                QStatusBar QToolBar QComboBox QSpinBox QRadioButton QGroupBox QTabWidget ;;
    esac
}

declare -A gui_headers=() widget_headers=()
while read -r h; do gui_headers[$h]=1; done < <(module_headers QtGui)
while read -r h; do widget_headers[$h]=1; done < <(module_headers QtWidgets)

# The Qt module of an include (QtGui, QtWidgets), or nothing.
qt_module() {
    local inc=$1 m
    for m in QtWidgets QtGui; do
        [[ $inc == "$m" || $inc == "$m/"* ]] && { echo "$m"; return; }
    done
    [[ -n ${widget_headers[$inc]:-} ]] && { echo QtWidgets; return; }
    [[ -n ${gui_headers[$inc]:-} ]] && { echo QtGui; return; }
    return 0
}

# ---- The layer map ----
declare -A owner=() links=() handson=() kind=()
targets=()
current=""
while read -r word rest; do
    case $word in
        target)
            current=${rest%% *}
            kind[$current]=${rest#* }
            targets+=("$current") ;;
        links) links[$current]+="$rest " ;;
        hands-on) handson[$current]+="$rest " ;;
        file) owner[$rest]=$current ;;
    esac
done <"$map"

# A Qt target stands for its module and the modules it is built on.
qt_modules_of() {
    case $1 in
        Qt6::Widgets) echo "Qt6::Widgets Qt6::Gui Qt6::Core" ;;
        Qt6::Gui) echo "Qt6::Gui Qt6::Core" ;;
        *) echo "$1" ;;
    esac
}

# What a target hands on, with what those hand on, on down (into the array named by $2).
declare -A handed=()
hand_on() {
    local t=$1 h m
    for m in $(qt_modules_of "$t"); do handed[$m]=1; done
    for h in ${handson[$t]:-}; do
        [[ $h == *NOTFOUND ]] && continue
        [[ -n ${handed[$h]:-} ]] || hand_on "$h"
    done
}

# For every layer target, the targets and Qt modules its own files see: "target:seen" keys.
declare -A sees=()
for t in "${targets[@]}"; do
    handed=()
    handed[$t]=1
    for l in ${links[$t]:-}; do
        [[ $l == *NOTFOUND ]] && continue
        hand_on "$l"
    done
    for s in "${!handed[@]}"; do sees["$t:$s"]=1; done
done

# ---- The sources ----
# The tracked and new files of a repository (build directories are ignored there), every source
# file otherwise. Files listed but gone are skipped.
list_sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'
    else
        find . -type f \( -name '*.cpp' -o -name '*.h' \) -not -path './build*' | sed 's|^\./||'
    fi
}

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]+[>"])'
failed=0
report() {  # file line include rule
    echo "$1:$2: #include $3: $4"
    failed=1
}

while read -r file; do
    [ -f "$file" ] || continue
    mine=${owner[$file]:-}
    while IFS=: read -r line text; do
        [[ $text =~ $include_re ]] || continue
        shown=${BASH_REMATCH[1]}
        inc=${shown:1:${#shown}-2}
        theirs=${owner[$inc]:-}
        if [ -n "$theirs" ] && [ "$theirs" != "$mine" ]; then
            if [ -z "$mine" ]; then
                if [ "${kind[$theirs]}" = EXECUTABLE ]; then
                    report "$file" "$line" "$shown" "nothing includes the files of the program $theirs"
                fi
            elif [ -z "${sees["$mine:$theirs"]:-}" ]; then
                report "$file" "$line" "$shown" "$mine does not link $theirs"
            fi
            continue
        fi
        [ -n "$mine" ] || continue
        module=$(qt_module "$inc")
        if [ -n "$module" ] && [ -z "${sees["$mine:Qt6::${module#Qt}"]:-}" ]; then
            report "$file" "$line" "$shown" "$mine does not link Qt6::${module#Qt}"
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "$file" || true)
done < <(list_sources)

if [ "$failed" -ne 0 ]; then
    echo "check_layers: includes that run up the layers (see the list above)" >&2
    exit 1
fi
echo "check_layers: every include stays within the targets its file's target links"
