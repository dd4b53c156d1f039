#!/usr/bin/env bash
# Installs the build tree BUILD into a scratch prefix and checks what lands there: exactly the files
# named (paths below the prefix), programs executable, manual pages valid gzip'd pages, help pages
# identical to the ones the build made, the sender's unit starting the sender of this prefix.
# Usage: install_test.sh BUILD FILE...
set -euo pipefail
build=$1
shift
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

if ! diff -u <(printf '%s\n' "$@" | sort) <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort); then
  fail "installed files differ from the expected list (- expected, + installed)"
fi

for file in "$@"; do
  path=$prefix/$file
  [ -e "$path" ] || continue
  case $file in
    bin/*)
      [ -x "$path" ] || fail "$file is not executable"
      ;;
    */man1/*.gz)
      if ! gzip -t "$path" 2>/dev/null; then
        fail "$file is not gzip'd"
      elif ! zcat "$path" | grep -q '^\.TH '; then
        fail "$file is no manual page"
      fi
      ;;
    */dyzury/*.hlp)
      cmp -s "$path" "$build/help/$(basename "$file")" || fail "$file differs from the built page"
      # Shipped in code page 852 with CR LF line ends, as the program reads them.
      [ "$(tail -c 2 "$path" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$file does not end in CR LF"
      ;;
    *.service)
      # The unit starts the sender installed beside it, under this prefix.
      grep -qx "ExecStart=$prefix/bin/dyzury-wyslij -C %f" "$path" || fail "$file: $(grep ExecStart "$path")"
      # It starts as root, and the sender becomes the data directory's owner: a fresh install needs no
      # user made by hand.
      if grep -q '^User=' "$path"; then
        fail "$file runs as a user the package does not make: $(grep '^User=' "$path")"
      fi
      # A unit that makes the file system read-only must leave the data directory writable: the sender
      # takes the directory's lock there to remove the temporary files of saves a crash cut short.
      if grep -q '^ProtectSystem=strict' "$path"; then
        grep '^ReadWritePaths=' "$path" | tr ' =' '\n\n' | grep -qx -- '-\?%f' ||
          fail "$file: the data directory %f is read-only for the sender"
      fi
      ;;
  esac
done

# The pages agree on one version and date, and each points to the other programs' pages.
pages=$(printf '%s\n' "$@" | grep '/man1/.*\.1\.gz$' || true)
if [ -n "$pages" ]; then
  stamps=$(for page in $pages; do zcat "$prefix/$page" | sed -n 's/^\.TH [^ ]* [0-9]* \("[^"]*" "[^"]*"\).*/\1/p'; done | sort -u)
  [ "$(wc -l <<<"$stamps")" -eq 1 ] || fail "manual pages differ in version or date: $stamps"
  for page in $pages; do
    # The exit codes under one title in every page.
    titles=$(zcat "$prefix/$page" | grep -E '^\.SH .*(WYJŚCIA|ZAKOŃCZENIA)' || true)
    [ "$titles" = ".SH KOD WYJŚCIA" ] || fail "$page: exit codes under ${titles:-no title} instead of KOD WYJŚCIA"
    see_also=$(zcat "$prefix/$page" | sed -n '/^\.SH ZOBACZ TAKŻE/,/^\.SH/p')
    for other in $pages; do
      name=$(basename "$other" .1.gz)
      [ "$other" = "$page" ] && continue
      grep -qxF ".BR ${name//-/\\-} (1)" <<<"$see_also" || grep -qxF ".BR ${name//-/\\-} (1)," <<<"$see_also" ||
        fail "$page does not refer to $name(1)"
    done
  done
fi

# The installed tool finds the format module installed beside it (never the build's): a spreadsheet whose
# only letter (0xA5) is Polish in Windows-1250 and code page 852 alike asks the charset detector, a
# schedule and a calendar ask cairo and libical.
if [ -x "$prefix/bin/dyzury-grafik" ]; then
  data=$(mktemp -d)
  printf 'Data;Apteka\n1.1.2027;APTEKA ŻÓŁTA\n8.1.2027;APTEKA POD ORŁEM\n' >"$data/import.csv"
  printf 'Data;Apteka\n2.1.2027;APTEKA \245\n' >"$data/tie.csv"
  grafik=("$prefix/bin/dyzury-grafik" -C "$data" --tryb 2)
  "${grafik[@]}" import "$data/import.csv" >"$data/log" 2>&1 || fail "import: $(cat "$data/log")"
  "${grafik[@]}" import "$data/tie.csv" >"$data/log" 2>&1 || fail "import: $(cat "$data/log")"
  "${grafik[@]}" eksport "$data/grafik.pdf" --miesiac 1.2027 >"$data/log" 2>&1 || fail "PDF: $(cat "$data/log")"
  "${grafik[@]}" eksport "$data/grafik.ics" >"$data/log" 2>&1 || fail "iCalendar: $(cat "$data/log")"
  [ "$(head -c 5 "$data/grafik.pdf" 2>/dev/null)" = %PDF- ] || fail "the installed tool made no PDF"
  grep -q '^SUMMARY:Dyżur: APTEKA ŻÓŁTA' "$data/grafik.ics" 2>/dev/null || fail "the installed tool made no calendar"
  # Workbooks in and out through liborcus and libxlsxwriter, which only the module links.
  calc=$(cd "$(dirname "$0")/../schedule/calc" && pwd)
  "${grafik[@]}" import "$calc/county.ods" --zastap >"$data/log" 2>&1 || fail "import .ods: $(cat "$data/log")"
  "${grafik[@]}" eksport "$data/grafik.xlsx" >"$data/log" 2>&1 || fail "export .xlsx: $(cat "$data/log")"
  [ "$(head -c 2 "$data/grafik.xlsx" 2>/dev/null)" = PK ] || fail "the installed tool made no workbook"
  # A module cut short made the loader die of SIGBUS: now each command that needs it says what to do.
  module=$(find "$prefix" -name formaty.so)
  if [ -n "$module" ]; then
    head -c 1000 "$module" >"$data/cut.so" && cat "$data/cut.so" >"$module"
    printf 'Data;Apteka\n15.1.2027;APTEKA \245\n' >"$data/more.csv"
    for command in "eksport $data/cut.pdf --miesiac 1.2027" "eksport $data/cut.ics" "import $data/more.csv"; do
      rc=0
      # shellcheck disable=SC2086
      "${grafik[@]}" $command >"$data/log" 2>&1 || rc=$?
      if [ "$rc" -eq 0 ] || [ "$rc" -ge 128 ]; then
        fail "$command with a cut module: exit $rc"
      fi
      [ "$(wc -l <"$data/log")" -eq 1 ] &&
        grep -q '^dyzury-grafik: .*moduł formaty.so jest uszkodzony: zainstaluj pakiet ponownie' "$data/log" ||
        fail "$command with a cut module: $(cat "$data/log")"
    done
  fi
  rm -rf "$data"
fi

echo "install: $# files checked, $failures failures"
[ "$failures" -eq 0 ]
