// The red-point key table in table order.
#include "services/RedPointCfgModel.h"

// Fills the table with one default node per key, in a fixed order that readers can walk. A second
// call replaces each node, so raw Parent or Children pointers into the earlier table must not be
// kept.
void RedPointCfgModel::Init() {
  static const char* const kKeys[] = {
      "menu", "menu.dailybonus", "menu.fbfriends", "menu.set", "menu.set.contact_us", "store", "storeNewChef",
      "tarvelFund", "adstask", "menu.mailbox.system", "SelectMapKey", "RedPointType_RvShop",
      "RedPointTypeWinStreak2", "RedPointTypeBeginnerHelp", "RedPointTypeRouletteDraw", "RedPointTypeStepBundle",
      "RedPointTypeSportsWinStreak", "bpevent", "bpeventother", "RedPointTypeEndlessBundle", "RedPointTypeFlyBack",
      "RedPointTypeFlyBack.Login", "RedPointTypeFlyBack.FT", "RedPointTypeFlyBack.FT.FinalReward",
      "RedPointTypeFlyBack.FT.Task", "RedPointTypeFlyBack.FT.Task.Day1", "RedPointTypeFlyBack.FT.Task.Day2",
      "RedPointTypeFlyBack.FT.Task.Day3", "RedPointTypeFlyBack.FT.Task.Day4", "RedPointTypeFlyBack.FT.Task.Day5",
      "RedPointTypeFlyBack.FT.Task.Day6", "RedPointTypeFlyBack.FT.Task.Day7"};
  // Needed before refilling: emplace leaves an existing entry alone, so old nodes would survive
  // with their values and links.
  Cfg.clear();
  // The name is only the map key here; the node's own Key stays empty.
  for (const char* key : kKeys) Cfg.emplace(key, std::make_shared<RedPointConfig>());
}
