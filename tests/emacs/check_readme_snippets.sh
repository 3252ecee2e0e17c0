#!/usr/bin/env bash
# Runs the README's Emacs commands, as they stand there, on a copy of SOURCE (check_readme_snippets.el
# tells the checks). The commands call the programs by name: the folders of the built programs go
# first on PATH, from which Emacs takes its exec-path.
#
#   check_readme_snippets.sh README TOKEN_FACES SYNTAX_OVERLAYS SOURCE [--crlf]
#
# --crlf turns every LF of the copy into CR LF.
# Exit status: 0 when every check passes, 77 when emacs is missing, 1 otherwise.
set -u
here=$(cd "$(dirname "$0")" && pwd)
readme=$1 token_faces=$2 syntax_overlays=$3 source=$4 crlf=${5:-}
if ! command -v emacs >/dev/null 2>&1; then
  echo "SKIP: emacs is not installed (apt-get install emacs-nox)"; exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
name=$(basename "$source")
case $crlf in
  --crlf) sed 's/$/\r/' "$source" > "$tmp/$name" ;;
  '') cp "$source" "$tmp/$name" ;;
  *) echo "unknown option: $crlf"; exit 1 ;;
esac
cd "$tmp" || exit 1
PATH=$(dirname "$token_faces"):$(dirname "$syntax_overlays"):$PATH \
  emacs --batch -Q -l "$here/check_readme_snippets.el" "$readme" "$name"
