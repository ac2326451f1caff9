#!/usr/bin/env bash
# Checks that the Windows zip is reproducible: clones this repository's current commit twice
# into fresh folders, builds and packs the zip in each (scripts/windows.sh with
# VANTLE_ZIP_ONLY=1, sharing the cache of Qt, HarfBuzz and GoogleTest, which are built once
# from Debian's sources), and compares the two zips byte for byte. Prints both SHA-256 sums;
# exits 1 when the zips differ, listing the entries that do. Takes two Windows builds' time
# (about 20 minutes on 2 cores with the cache); not part of the test command.
#
# Usage: scripts/reproducible.sh [WORK_DIR]   (default: a new temporary folder, removed after)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$(mktemp -d)}
commit=$(git -C "$root" rev-parse HEAD)
echo "== Building the zip of $commit twice, in $work/a and $work/b"
zips=()
for side in a b; do
    rm -rf "${work:?}/$side"
    git clone -q "$root" "$work/$side"
    git -C "$work/$side" checkout -q "$commit"
    (cd "$work/$side" && VANTLE_ZIP_ONLY=1 bash scripts/windows.sh >"$work/$side.log" 2>&1) ||
        { tail -20 "$work/$side.log"; echo "the build in $work/$side failed" >&2; exit 2; }
    zips+=("$(find "$work/$side/dist" -maxdepth 1 -name 'vantle-*-windows-x64.zip')")
done
sha256sum "${zips[@]}"
(cd "$(dirname "${zips[0]}")" && sha256sum -c "$(basename "${zips[0]}").sha256")
if cmp -s "${zips[0]}" "${zips[1]}"; then
    echo "reproducible: the two zips are the same, byte for byte"
    [ $# -ge 1 ] || rm -rf "$work"
    exit 0
fi
echo "NOT reproducible: the zips differ; entries whose contents differ:"
mkdir -p "$work/ua" "$work/ub"
unzip -q -o "${zips[0]}" -d "$work/ua"
unzip -q -o "${zips[1]}" -d "$work/ub"
diff -rq "$work/ua" "$work/ub" || true
exit 1
