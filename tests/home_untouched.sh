#!/usr/bin/env bash
# Runs after every other test: the HOME they all ran with must still be empty, so no test (nor the
# game under test) wrote anything under a home folder.
set -euo pipefail
home="$1"
found=$(find "$home" -mindepth 1 2>/dev/null | head -20)
if [ -n "$found" ]; then
  echo "the tests wrote under HOME ($home):"
  echo "$found"
  exit 1
fi
echo "HOME untouched: $home"
