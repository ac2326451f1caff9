#!/usr/bin/env bash
# Checks that every tracked C++ source is formatted as the repository's .clang-format says.
# Prints the differences clang-format would make and exits 1 when there are any.
#
#     scripts/check_format.sh          check
#     scripts/check_format.sh --fix    format the files in place
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "check_format: clang-format is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi

files=()
while read -r f; do [ -f "$f" ] && files+=("$f"); done < <(git ls-files -- '*.cpp' '*.h')

if [ "${1:-}" = --fix ]; then
    clang-format -i --style=file "${files[@]}"
    exit 0
fi
if ! clang-format --dry-run -Werror --style=file "${files[@]}"; then
    echo "check_format: files differ from .clang-format (scripts/check_format.sh --fix formats them)" >&2
    exit 1
fi
echo "check_format: ${#files[@]} files formatted"
