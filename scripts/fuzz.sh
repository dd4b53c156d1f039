#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each for SECONDS (default 10) on a scratch
# copy of its seed corpus, so the repository's corpus stays as it is. Non-zero when any target fails;
# the inputs that broke it are kept in fuzz/crashes/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
build=$root/build/fuzz

cmake -S "$root" --preset fuzz >/dev/null
cmake --build "$build" --target fuzzers

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# All targets run side by side; each gets its own corpus copy, artifacts folder and log.
pids=()
names=()
for fuzzer in "$build"/fuzz/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp "$root/fuzz/corpus/$name"/* "$work/$name/corpus/"; fi
  "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" >"$work/$name/log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
passed=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name/log")
    cov=$(grep -o 'cov: [0-9]*' "$work/$name/log" | tail -1)
    echo "fuzz $name: ${runs:-?} runs, ${cov:-cov: ?}, ok"
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "fuzz $name: FAILED" >&2
    tail -n 40 "$work/$name/log" >&2
    if compgen -G "$work/$name/artifacts/*" >/dev/null; then
      mkdir -p "$root/fuzz/crashes/$name"
      cp "$work/$name/artifacts"/* "$root/fuzz/crashes/$name/"
      echo "fuzz $name: inputs kept in fuzz/crashes/$name/" >&2
    fi
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
