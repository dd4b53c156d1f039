#!/usr/bin/env bash
# Builds the Debian package: configures BUILD (default build/package) with the prefix /usr, so the
# program looks for its help pages in /usr/share/dyzury, builds it and writes the .deb into OUTDIR
# (default: the current directory). Prints the path of the package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-.}"
outdir=$(cd "${1:-.}" && pwd)
build=${2:-$root/build/package}

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Quiet unless it fails.
quiet() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    return 1
  fi
}

quiet cmake -S "$root" --preset package -B "$build"
quiet cmake --build "$build"
quiet cpack --config "$build/CPackConfig.cmake" -B "$outdir"
rm -rf "$outdir/_CPack_Packages"
sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$log"
