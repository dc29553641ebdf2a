#!/usr/bin/env bash
# Plants lines against the layers into a copy of the tree (includes against the order inside layer 4 or that
# climb a layer, quoted, relative or in angle brackets; a wallet write from a window; a registration by a static
# initialiser outside src/app/) and expects the layer check to fail on each, naming file, line and reason; the
# copy without a plant passes, and so does one with a class's own reset hook.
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
# file | planted line | what the message must say after "src/<file>:<line>: "
while IFS='|' read -r file text expect; do
  rm -rf "$work/src" && cp -r "$root/src" "$work/"
  line=$(($(wc -l <"$work/src/$file") + 1))
  printf '%s\n' "$text" >>"$work/src/$file"
  out=$(check "$@")
  if [ $? -eq 0 ]; then
    echo "not caught: src/$file: $text"
    fail=1
  elif ! grep -qF "src/$file:$line: $expect" <<<"$out"; then
    echo "caught without file, line or reason: src/$file:$line: $text"
    echo "$out"
    fail=1
  fi
done <<'PLANTS'
match3/MatchGameMain.cpp|#include "progress/guide/GuideSubSystem.h"|includes "progress/guide/GuideSubSystem.h" (progress/ is above match3/
monetisation/AdSubSystem.cpp|#include "match3/level/InGameLevelSubSystem.h"|includes "match3/level/InGameLevelSubSystem.h" (match3/ is above monetisation/
progress/ActivitySubSystem.cpp|#include "debug/DebugCfg.h"|includes "debug/DebugCfg.h" (debug/ is above progress/
home/Room.cpp|#include "triplematch/TMatchModel.h"|includes "triplematch/TMatchModel.h" (triplematch/ is above home/
match3/level/InGameLevelSubSystem.cpp|#include "../../progress/guide/GuideSubSystem.h"|includes "../../progress/guide/GuideSubSystem.h" (progress/ is above match3/
economy/UserData.cpp|#include "../ui/UIManager.h"|includes "../ui/UIManager.h" (layer 5, ui/) from layer 3 (economy/)
match3/MatchGameMain.cpp|#include <progress/guide/GuideSubSystem.h>|includes <progress/guide/GuideSubSystem.h> (progress/ is above match3/
storage/StorageManager.cpp|#include <ui/UIManager.h>|includes <ui/UIManager.h> (layer 5, ui/) from layer 2 (storage/)
ui/match3/UIGameBeginController.cpp|void Planted() { UserData::Instance()->AddRes(ResourceId::Coin, 1, 0); }|calls UserData::AddRes, a wallet or save write, from src/ui/
ui/windows/UIGetRewardController.cpp|void Planted() { auto* items = ItemModel::Instance(); ItemModel::Instance()->Add(1, 1, {}, false); }|calls ItemModel::Add, a wallet or save write, from src/ui/
ui/triplematch/UIItemBoxController.cpp|void Planted() { QuenlowSDK::Storage::StorageManager::Instance()->SaveToLocal(); }|calls StorageManager::SaveToLocal, a wallet or save write, from src/ui/
ui/home/UIMainGroupController.cpp|[[maybe_unused]] const bool kPlanted = (StrategySubSystem::RegisterBundleWindow("Home/Planted"), true);|a static initialiser registers from outside src/app/
PLANTS

# A registration by an immediately run lambda over several lines, beside a reset hook.
rm -rf "$work/src" && cp -r "$root/src" "$work/"
line=$(($(wc -l <"$work/src/monetisation/AdSubSystem.cpp") + 1))
printf '%s\n' 'namespace {' '[[maybe_unused]] const bool kPlanted = [] {' \
  '  engine::Application::AddResetHook([] {});' '  AdSubSystem::RewardLevelText() = [] { return std::string(); };' \
  '  PurchaseSubSystem::Serve({});' '  return true;' '}();' '}  // namespace' >>"$work/src/monetisation/AdSubSystem.cpp"
out=$(check "$@")
if ! grep -qF "src/monetisation/AdSubSystem.cpp:$((line + 1)): a static initialiser registers" <<<"$out"; then
  echo "not caught: a registration beside a reset hook in one static initialiser"
  fail=1
fi

# A class's own reset hook, alone, stays with the class; a comment naming a wallet call in a window is no call.
rm -rf "$work/src" && cp -r "$root/src" "$work/"
printf '%s\n' 'namespace {' '[[maybe_unused]] const bool kPlantedReset = [] {' \
  '  engine::Application::AddResetHook([] { AdSubSystem::RewardLevelText() = nullptr; });' '  return true;' '}();' \
  '}  // namespace' >>"$work/src/monetisation/AdSubSystem.cpp"
printf '%s\n' '// The model calls UserData::Instance()->AddRes( for this window.' >>"$work/src/ui/home/UIMainGroupController.cpp"
if ! out=$(check "$@"); then
  echo "a reset hook or a comment is refused:"
  echo "$out"
  fail=1
fi

# An order that leaves out a play area is refused.
if "$root/scripts/check-layers" "$work" --within "${order% *}" "$@" >/dev/null; then
  echo "an order inside layer 4 that leaves out an area passes"
  fail=1
fi
exit $fail
