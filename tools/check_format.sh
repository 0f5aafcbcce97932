#!/usr/bin/env bash
# Fails when a C++ file of the game differs from what clang-format makes of it, and shows how.
# `make format` rewrites them all.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
while IFS= read -r f; do
  if ! out=$(clang-format --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" -); then
    printf '%s\n' "$out"
    status=1
  fi
done < <(git ls-files -- 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' 'bench/*.cpp' 'bench/*.hpp' 'fuzz/*.cpp' 'fuzz/*.hpp')
if [ $status -ne 0 ]; then
  echo "These files are not in the house style: run 'make format' and commit the result." >&2
fi
exit $status
