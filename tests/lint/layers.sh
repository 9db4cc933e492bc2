#!/usr/bin/env bash
# Fails when a source file includes from a layer above its own. The layers,
# top to bottom, and what each may include besides itself:
#   app      -> notes, find, tray, handover, store, platform
#   notes    -> store, platform
#   find     -> store, platform
#   tray     -> platform
#   handover -> store, platform
#   store    -> platform
#   platform -> (nothing of ours)
# A note window shows a note and does no file work: from store, notes may
# include only the note's value types.
set -uo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
src="$root/src"

declare -A allowed=(
  [app]="app notes find tray handover store platform"
  [notes]="notes store platform"
  [find]="find store platform"
  [tray]="tray platform"
  [handover]="handover store platform"
  [store]="store platform"
  [platform]="platform"
)

notes_from_store="store/notecontent.h store/notefields.h"

status=0
checked=0
while IFS= read -r -d '' file; do
  rel="${file#"$src"/}"
  layer="${rel%%/*}"
  if [[ "$rel" != */* || -z "${allowed[$layer]+x}" ]]; then
    echo "$rel: not inside a layer folder (${!allowed[*]})"
    status=1
    continue
  fi
  checked=$((checked + 1))
  lineno=0
  while IFS= read -r line; do
    lineno=$((lineno + 1))
    [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
    target="${BASH_REMATCH[1]}"
    if [[ "$target" != */* ]]; then
      echo "$rel:$lineno: includes \"$target\" without its layer folder"
      status=1
      continue
    fi
    to="${target%%/*}"
    if [[ -z "${allowed[$to]+x}" ]]; then
      echo "$rel:$lineno: includes \"$target\", which is in no layer"
      status=1
    elif [[ "$layer" == notes && "$to" == store && " $notes_from_store " != *" $target "* ]]; then
      echo "$rel:$lineno: notes includes \"$target\"; from store only the note's values ($notes_from_store)"
      status=1
    elif [[ " ${allowed[$layer]} " != *" $to "* ]]; then
      echo "$rel:$lineno: $layer includes \"$target\" from $to, a layer it may not reach"
      status=1
    fi
  done <"$file"
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)

if ((checked == 0)); then
  echo "no sources found under $src"
  exit 1
fi
((status == 0)) && echo "layers: $checked files, every include goes down"
exit "$status"
