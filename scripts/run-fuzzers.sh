#!/usr/bin/env bash
# Runs the fuzzers side by side for a bounded time on scratch copies of their seed corpora,
# so the repository is not changed. Any crash, leak or hang fails: the fuzzer's report and the
# input that caused it (as a hex dump) are printed, and the input is kept under the scratch
# folder printed at the start.
#
# Usage: scripts/run-fuzzers.sh [SECONDS] [BUILD_DIR]   (defaults: 60, build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=$(realpath "${2:-build/fuzz}")
scratch=$(mktemp -d /tmp/fuzz-run-XXXXXX)
echo "Fuzzing for ${seconds} s each in ${scratch}"

fuzzers=(assembler packer disassembler interpreter coverage)
pids=()
for fuzzer in "${fuzzers[@]}"; do
  mkdir -p "$scratch/$fuzzer/corpus" "$scratch/$fuzzer/artifacts"
  cp fuzz/corpus/$fuzzer/* "$scratch/$fuzzer/corpus/"
  "$build/fuzz/${fuzzer}_fuzzer" "$scratch/$fuzzer/corpus" \
      -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$scratch/$fuzzer/artifacts/" </dev/null >"$scratch/$fuzzer/log" 2>&1 &
  pids+=($!)
done

failed=0
for index in "${!fuzzers[@]}"; do
  fuzzer=${fuzzers[$index]}
  if wait "${pids[$index]}"; then
    seeds=$(ls fuzz/corpus/$fuzzer | wc -l)
    corpus=$(ls "$scratch/$fuzzer/corpus" | wc -l)
    echo "$fuzzer fuzzer: no crash; corpus $seeds seeds -> $corpus inputs;" \
         "$(grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$scratch/$fuzzer/log" | tr '\n' ' ')"
  else
    failed=1
    echo "$fuzzer fuzzer FAILED:"
    tail -n 60 "$scratch/$fuzzer/log"
    for input in "$scratch/$fuzzer/artifacts"/*; do
      [ -e "$input" ] || continue
      echo "input $input:"
      od -A d -t x1z -v "$input" | head -n 64
    done
  fi
done

if [ $failed = 0 ]; then
  rm -rf "$scratch"
fi
exit $failed
