#!/usr/bin/env bash
# Shows that the Emacs checks fail on faulty output: each case hands check_overlays.el or
# check_faces.el a hand-written output for a small source and expects the verdict in the table.
# Exit status: 0 when every verdict is as expected, 77 when emacs is missing, 1 otherwise.
set -u
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v emacs >/dev/null 2>&1; then
  echo "SKIP: emacs is not installed (apt-get install emacs-nox)"; exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1

# The source `ab := 2`, in a file whose name needs escaping in a Lisp string.
source='a"b.as'
printf 'ab := 2' > "$source"
pair() {  # NUMBER START END CATEGORY [BUFFER-NAME-AS-PRINTED]
  printf '(setq overlay-%s (make-overlay %s %s (get-buffer "%s")))(overlay-put overlay-%s '"'"'aldor-syntax'"'"' %s)' \
    "$1" "$2" "$3" "${5:-a\\\"b.as}" "$1" "$4"
}
good_overlays="$(pair 0 1 8 start)$(pair 1 1 3 id)"
good_dump=$'  Start Block:\n      IDENTIFIER: ab\n'

failures=0
overlays_case() {  # VERDICT DESCRIPTION OVERLAYS DUMP
  printf '%s' "$3" > overlays.out
  printf '%s' "$4" > dump.out
  emacs --batch -Q -l "$here/check_overlays.el" "$source" overlays.out dump.out > log 2>&1
  verdict "$1" "$2" $?
}
faces_case() {  # VERDICT DESCRIPTION FACES
  printf '%s' "$3" > faces.out
  emacs --batch -Q -l "$here/check_faces.el" "$source" faces.out > log 2>&1
  verdict "$1" "$2" $?
}
verdict() {  # EXPECTED DESCRIPTION STATUS
  local got=pass
  [ "$3" != 0 ] && got=fail
  if [ "$got" != "$1" ]; then
    echo "expected $1, got $got: $2"; sed 's/^/    /' log; failures=$((failures + 1))
  fi
}

overlays_case pass "well-formed forms after copied bytes and an error line" \
  $'?\001Syntax Error: syntax error At Line 1\n'"$good_overlays" $'?\001Syntax Error: syntax error At Line 1\n'"$good_dump"
overlays_case fail "an overlay past the end of the buffer (Emacs would clamp it)" \
  "$(pair 0 1 9 start)$(pair 1 1 3 id)" "$good_dump"
overlays_case fail "an overlay that ends before it starts" "$(pair 0 8 1 start)$(pair 1 1 3 id)" "$good_dump"
overlays_case fail "the quote of the path not escaped" "$(pair 0 1 8 start 'a"b.as')$(pair 1 1 3 id 'a"b.as')" "$good_dump"
overlays_case fail "another buffer's name" "$(pair 0 1 8 start other.as)$(pair 1 1 3 id other.as)" "$good_dump"
overlays_case fail "a second form with another overlay's number" \
  "$(pair 0 1 8 start)${good_overlays#*)))}" "$good_dump"
overlays_case fail "text after the last form" "$good_overlays " "$good_dump"
overlays_case fail "tree_dump shows one node fewer" "$good_overlays" $'  Start Block:\n'
overlays_case fail "tree_dump's copied bytes differ" "?$good_overlays" "!$good_dump"

faces_case pass "triples with a copied double quote and dot between them" \
  '( 1 3 aldor-id ) "( 4 6 aldor-res-op ) .( 7 8 aldor-int ) '
faces_case fail "a face the highlighter does not have" '( 1 3 aldor-identifier ) '
faces_case fail "an empty range" '( 1 1 aldor-id ) '
faces_case fail "a triple that goes backwards" '( 4 6 aldor-res-op ) ( 1 3 aldor-id ) '
faces_case fail "a range past the end of the buffer" '( 7 9 aldor-int ) '
faces_case fail "a byte between triples that is never copied through" '( 1 3 aldor-id ) x'
faces_case fail "a triple without its final blank" '( 1 3 aldor-id )'

if [ $failures != 0 ]; then echo "$failures verdict(s) wrong"; exit 1; fi
echo "every verdict as expected"
