#!/usr/bin/env bash
# The include floors of the program. A folder includes only folders on lower floors (and
# itself); an include that runs up a floor, or across a floor, is reported with its file and
# line. The core includes nothing of Qt, the GUI, the renderer or the command-line tool; the
# GUI's widget kit includes nothing else of the GUI; only the frame (gui/app) knows the frame.
#   tests/structure/floors_test.sh <source root>
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root/src" || exit 2

# Floors, lowest first. Folders on one floor do not include each other.
declare -A core=(
  [model]=0
  [plot]=1 [weather]=1 [load]=1
  [params]=2
  [calc]=3 [input]=3 [help]=3
  [econ]=4
  [results]=5
  [study]=6 [print]=6
  [hourly]=7
)
declare -A gui=(
  [widgets]=0
  [input]=1 [results]=1 [weather]=1 [plot]=1 [study]=1 [hourly]=1
  [print]=2
  [help]=3
  [app]=4
)

faults=0
fault() {
  echo "$1"
  faults=$((faults + 1))
}

# check <layer> <floors array name>
check() {
  local layer="$1"
  local -n floors="$2"
  local file line target from to
  while IFS=: read -r file line target; do
    from="${file#"$layer"/}"
    from="${from%%/*}"
    [ -n "${floors[$from]+x}" ] || { fault "$file: folder $from has no floor"; continue; }
    to="${target#"$layer"/}"
    to="${to%%/*}"
    [ "$to" = "$from" ] && continue
    [ -n "${floors[$to]+x}" ] || { fault "$file:$line: includes $target, a folder without a floor"; continue; }
    if [ "${floors[$to]}" -ge "${floors[$from]}" ]; then
      fault "$file:$line: $layer/$from (floor ${floors[$from]}) includes $target (floor ${floors[$to]})"
    fi
  done < <(grep -rnoE "^#include \"$layer/[a-z_]+/" "$layer" --include='*.h' --include='*.cpp' |
           sed -E 's/#include "//; s#/$##')
}

check core core
check gui gui

# The core stands alone: no Qt, nothing above it.
while IFS= read -r hit; do fault "$hit: the core includes Qt or a layer above it"; done < <(
  grep -rnE '^#include ["<](Q[A-Za-z]|gui/|render/|cli/)' core --include='*.h' --include='*.cpp')
# The renderer draws the core's canvas and knows no window.
while IFS= read -r hit; do fault "$hit: the renderer includes a window or the tool"; done < <(
  grep -rnE '^#include "(gui|cli)/' render --include='*.h' --include='*.cpp')
# The command-line tool runs on the core and the renderer only.
while IFS= read -r hit; do fault "$hit: the command-line tool includes a window"; done < <(
  grep -rnE '^#include "gui/' cli --include='*.h' --include='*.cpp')

if [ "$faults" -gt 0 ]; then
  echo "$faults include(s) against the floors"
  exit 1
fi
echo "every include runs down the floors"
