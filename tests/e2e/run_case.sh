#!/usr/bin/env bash
# Runs one end-to-end case: PROGRAM CASE_DIR. The case directory holds the program's arguments
# (`args`, one per line; default: input.as), optionally `env` (NAME=VALUE lines, set for the
# program, for the test builds that read them), and the expected standard output
# (`expected.stdout`), standard error (`expected.stderr`, default empty) and exit status
# (`expected.status`, default 0). The program runs in the case directory; all three are compared
# byte for byte. Standard input is empty.
set -u
program=$1
dir=$2
cd "$dir" || exit 1
args=()
if [ -f args ]; then
  while IFS= read -r line || [ -n "$line" ]; do args+=("$line"); done < args
else
  args=(input.as)
fi
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
settings=()
if [ -f env ]; then
  while IFS= read -r line || [ -n "$line" ]; do settings+=("$line"); done < env
fi
# argv[0] is the program's plain name, so usage lines do not depend on the build folder.
(for setting in "${settings[@]}"; do export "$setting"; done
 exec -a "$(basename "$program")" "$program" "${args[@]}") > "$out" 2> "$err" < /dev/null
status=$?
expected_status=0
[ -f expected.status ] && expected_status=$(cat expected.status)
fail=0
if ! cmp -s "$out" expected.stdout; then
  echo "standard output differs ($dir):"; cmp "$out" expected.stdout | head -5
  diff <(od -c expected.stdout | head -40) <(od -c "$out" | head -40) | head -40
  fail=1
fi
expected_err=/dev/null
[ -f expected.stderr ] && expected_err=expected.stderr
if ! cmp -s "$err" "$expected_err"; then
  echo "standard error differs ($dir):"; head -c 2000 "$err"; fail=1
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status ($dir)"; fail=1
fi
exit $fail
