#!/usr/bin/env bash
# Builds the libFuzzer targets and fuzzes each for SECONDS, side by side: fuzz/run_fuzz.sh SECONDS [TARGET...]
# (default: all three). Exits non-zero on any crash, timeout, out-of-memory, leak or sanitizer
# report. Each target starts from a fresh corpus under build-fuzz/, seeded from the end-to-end
# inputs and, when present, the shared Aldor corpus (ALDOR_CORPUS overrides its folder).
# FUZZ_JOBS=N runs N fuzzing processes per target (libFuzzer's fork mode), which go on after a
# finding so that one run can collect several; the default is one process that stops at the first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_token_faces fuzz_tree_dump fuzz_syntax_overlays)
jobs=${FUZZ_JOBS:-1}

build=$root/build-fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DALDOR_FUZZ=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# The seeds, gathered afresh for every run.
seeds=$build/fuzz-run/seeds
rm -rf "$build/fuzz-run"
mkdir -p "$seeds"
n=0
while IFS= read -r -d '' f; do
  cp "$f" "$seeds/e2e-$n.as"
  n=$((n + 1))
done < <(find "$root/tests/e2e" -name input.as -print0 | sort -z)
corpus_dir=${ALDOR_CORPUS:-$root/../shared/corpus/aldor}
if [ -d "$corpus_dir" ]; then
  find "$corpus_dir" -maxdepth 1 -name '*.as' -exec cp -t "$seeds" {} +
fi
echo "== $(find "$seeds" -type f | wc -l) seed inputs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The targets run side by side, each in its own folder with its corpus, findings and log.
pids=()
for target in "${targets[@]}"; do
  work=$build/fuzz-run/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  cp -r "$seeds/." "$work/corpus/"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
           -dict="$root/fuzz/aldor.dict" -artifact_prefix="$work/artifacts/" -print_final_stats=1)
  if [ "$jobs" -gt 1 ]; then
    options+=(-fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  fi
  echo "== $target: ${seconds}s, $jobs process(es), log $work/fuzz.log"
  (cd "$work" && exec "$build/fuzz/$target" "${options[@]}" corpus) >"$work/fuzz.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  work=$build/fuzz-run/$target
  status=0
  wait "${pids[$i]}" || status=$?
  echo "== $target: exit status $status"
  tail -n 8 "$work/fuzz.log"
  findings=$(find "$work/artifacts" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ] ||
     grep -q -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$work/fuzz.log"; then
    echo "== $target: FAILED ($findings finding(s) in $work/artifacts)"
    grep -E -m 20 'ERROR:|runtime error:|SUMMARY:|Test unit written' "$work/fuzz.log" || true
    failed=1
  else
    echo "== $target: no findings"
  fi
done
exit $failed
