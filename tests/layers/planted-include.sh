#!/usr/bin/env bash
# Plants includes against the order inside layer 4 into a copy of the tree and expects the layer check to fail
# on each, naming file and line; the copy without a plant passes.
# Usage: planted-include.sh ROOT "play areas, lowest first" LAYERS...
set -uo pipefail
root=$1
order=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
check() { "$root/scripts/check-layers" "$work" --within "$order" "$@"; }

cp -r "$root/src" "$root/README.md" "$work/"
check "$@" >/dev/null || { echo "the unplanted copy fails the check"; check "$@"; exit 1; }

fail=0
# file | include | what the message must say
while IFS='|' read -r file include expect; do
  rm -rf "$work/src" && cp -r "$root/src" "$work/"
  line=$(($(wc -l <"$work/src/$file") + 1))
  echo "#include \"$include\"" >>"$work/src/$file"
  out=$(check "$@")
  if [ $? -eq 0 ]; then
    echo "not caught: src/$file includes $include"
    fail=1
  elif ! grep -qF "src/$file:$line: includes \"$include\" ($expect" <<<"$out"; then
    echo "caught without file, line or reason: src/$file:$line -> $include"
    echo "$out"
    fail=1
  fi
done <<'PLANTS'
match3/MatchGameMain.cpp|progress/guide/GuideSubSystem.h|progress/ is above match3/
monetisation/AdSubSystem.cpp|match3/level/InGameLevelSubSystem.h|match3/ is above monetisation/
progress/ActivitySubSystem.cpp|debug/DebugCfg.h|debug/ is above progress/
home/Room.cpp|triplematch/TMatchModel.h|triplematch/ is above home/
PLANTS

# An order that leaves out a play area is refused.
if "$root/scripts/check-layers" "$work" --within "${order% *}" "$@" >/dev/null; then
  echo "an order inside layer 4 that leaves out an area passes"
  fail=1
fi
exit $fail
