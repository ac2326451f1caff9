#!/usr/bin/env bash
# The layer check on a small tree and its layer map: one include of every forbidden kind, next
# to allowed ones in the same files, must give exactly the expected reports and a failing
# status; the same tree without them must pass.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p util platform model render editor ui app tools tests bench

put() {  # file, then its lines
    local f=$1
    shift
    printf '%s\n' "$@" >"$f"
}
# The targets as the build describes them: the base hands on Qt Core only, the key state links
# Qt GUI privately and only the editor links it, the render layer hands on Qt GUI, the window
# links Qt Widgets.
put layers.txt 'target vantle_base STATIC_LIBRARY' 'links Qt6::Core' 'links Qt6::Gui' \
    'hands-on Qt6::Core' 'file util/u.cpp' 'file util/v.h' 'file platform/p.cpp' \
    'target vantle_keys STATIC_LIBRARY' 'links vantle_base' 'links Qt6::Gui' \
    'hands-on vantle_base' 'file platform/KeyState.h' 'file platform/KeyState.cpp' \
    'target vantle_model STATIC_LIBRARY' 'links vantle_base' 'hands-on vantle_base' \
    'file model/m.cpp' 'file model/m.h' 'file model/Drawing.h' 'file model/EntityTypes.h' \
    'target vantle_render STATIC_LIBRARY' 'links vantle_model' 'links Qt6::Gui' \
    'hands-on vantle_model' 'hands-on Qt6::Gui' 'file render/r.cpp' 'file render/Canvas.h' \
    'target vantle_editor STATIC_LIBRARY' 'links vantle_render' 'links vantle_keys' \
    'hands-on vantle_render' 'hands-on vantle_keys' \
    'file editor/EditorCore.cpp' 'file editor/EditorCore.h' 'file editor/EditorView.h' \
    'target vantle_ui STATIC_LIBRARY' 'links vantle_editor' 'links Qt6::Widgets' \
    'hands-on vantle_editor' 'hands-on Qt6::Widgets' 'file ui/MainWindow.cpp' \
    'file ui/MainWindow.h' \
    'target vantle EXECUTABLE' 'links vantle_ui' 'hands-on interface-NOTFOUND' 'file app/main.cpp' \
    'file app/main.h'
put util/u.cpp '#include "util/v.h"' '#include "platform/KeyState.h"' '#include <QString>' \
    '#include "model/Drawing.h"'
put platform/p.cpp '#include <QGuiApplication>' '#include "render/Canvas.h"'
put model/m.cpp '#include "model/EntityTypes.h"' '#include "util/v.h"' '#include <QStringList>' \
    '#include <QImage>' '#  include <QtGui/QPainter>' '#include "render/Canvas.h"' \
    '#include "editor/EditorCore.h"'
put model/m.h '#include <QColor>'
put render/r.cpp '#include "model/Drawing.h"' '#include <QPainter>' '#include "editor/EditorCore.h"' \
    '#include "platform/KeyState.h"'
put editor/EditorCore.cpp '#include "render/Canvas.h"' '#include <QImage>' '#include <QWidget>' \
    '#include "platform/KeyState.h"'
put editor/EditorView.h '#include <QtWidgets/QLabel>' '#include "app/main.h"'
put ui/MainWindow.cpp '#include <QWidget>' '#include <QtWidgets/QPushButton>' \
    '#include "editor/EditorCore.h"' '#include "util/v.h"'
put app/main.cpp '#include "ui/MainWindow.h"' '#include <QApplication>'
put tools/t.cpp '#include "ui/MainWindow.h"' '#include <QApplication>'
put tests/test_x.cpp '#include "ui/MainWindow.h"' '#include "app/main.h"'
put bench/b.cpp '#include "render/Canvas.h"'

expected='editor/EditorCore.cpp:3: #include <QWidget>
editor/EditorView.h:1: #include <QtWidgets/QLabel>
editor/EditorView.h:2: #include "app/main.h"
model/m.cpp:4: #include <QImage>
model/m.cpp:5: #include <QtGui/QPainter>
model/m.cpp:6: #include "render/Canvas.h"
model/m.cpp:7: #include "editor/EditorCore.h"
model/m.h:1: #include <QColor>
platform/p.cpp:2: #include "render/Canvas.h"
render/r.cpp:3: #include "editor/EditorCore.h"
render/r.cpp:4: #include "platform/KeyState.h"
tests/test_x.cpp:2: #include "app/main.h"
util/u.cpp:2: #include "platform/KeyState.h"
util/u.cpp:4: #include "model/Drawing.h"'

status=0
out=$(bash "$check" layers.txt "$tree" 2>/dev/null) || status=$?
got=$(sed -E 's/^([^:]+:[0-9]+: #include [^:]+):.*/\1/' <<<"$out" | sort)
if [ "$status" -ne 1 ] || [ "$got" != "$expected" ]; then
    echo "FAIL: status $status, reports:"
    echo "$out"
    diff <(echo "$expected") <(echo "$got") || true
    exit 1
fi

# Without the forbidden includes the tree passes.
put util/u.cpp '#include "util/v.h"' '#include <QString>'
put platform/p.cpp '#include <QGuiApplication>'
put model/m.cpp '#include "model/EntityTypes.h"' '#include "util/v.h"' '#include <QStringList>'
put model/m.h '#include <QString>'
put render/r.cpp '#include "model/Drawing.h"' '#include <QPainter>'
put editor/EditorCore.cpp '#include "render/Canvas.h"' '#include "platform/KeyState.h"'
put editor/EditorView.h '#include "model/m.h"'
put tests/test_x.cpp '#include "ui/MainWindow.h"'
if ! bash "$check" layers.txt "$tree" >/dev/null 2>&1; then
    echo "FAIL: the clean tree was refused:"
    bash "$check" layers.txt "$tree" || true
    exit 1
fi
echo "check_layers_test: passed"
