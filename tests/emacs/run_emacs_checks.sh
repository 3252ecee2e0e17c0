#!/usr/bin/env bash
# Runs the three programs on one source file and checks in GNU Emacs that their output does what
# it is for: syntax_overlays' forms evaluate into overlays on the source's buffer, token_faces'
# triples put faces on it, and the positions rule finds each triple's token in the file as Emacs
# visits it.
#
#   run_emacs_checks.sh TOKEN_FACES TREE_DUMP SYNTAX_OVERLAYS SOURCE [OPTION...]
#
# The source is copied into a fresh temporary folder and the programs run there on the copy.
# Options:
#   --name NAME   call the copy NAME (may hold folders, blanks, quotes and backslashes)
#   --absolute    give the programs the copy's absolute path instead of NAME
#   --crlf        turn every LF of the copy into CR LF
#   --corpus      a missing SOURCE means the corpus is absent: skip instead of failing
# Exit status: 0 when every check passes, 77 when skipped, 1 otherwise.
set -u
skip=77
here=$(cd "$(dirname "$0")" && pwd)
token_faces=$1 tree_dump=$2 syntax_overlays=$3 source=$4
shift 4
name=$(basename "$source") absolute=0 crlf=0 corpus=0
while [ $# -gt 0 ]; do
  case $1 in
    --name) name=$2; shift ;;
    --absolute) absolute=1 ;;
    --crlf) crlf=1 ;;
    --corpus) corpus=1 ;;
    *) echo "unknown option: $1"; exit 1 ;;
  esac
  shift
done

if ! command -v emacs >/dev/null 2>&1; then
  echo "SKIP: emacs is not installed (apt-get install emacs-nox)"; exit $skip
fi
if [ ! -f "$source" ]; then
  if [ $corpus = 1 ]; then
    echo "SKIP: corpus file $source is absent (the corpus folder is not beside the project)"; exit $skip
  fi
  echo "no such source file: $source"; exit 1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/work/$(dirname "$name")"
if [ $crlf = 1 ]; then
  sed 's/$/\r/' "$source" > "$tmp/work/$name"
else
  cp "$source" "$tmp/work/$name"
fi
cd "$tmp/work" || exit 1
path=$name
[ $absolute = 1 ] && path=$tmp/work/$name

fail=0
run() {  # PROGRAM OUTPUT: the program must end normally, whatever it prints
  "$1" "$path" > "$2" < /dev/null
  local status=$?
  if [ $status != 0 ]; then echo "$(basename "$1") exited with status $status on $path"; fail=1; fi
}
run "$syntax_overlays" "$tmp/overlays.out"
run "$tree_dump" "$tmp/dump.out"
run "$token_faces" "$tmp/faces.out"

emacs --batch -Q -l "$here/check_overlays.el" "$path" "$tmp/overlays.out" "$tmp/dump.out" || fail=1
emacs --batch -Q -l "$here/check_faces.el" "$path" "$tmp/faces.out" || fail=1
emacs --batch -Q -l "$here/check_positions.el" "$path" "$tmp/faces.out" || fail=1
exit $fail
