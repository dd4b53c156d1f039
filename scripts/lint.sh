#!/usr/bin/env bash
# Holds the sources to the project's .clang-format and .clang-tidy; non-zero on any finding.
#   lint.sh format          every C++ file of the repository is as clang-format would write it
#   lint.sh tidy [BUILD]    clang-tidy's checks over every source the build compiles (default build/default,
#                           which must be configured), one process per core (or JOBS)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

case ${1:-} in
  format)
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      git ls-files -z '*.cpp' '*.h'
    else
      find src tools tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0
    fi | xargs -0 clang-format --dry-run --Werror
    ;;
  tidy)
    build=${2:-$root/build/default}
    if [ ! -f "$build/compile_commands.json" ]; then
      echo "lint.sh: $build has no compile_commands.json; configure it first" >&2
      exit 2
    fi
    # Only the project's own sources, not the placeholders and generated files of the build tree.
    run-clang-tidy -quiet -j "${JOBS:-$(nproc)}" -p "$build" "^$root/(src|tools|tests|bench)/" >"$build/clang-tidy.log" 2>&1 ||
      { sed 's/\x1b\[[0-9;]*m//g' "$build/clang-tidy.log" | grep -E '(warning|error):' -A3 >&2; exit 1; }
    ;;
  *)
    echo "usage: lint.sh format | tidy [BUILD]" >&2
    exit 2
    ;;
esac
