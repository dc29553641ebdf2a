// Design tables: the packaged table files (those kept whole as one checked document among them, and the ad
// table's row look-ups), the item table's rows, the locale tables, the store catalogue and the live activity
// tables from the server. The first byte picks the reader; each refuses a malformed text by throwing, which
// its caller reports.
#include "FuzzSupport.h"

#include <exception>

#include "config/tables/BattlePassConfigManager.h"
#include "config/tables/GameConfigManager.h"
#include "config/tables/TableColumns.h"
#include "economy/ItemModel.h"
#include "config/tables/HVBattlePassConfigManager.h"
#include "config/tables/MainDataConfigManager.h"
#include "config/tables/TMBattlePassConfigManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/resources/StoryDataConfigManager.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "services/LocaleConfigManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  try {
    switch (data[0] % 11) {
      case 0: Quenlow::BattlePassConfigManager::Instance()->InitConfigsFromText(text); break;
      case 1: Quenlow::MainDataConfigManager::Instance()->InitConfigsFromText(text); break;
      case 2: Quenlow::Config::TMBattlePass::TMBattlePassConfigManager::Instance()->InitConfig(text); break;
      case 3: Quenlow::Config::HVBattlePass::HVBattlePassConfigManager::Instance()->InitConfig(text); break;
      // Named lists, any lists, and a document with a bound list.
      case 4: HomeDataConfigManager::Instance()->InitConfigsFromText(text); break;
      case 5: {
        auto* strategy = Quenlow::StrategyDataConfigManager::Instance();
        strategy->InitConfigsFromText(text);
        for (int32_t id = 0; id < 3; ++id) {
          strategy->GetBundleData(id);
          strategy->GetInGamePowerStrategyUpperLevel(id);
          strategy->FindTopInGamePowerStrategy(id);
          strategy->FindTopPreGameItemStrategy(id);
          strategy->GetEndlessShopChainData(id);
          strategy->GetEndlessShopListData(id);
          strategy->GetEndlessShopDiscountData(id);
        }
        break;
      }
      case 6: StoryDataConfigManager::Instance()->InitConfigsFromText(text); break;
      case 7: LocaleConfigManager::Instance()->AddLocaleConfig("en", text, "fuzz"); break;
      // The ad table and the rows the buy windows look up in it.
      case 8: {
        auto* ad = Quenlow::AdDataConfigManager::Instance();
        ad->InitConfigsFromText(text);
        for (int32_t id = 0; id < 4; ++id) {
          ad->GetRVData(id);
          ad->GetBonus(id);
        }
        break;
      }
      // The store catalogue and its product rows.
      case 9:
        IapDataConfigManager::Instance()->InitConfigsFromText(text);
        IapDataConfigManager::Instance()->GetPurchaseItem(1);
        IapDataConfigManager::Instance()->GetAllShopItems();
        IapDataConfigManager::Instance()->GetPrivilegeData(PrivilegeType::SkipAdWhenRV);
        for (const auto& item : IapDataConfigManager::Instance()->GetAllPurchaseItem()) item.rewards();
        break;
      // The item table's rows and the look-ups that follow their kinds, maxima and parameters.
      case 10: {
        auto rows = Quenlow::Config::ParseArrayFile<Quenlow::Config::Game::ItemConfig>(text);
        auto* items = ItemModel::Instance();
        items->InitCfg(rows);
        for (const auto& row : rows) {
          items->GetItemMax(row.Id);
          items->IsTMatch(row.Id);
          items->GetItemPrice(row.Id);
        }
        break;
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
