#!/usr/bin/env bash
# Fails when a program names a library of the outside formats (or one they pull in) among the libraries
# it needs at start: those belong to the format module, opened when a command needs them.
# Usage: linked_libraries_test.sh PROGRAM...
set -euo pipefail
failures=0
for program in "$@"; do
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  if found=$(grep -E '^lib(cairo|pango|ical|uchardet|orcus|ixion|xlsxwriter|glib|gobject|fontconfig|freetype|harfbuzz)' <<<"$needed"); then
    echo "FAIL: $(basename "$program") needs $(tr '\n' ' ' <<<"$found")" >&2
    failures=$((failures + 1))
  fi
done
echo "$# programs checked, $failures failures"
[ "$failures" -eq 0 ]
