#!/usr/bin/env bash
# Shows that the Emacs checks fail on faulty output: each case hands check_overlays.el,
# check_faces.el or check_positions.el a hand-written output for a small source and expects the
# verdict in the table.  It also shows that check_positions.el holds token_faces to the positions
# rule as stated and to no other: with the rule stated otherwise it fails on a fixture that it
# passes with the rule as it stands; and that check_readme_snippets.sh fails on commands that read
# a failed run's standard error as output.
#
#   check_scripts_catch_faults.sh TOKEN_FACES SYNTAX_OVERLAYS
#
# Exit status: 0 when every verdict is as expected, 77 when emacs is missing, 1 otherwise.
set -u
here=$(cd "$(dirname "$0")" && pwd)
token_faces=${1:?usage: check_scripts_catch_faults.sh TOKEN_FACES SYNTAX_OVERLAYS}
syntax_overlays=${2:?usage: check_scripts_catch_faults.sh TOKEN_FACES SYNTAX_OVERLAYS}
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
positions_case() {  # VERDICT DESCRIPTION SOURCE FACES
  printf '%s' "$3" > positions.as
  printf '%s' "$4" > faces.out
  emacs --batch -Q -l "$here/check_positions.el" positions.as faces.out > log 2>&1
  verdict "$1" "$2" $?
}
rule_case() {  # DESCRIPTION RULE-CHANGES SOURCE [--crlf]: SOURCE relative to this folder
  if [ "${4:-}" = --crlf ]; then sed 's/$/\r/' "$here/$3" > rule.as; else cp "$here/$3" rule.as; fi
  "$token_faces" rule.as > faces.out
  emacs --batch -Q -l "$here/check_positions.el" rule.as faces.out > log 2>&1
  verdict pass "$3 ${4:-} with the positions rule as it stands" $?
  emacs --batch -Q --eval "(setq check-positions-rule-changes '$2)" -l "$here/check_positions.el" \
    rule.as faces.out > log 2>&1
  verdict fail "$3 ${4:-} with the rule changed: $1" $?
}
commands_case() {  # VERDICT DESCRIPTION README SOURCE: both relative to this folder
  "$here/check_readme_snippets.sh" "$here/$3" "$token_faces" "$syntax_overlays" "$here/$4" > log 2>&1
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

good_positions='( 1 3 aldor-id ) ( 4 6 aldor-res-op ) ( 7 8 aldor-int ) '
positions_case pass "each triple on its token" 'ab := 2' "$good_positions"
positions_case fail "a face whose tokens the bytes are not" 'ab := 2' \
  '( 1 3 aldor-string ) ( 4 6 aldor-res-op ) ( 7 8 aldor-int ) '
positions_case fail "a triple one position late" 'ab := 2' '( 1 3 aldor-id ) ( 5 7 aldor-res-op ) '
positions_case fail "a copied byte the source does not have there" 'ab := 2' \
  '( 1 3 aldor-id ) .( 4 6 aldor-res-op ) ( 7 8 aldor-int ) '
positions_case fail "the last token without its triple" 'ab := 2' '( 1 3 aldor-id ) ( 4 6 aldor-res-op ) '
positions_case fail "a triple past the source's end" 'ab := 2' "$good_positions( 8 9 aldor-id ) "
positions_case pass "a comment's CR inside it, the LF after it copied" $'-- c\r\nx\r\n' \
  $'( 1 6 aldor-comment ) \n( 6 7 aldor-id ) \n'
positions_case fail "a comment that stops before its CR" $'-- c\r\nx\r\n' \
  $'( 1 5 aldor-comment ) \n( 6 7 aldor-id ) \n'
positions_case pass "an empty CR LF line: its LF, which a CR follows, not copied" $'a\r\n\r\nb' \
  $'( 1 2 aldor-id ) \n( 4 5 aldor-id ) '
positions_case fail "an empty CR LF line with both LFs copied" $'a\r\n\r\nb' \
  $'( 1 2 aldor-id ) \n\n( 4 5 aldor-id ) '

rule_case "a LF inside a string counts nothing" '((aldor-string ?\n 0))' fixtures/strings_over_lines.as
rule_case "a CR inside a string counts nothing" '((aldor-string ?\r 0))' \
  fixtures/strings_over_lines.as --crlf
rule_case "the CR that ends a comment or documentation line counts nothing" \
  '((aldor-comment ?\r 0) (aldor-pre-doc ?\r 0) (aldor-post-doc ?\r 0))' fixtures/doc_lists.as --crlf
rule_case "positions count characters: a byte after the first of a UTF-8 character counts nothing" \
  '((token (128 . 191) 0))' fixtures/utf8_text.as
rule_case "a CR outside tokens counts nothing" '((outside ?\r 0))' ../../examples/squares.as --crlf
rule_case "a LF outside tokens counts one" '((outside ?\n 1))' ../../examples/squares.as
rule_case "a tab counts nothing" '((outside ?\t 0))' fixtures/utf8_text.as
rule_case "a copied . counts one" '((outside ?. 1))' ../../examples/squares.as
rule_case "a copied _, ! or ? counts one" '((outside ?_ 1) (outside ?! 1) (outside ?? 1))' \
  fixtures/copied_bytes.as
rule_case "a copied byte of a non-ASCII character counts one" '((outside (128 . 255) 1))' \
  fixtures/utf8_text.as --crlf

commands_case pass "the README's commands on a syntax error" ../../README.md fixtures/error_after_tree.as
commands_case fail "commands that mix standard error into the output and drop the exit status" \
  fixtures/readme_commands_mixing_stderr.md fixtures/error_after_tree.as

if [ $failures != 0 ]; then echo "$failures verdict(s) wrong"; exit 1; fi
echo "every verdict as expected"
