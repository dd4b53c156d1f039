#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh in the tree PKGBUILD and checks it: exactly the
# files named (paths below /usr), the package name, dependencies found from the program's libraries,
# a program compiled to look for its help pages in /usr/share/dyzury, the unit starting the packaged
# sender, and no error or warning from lintian.
# Usage: package_test.sh SOURCE PKGBUILD FILE...
set -euo pipefail
source_dir=$1
build=$2
shift 2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

deb=$(bash "$source_dir/scripts/package.sh" "$out/deb" "$build")

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

[ -f "$deb" ] || { echo "FAIL: no package made ($deb)" >&2; exit 1; }

listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort)
if ! diff -u <(printf 'usr/%s\n' "$@" | sort) <(echo "$listed"); then
  fail "packaged files differ from the expected list (- expected, + packaged)"
fi

[ "$(dpkg-deb -f "$deb" Package)" = dyzury ] || fail "package name is not dyzury"
if printf '%s\n' "$@" | grep -qx 'bin/dyzury'; then
  depends=$(dpkg-deb -f "$deb" Depends)
  # The format module's libraries are found from the module, which the programs open only on demand.
  for lib in libc6 libncursesw6 libstdc++6 libcairo2 libpangocairo-1.0-0 libical3 libuchardet0 libtelnet2 \
             liborcus-0.17-0 libxlsxwriter4; do
    [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
  done
fi
# The packaged program was compiled to look for its help pages where the package puts them.
data_dirs=$(grep -o 'DYZURY_DATA_DIR=[^ ]*' "$build/compile_commands.json" | tr -d '\\"' | sort -u)
[ "$data_dirs" = DYZURY_DATA_DIR=/usr/share/dyzury ] || fail "compiled with the help folder ${data_dirs:-(none)}"

# The unit starts the packaged sender.
unit=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/lib/systemd/system/dyzury-wyslij@.service 2>/dev/null || true)
if [ -n "$unit" ]; then
  grep -qx 'ExecStart=/usr/bin/dyzury-wyslij -C %f' <<<"$unit" || fail "unit: $(grep ExecStart <<<"$unit")"
fi

# `drukuj` prints with lp.
[[ "$(dpkg-deb -f "$deb" Recommends)" == *cups-client* ]] || fail "Recommends lacks cups-client"

# Installed and purged in a root of its own (the maintainer scripts see it as DPKG_ROOT), with a timer
# enabled for a data folder as an administrator does it: nothing of the package, and no link to its
# units, may stay behind.
if [ "$(id -u)" -eq 0 ] && command -v systemctl >/dev/null; then
  root=$out/root
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/etc/systemd/system"
  : >"$root/var/lib/dpkg/status"
  dpkg=(dpkg --root="$root" --force-script-chrootless --force-depends --log=/dev/null)
  if ! "${dpkg[@]}" -i "$deb" >"$out/dpkg.log" 2>&1; then
    fail "dpkg -i: $(cat "$out/dpkg.log")"
  else
    timer=dyzury-wyslij@$(systemd-escape --path /srv/apteka).timer
    systemctl --root="$root" enable "$timer" >"$out/enable.log" 2>&1 || fail "enable: $(cat "$out/enable.log")"
    [ -L "$root/etc/systemd/system/timers.target.wants/$timer" ] || fail "enabling $timer made no link"
    mkdir -p "$root/var/lib/systemd/timers" && : >"$root/var/lib/systemd/timers/stamp-$timer"
    "${dpkg[@]}" --purge dyzury >"$out/dpkg.log" 2>&1 || fail "dpkg --purge: $(cat "$out/dpkg.log")"
    left=$(cd "$root" && find . ! -type d ! -path './var/lib/dpkg/*' | sed 's|^\./||' | sort)
    [ -z "$left" ] || fail "left behind after purge: $left"
  fi
else
  echo "not root or no systemctl: the purge is not tried"
fi

# Debian's own package checker: no error and no warning (its informational notes are allowed).
if command -v lintian >/dev/null; then
  findings=$(lintian --pedantic "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
  [ -z "$findings" ] || fail "lintian:
$findings"
else
  echo "lintian is not installed: the package is not checked by it"
fi

echo "package: $(basename "$deb"), $# files expected, $failures failures"
[ "$failures" -eq 0 ]
