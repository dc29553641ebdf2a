// The points passes' debug options.
#include "debug/BattlePassDebugCfg.h"

#include <charconv>

#include "monetisation/passes/HVBattlePass.h"
#include "monetisation/passes/TMBattlePass.h"

namespace {
// One template serves both pass models, so Pass must offer a static Instance() and the members
// called below under the same names.
template <typename Pass>
std::vector<DebugCfg> Options() {
  // Looks the instance up at each click and holds no pointer, so a list kept for long still acts
  // on the current model.
  auto pass = [] { return Pass::Instance(); };
  return {
      DebugCfg{"Debug_NewStorage", [pass](const std::string&, const std::string&) { pass()->Debug_NewStorage(); }},
      DebugCfg{"Debug_AddPoint",
               [pass](const std::string& first, const std::string&) {
                 int32_t points = 0;
                 // The whole text must be a number that fits int32: "50" adds 50, while an empty
                 // text, "5a", "+5" or "99999999999" does nothing.
                 auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), points);
                 if (ec == std::errc() && end == first.data() + first.size()) pass()->Debug_AddPoint(points);
               }},
      DebugCfg{"Debug_SetAllRewardClaimed",
               [pass](const std::string&, const std::string&) { pass()->Debug_SetAllRewardClaimed(); }},
      DebugCfg{"Debug_CompleteNormal", [pass](const std::string&, const std::string&) { pass()->Debug_CompleteNormal(); }},
      DebugCfg{"Debug_PurchaseSuccess",
               [pass](const std::string&, const std::string&) {
                 if (pass()->IsActivityActive(false)) pass()->OnPurchase(nullptr);
               }},
  };
}
}  // namespace

// Builds a new list on each call, so the caller may change its copy freely.
std::vector<DebugCfg> BattlePassDebugCfg::GetDebugCfg(bool homeMode) {
  return homeMode ? Options<HVBattlePass::Model>() : Options<TMBattlePass::Model>();
}
