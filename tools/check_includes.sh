#!/usr/bin/env bash
# Checks the direction of the project's own includes (#include "...") in the engine's
# folders and in platform/, and lists every include line that breaks it:
#   - only app/ includes app/;
#   - only app/main.cpp, the program, includes a host header (platform/hosts/);
#   - engine/ includes only engine/ and platform/;
#   - platform/ includes only platform/, and its core nothing of platform/hosts/;
#   - the engine includes nothing of the tests, the fixture builder or the tools;
#   - draw/ and vars/ include nothing of functions/;
#   - the modules keep their order: a module may include a module below it, never one
#     above, and no includes between modules may go round in a circle.
# Usage: check_includes.sh [SOURCE-ROOT]; exits 1 when an include breaks the layering.
set -euo pipefail

root=${1:-"$(dirname "$0")/.."}
cd "$root"

engine_dirs="app data input events vars draw functions audio particles d3d engine"
modules="data input events vars draw functions audio particles d3d"
# The module order, each pair "upper lower": functions above data, data above draw,
# audio, d3d and particles; vars above events, events above input. Modules the order
# does not relate may include each other while that makes no circle.
order="functions:data data:draw data:audio data:d3d data:particles vars:events events:input"

for dir in $engine_dirs platform; do
  [ -d "$dir" ] || { echo "check_includes: no folder $dir under $(pwd)" >&2; exit 2; }
done
top_dirs=$(find . -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f ')

# shellcheck disable=SC2086
find $engine_dirs platform -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
  sort -z |
  xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
  awk -v engineDirs="$engine_dirs" -v moduleList="$modules" -v orderList="$order" \
    -v topDirs="$top_dirs" '
function folder(path,   slash) {
  slash = index(path, "/")
  return slash ? substr(path, 1, slash - 1) : ""
}
function isHostPath(path) { return path ~ /^platform\/hosts\// }
function exists(path,   line, ok) {
  ok = (getline line < path) >= 0
  close(path)
  return ok
}
function offend(at, text, why) {
  bad[++badCount] = at ": " text "  <- " why
}

BEGIN {
  n = split(engineDirs, list, " ")
  for (i = 1; i <= n; ++i) isEngine[list[i]] = 1
  n = split(moduleList, list, " ")
  for (i = 1; i <= n; ++i) { isModule[list[i]] = 1; moduleName[i] = list[i] }
  moduleCount = n
  n = split(topDirs, list, " ")
  for (i = 1; i <= n; ++i) isTop[list[i]] = 1
  # above[a, b]: a is above b in the declared order (closed over chains).
  n = split(orderList, list, " ")
  for (i = 1; i <= n; ++i) {
    split(list[i], pair, ":")
    above[pair[1], pair[2]] = 1
  }
  for (k = 1; k <= moduleCount; ++k)
    for (i = 1; i <= moduleCount; ++i)
      for (j = 1; j <= moduleCount; ++j)
        if (above[moduleName[i], moduleName[k]] && above[moduleName[k], moduleName[j]])
          above[moduleName[i], moduleName[j]] = 1
}

{
  # grep -Hn: FILE:LINE:TEXT
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  lineNo = rest; sub(/:.*/, "", lineNo)
  text = substr(rest, length(lineNo) + 2)
  sub(/^[ \t]+/, "", text)
  included = text; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
  at = file ":" lineNo
  ++includeCount
  badBefore = badCount

  if (index(included, "/") == 0) {
    # A name beside the including file.
    dir = file; sub(/\/[^\/]*$/, "", dir)
    if (!exists(dir "/" included)) next
    included = dir "/" included
  }
  from = folder(file)
  to = folder(included)
  if (!isTop[to]) next  # not one of ours

  if (to == "app" && from != "app") offend(at, text, "only app/ includes app/")
  if (isHostPath(included) && isEngine[from] && file != "app/main.cpp")
    offend(at, text, "only app/main.cpp includes a host header")
  if (from == "engine" && to != "engine" && to != "platform")
    offend(at, text, "engine/ includes only engine/ and platform/")
  if (from == "platform" && to != "platform")
    offend(at, text, "platform/ includes only platform/")
  if (from == "platform" && !isHostPath(file) && isHostPath(included))
    offend(at, text, "the platform core includes no header of platform/hosts/")
  if (isEngine[from] && !isEngine[to] && to != "platform")
    offend(at, text, "the engine includes nothing outside its folders and platform/")
  if ((from == "draw" || from == "vars") && to == "functions")
    offend(at, text, from "/ includes nothing of functions/")
  if (isModule[from] && isModule[to] && from != to && above[to, from])
    offend(at, text, to "/ is above " from "/ in the module order")
  # Includes between modules that break no rule above: checked for circles at the end.
  if (isModule[from] && isModule[to] && from != to && badCount == badBefore) {
    edge[from, to] = 1
    edgeLines[from, to] = edgeLines[from, to] "    " at ": " text "\n"
  }
}

END {
  # reach[a, b]: a comes to depend on b through the order and the includes found.
  for (i = 1; i <= moduleCount; ++i)
    for (j = 1; j <= moduleCount; ++j) {
      a = moduleName[i]; b = moduleName[j]
      reach[a, b] = above[a, b] || edge[a, b]
    }
  for (k = 1; k <= moduleCount; ++k)
    for (i = 1; i <= moduleCount; ++i)
      for (j = 1; j <= moduleCount; ++j)
        if (reach[moduleName[i], moduleName[k]] && reach[moduleName[k], moduleName[j]])
          reach[moduleName[i], moduleName[j]] = 1
  # Modules that depend on each other form a circle; each circle is reported once, with
  # the include lines between its modules (which of them to undo is for the reader).
  circleCount = 0
  for (i = 1; i <= moduleCount; ++i) {
    a = moduleName[i]
    if (!reach[a, a] || inCircle[a]) continue
    names = ""; lines = ""
    for (j = i; j <= moduleCount; ++j) {
      b = moduleName[j]
      if (j == i || (reach[a, b] && reach[b, a])) { inCircle[b] = 1; names = names " " b "/" }
    }
    for (j = 1; j <= moduleCount; ++j)
      for (k = 1; k <= moduleCount; ++k)
        if (inCircle[moduleName[j]] == 1 && inCircle[moduleName[k]] == 1)
          lines = lines edgeLines[moduleName[j], moduleName[k]]
    for (j = 1; j <= moduleCount; ++j)
      if (inCircle[moduleName[j]] == 1) inCircle[moduleName[j]] = 2
    circles[++circleCount] = "  the modules" names " include each other in a circle:\n" lines
  }

  if (badCount + circleCount > 0) {
    print "check_includes: the layering is broken:"
    for (i = 1; i <= badCount; ++i) print "  " bad[i]
    for (i = 1; i <= circleCount; ++i) printf "%s", circles[i]
    exit 1
  }
  printf "check_includes: %d includes follow the layering\n", includeCount
}'
