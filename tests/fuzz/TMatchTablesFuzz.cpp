// The lazily read tables of the triple-match mode and the main screen, as their managers read a packaged
// text: the chest rows, the shop, the weekly challenge and its rewards, the tutorial steps, the mode's global
// row, the main-screen entrances and the item catalogue. The first byte picks the table; a text that does not
// bind is refused by throwing, which the loader reports.
#include "FuzzSupport.h"

#include <exception>
#include <string>

#include "config/tables/ControlCenterConfigManager.h"
#include "config/tables/GameConfigManager.h"
#include "config/tables/TMChestConfigManager.h"
#include "config/tables/TMGuideConfigManager.h"
#include "config/tables/TMStoreConfigManager.h"
#include "config/tables/TMWeeklyChallengeConfigManager.h"
#include "config/tables/TMatchConfigManager.h"

namespace {

using namespace Quenlow::Config;

// The rows as the manager reads its table.
template <typename Row, typename Manager>
void Read(Manager* manager, const std::string& subModule, std::string_view text) {
  (void)ParseLazyTable<Row>(text, manager->Shape(), subModule);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  const std::string_view text = fuzzing::Text(data + 1, size - 1);
  try {
    auto* chests = TMChest::TMChestConfigManager::Instance();
    auto* weekly = TMWeeklyChallenge::TMWeeklyChallengeConfigManager::Instance();
    switch (data[0] % 10) {
      case 0: Read<TMChest::GlodenHatter>(chests, "glodenhatter", text); break;
      case 1: Read<TMChest::LevelChest>(chests, "levelchest", text); break;
      case 2: Read<TMChest::StarChest>(chests, "starchest", text); break;
      case 3: Read<TMStore::TMStore>(TMStore::TMStoreConfigManager::Instance(), "tmstore", text); break;
      case 4: Read<TMWeeklyChallenge::WeeklyChallenge>(weekly, "weeklychallenge", text); break;
      case 5: Read<TMWeeklyChallenge::WeeklyChallengeReward>(weekly, "weeklychallengereward", text); break;
      case 6: Read<TMGuide::Guide>(TMGuide::TMGuideConfigManager::Instance(), "guide", text); break;
      case 7: Read<TMatch::Global>(TMatch::TMatchConfigManager::Instance(), "global", text); break;
      case 8:
        Read<ControlCenter::MainUIEntrance>(ControlCenter::ControlCenterConfigManager::Instance(), "mainuientrance", text);
        break;
      case 9: Read<Game::ItemConfig>(Game::GameConfigManager::Instance(), "itemconfig", text); break;
    }
  } catch (const std::exception&) {
  }
  return 0;
}
