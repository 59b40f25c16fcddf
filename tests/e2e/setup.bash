# Sourced by the end-to-end scripts: the game and the asset folder they were given, a work folder
# removed on exit, and fail.
zorvik=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
