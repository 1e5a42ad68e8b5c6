#!/usr/bin/env bash
# Runs every libFuzzer target of a VELLORA_FUZZ build, a few at a time, each for SECONDS
# (default 600) on inputs of up to 1 MB. Each target keeps its corpus in BUILD/fuzz/NAME,
# started from seeds that nest arrays, objects, HTML elements and Markdown quotes 100,000
# levels deep (and a list 700 levels deep); its log goes to BUILD/fuzz/NAME.log and a crash
# input beside it.
#   tests/fuzz/run_fuzzers.sh BUILD [SECONDS] [AT_ONCE]
set -euo pipefail
build=$(cd "${1:?usage: run_fuzzers.sh BUILD [SECONDS] [AT_ONCE]}" && pwd)
seconds=${2:-600}
at_once=${3:-3}
work="$build/fuzz"
seeds="$work/seeds"
mkdir -p "$seeds"

repeat() { python3 -c 'import sys; sys.stdout.write(sys.argv[1] * int(sys.argv[2]))' "$1" "$2"; }
deep=100000
{ repeat '[' $deep; repeat ']' $deep; } >"$seeds/deep-arrays"
{ repeat '{"a":' $deep; printf 1; repeat '}' $deep; } >"$seeds/deep-objects"
{ printf '{"app":"vellora","articles":[{"id":"a","more":'; cat "$seeds/deep-arrays"; printf '}]}'; } >"$seeds/deep-backup"
repeat '<div>' $deep >"$seeds/deep-html"
{ repeat '> ' $deep; printf 'x\n'; } >"$seeds/deep-quotes"
for i in $(seq 0 700); do printf "%*s- x\n" $((i * 2)) ''; done >"$seeds/deep-list"

status=0
running=0
for target in "$build"/tests/fuzz/fuzz_*; do
  name=$(basename "$target")
  mkdir -p "$work/$name"
  "$target" -max_len=1048576 -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$work/$name-" "$work/$name" "$seeds" >"$work/$name.log" 2>&1 &
  running=$((running + 1))
  if ((running >= at_once)); then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
for log in "$work"/fuzz_*.log; do
  printf '%s: %s\n' "$(basename "$log" .log)" "$(grep -E '^Done|ERROR|SUMMARY' "$log" | tail -1)"
done
exit $status
