#!/usr/bin/env bash
# Keeps the folders of a layered library in their order: a folder's sources may include only
# their own folder and the folders listed before it, so no folder reaches up and no two
# folders depend on each other. An include from or of a folder missing from the list fails
# too, so a new folder gets its place. --graph prints which folder includes which, how often.
set -euo pipefail
cd "$(dirname "$0")/.."

# Per library: its folder, then its subfolders from the bottom layer up.
LAYERS=(
  "crashreport foundation core delivery catching vcl dialogs dialogs/helper"
)

graph=0
[[ ${1:-} == --graph ]] && graph=1

check_library() {
  local root=$1
  shift
  { grep -rnE --include='*.h' --include='*.cpp' "^#include \"$root/" "$root" || true; } |
    awk -v root="$root/" -v order="$*" -v graph="$graph" '
      BEGIN {
        count = split(order, folders, " ")
        for (i = 1; i <= count; ++i) rank[folders[i]] = i
      }
      # The deepest listed folder holding the path (relative to the library), else "".
      function folder_of(path,    i, best) {
        best = ""
        for (i = 1; i <= count; ++i)
          if (index(path, folders[i] "/") == 1 && length(folders[i]) > length(best))
            best = folders[i]
        return best
      }
      {
        split($0, parts, ":")
        file = parts[1]
        target = $0
        sub(/^[^"]*"/, "", target)
        sub(/".*$/, "", target)
        from = folder_of(substr(file, length(root) + 1))
        to = folder_of(substr(target, length(root) + 1))
        if (from == "" || to == "") {
          outside = from == "" ? file : target
          printf "%s:%s: %s is in no folder of the order\n", file, parts[2], outside
          failed = 1
          next
        }
        if (from != to) edges[from " -> " to]++
        if (rank[to] > rank[from]) {
          printf "%s:%s: %s/ includes %s, which sits above it\n", file, parts[2], from, target
          failed = 1
        }
      }
      END {
        if (graph) for (edge in edges) printf "%s%s (%d)\n", root, edge, edges[edge] | "sort"
        exit failed
      }'
}

status=0
for entry in "${LAYERS[@]}"; do
  read -r -a words <<<"$entry"
  check_library "${words[@]}" || status=1
done
if ((status)); then
  echo "check-layers: a folder includes one above it or one not in the order" >&2
fi
exit "$status"
