#!/usr/bin/env bash
# Checks that no source file includes a layer above its own. The layers, low to high:
#
#   util/ + platform/  ->  model/  ->  render/  ->  editor/  ->  app/
#
# - util/ and platform/ include nothing from model/, render/, editor/ or app/;
# - model/ includes nothing from render/, editor/ or app/, and no Qt GUI header (QImage,
#   QPainter, QFont, QColor, QGuiApplication, <QtGui/...>, ...);
# - render/ includes nothing from editor/ or app/;
# - the editor core (every editor/ file outside the widget shell below) includes no Qt Widgets
#   header (QWidget, QPushButton, QApplication, <QtWidgets/...>, ...);
# - nothing includes app/; tools/, tests/ and bench/ may include anything else.
#
# Each offending include is printed as file:line with the include and the rule it breaks; the
# exit status is 1 when there is any. Checks the repository this script lives in, or ROOT.
#
#     scripts/check_layers.sh [ROOT]
set -euo pipefail

# The editor's widget shell: files in editor/ whose names start with one of these may use Qt
# Widgets. Every other editor/ file belongs to the editor core.
EDITOR_SHELL_PREFIXES=(MainWindow MainWindow)

root=${1:-"$(dirname "$0")/.."}
cd "$root"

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

# True when the include names a header of the module (by its class or file name, or through
# the module's own directory).
in_module() {
    local inc=$1 module=$2
    [[ $inc == "$module" || $inc == "$module/"* ]] && return 0
    if [ "$module" = QtGui ]; then [[ -n ${gui_headers[$inc]:-} ]] && return 0; fi
    if [ "$module" = QtWidgets ]; then [[ -n ${widget_headers[$inc]:-} ]] && return 0; fi
    return 1
}

is_editor_shell() {
    local name=${1##*/} p
    for p in "${EDITOR_SHELL_PREFIXES[@]}"; do [[ $name == "$p"* ]] && return 0; done
    return 1
}

# The sources to check: tracked and new files of a repository (build directories are ignored
# there), every source file otherwise. Files listed but gone are skipped.
list_sources() {
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h'
    else
        find . -type f \( -name '*.cpp' -o -name '*.h' \) -not -path './build*' | sed 's|^\./||'
    fi
}

shell_names=$(printf '%s*, ' "${EDITOR_SHELL_PREFIXES[@]}")
shell_names=${shell_names%, }
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"][^>"]+[>"])'
failed=0
report() {  # file line include rule
    echo "$1:$2: #include $3: $4"
    failed=1
}

while read -r file; do
    [ -f "$file" ] || continue
    layer=${file%%/*}
    [ "$layer" = "$file" ] && layer=""
    while IFS=: read -r line text; do
        [[ $text =~ $include_re ]] || continue
        shown=${BASH_REMATCH[1]}
        inc=${shown:1:${#shown}-2}
        top=${inc%%/*}
        [ "$top" = "$inc" ] && top=""
        if [ "$top" = app ]; then
            report "$file" "$line" "$shown" "nothing includes app/"
            continue
        fi
        case $layer in
            util | platform)
                case $top in model | render | editor)
                    report "$file" "$line" "$shown" "$layer/ is the base layer: no $top/" ;;
                esac ;;
            model)
                case $top in render | editor)
                    report "$file" "$line" "$shown" "model/ may not include $top/" ;;
                esac
                if in_module "$inc" QtGui; then
                    report "$file" "$line" "$shown" "model/ may not include Qt GUI headers"
                fi ;;
            render)
                if [ "$top" = editor ]; then
                    report "$file" "$line" "$shown" "render/ may not include editor/"
                fi ;;
            editor)
                if ! is_editor_shell "$file" && in_module "$inc" QtWidgets; then
                    report "$file" "$line" "$shown" \
                        "the editor core may not include Qt Widgets headers (the shell may: $shell_names)"
                fi ;;
        esac
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "$file" || true)
done < <(list_sources)

if [ "$failed" -ne 0 ]; then
    echo "check_layers: includes that run up the layers (see the list above)" >&2
    exit 1
fi
echo "check_layers: every include stays within its layer or below"
