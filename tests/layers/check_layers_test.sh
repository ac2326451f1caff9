#!/usr/bin/env bash
# The layer check on a small tree: one include of every forbidden kind, next to allowed ones
# in the same files, must give exactly the expected reports and a failing status; the same
# tree without them must pass.
set -euo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
mkdir -p util platform model render editor tools tests bench

put() {  # file, then its lines
    local f=$1
    shift
    printf '%s\n' "$@" >"$f"
}
put util/u.cpp '#include "util/v.h"' '#include "platform/KeyState.h"' '#include <QString>' \
    '#include "model/Drawing.h"'
put platform/p.cpp '#include <QGuiApplication>' '#include "render/Canvas.h"'
put model/m.cpp '#include "model/EntityTypes.h"' '#include "util/Geometry.h"' '#include <QStringList>' \
    '#include <QImage>' '#  include <QtGui/QPainter>' '#include "render/ScratchPoints.h"' \
    '#include "editor/EditorCore.h"'
put model/m.h '#include <QColor>'
put render/r.cpp '#include "model/Drawing.h"' '#include <QPainter>' '#include "editor/EditorCore.h"'
put editor/EditorCore.cpp '#include "render/Canvas.h"' '#include <QImage>' '#include <QWidget>'
put editor/EditorView.h '#include <QtWidgets/QLabel>'
put ui/MainWindow.cpp '#include <QWidget>' '#include <QtWidgets/QPushButton>' '#include "editor/EditorCore.h"'
put editor/TForm1Panel.h '#include <QMessageBox>' '#include "app/main.h"'
put tools/t.cpp '#include "ui/MainWindow.h"' '#include <QApplication>'
put tests/test_x.cpp '#include "ui/MainWindow.h"' '#include "app/main.h"'
put bench/b.cpp '#include "render/ScratchPoints.h"'

expected='editor/EditorCore.cpp:3: #include <QWidget>
editor/EditorView.h:1: #include <QtWidgets/QLabel>
editor/TForm1Panel.h:2: #include "app/main.h"
model/m.cpp:4: #include <QImage>
model/m.cpp:5: #include <QtGui/QPainter>
model/m.cpp:6: #include "render/ScratchPoints.h"
model/m.cpp:7: #include "editor/EditorCore.h"
model/m.h:1: #include <QColor>
platform/p.cpp:2: #include "render/Canvas.h"
render/r.cpp:3: #include "editor/EditorCore.h"
tests/test_x.cpp:2: #include "app/main.h"
util/u.cpp:4: #include "model/Drawing.h"'

status=0
out=$(bash "$check" "$tree" 2>/dev/null) || status=$?
got=$(sed -E 's/^([^:]+:[0-9]+: #include [^:]+):.*/\1/' <<<"$out" | sort)
if [ "$status" -ne 1 ] || [ "$got" != "$expected" ]; then
    echo "FAIL: status $status, reports:"
    echo "$out"
    diff <(echo "$expected") <(echo "$got") || true
    exit 1
fi

# Without the forbidden includes the tree passes.
for f in util/u.cpp platform/p.cpp model/m.cpp render/r.cpp editor/EditorCore.cpp \
    editor/TForm1Panel.h tests/test_x.cpp; do
    grep -vE 'model/Drawing|render/Canvas.h"$|QImage|QtGui/|render/ScratchPoints|editor/EditorCore|QWidget>|app/' "$f" >"$f.new" || true
    mv "$f.new" "$f"
done
put model/m.h '#include <QString>'
put editor/EditorView.h '#include <QImage>'
put render/r.cpp '#include "model/Drawing.h"' '#include <QPainter>'
if ! bash "$check" "$tree" >/dev/null 2>&1; then
    echo "FAIL: the clean tree was refused:"
    bash "$check" "$tree" || true
    exit 1
fi
echo "check_layers_test: passed"
