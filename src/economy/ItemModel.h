// Counts, maxima and end times of the items that have a row in the item table: adding, spending, timed and
// limited items, raises of maxima, buying with another item, and the change events and analytics of each.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "analytics/QLBI.h"
#include "config/tables/GameConfigManager.h"
#include "economy/ResourceId.h"
#include "framework/core/Manager.h"

namespace engine {
class Sprite;
}
namespace QuenlowSDK::Storage {
class StorageItemData;
class StorageCurrency;
}  // namespace QuenlowSDK::Storage

enum class ItemType : int32_t {
  None = 0, AddDuration = 100, AddMaxLimit = 101, TMCash = 201, TMTicket = 202, TMStar = 203, Magnet = 204,
  Broom = 205, Windmill = 206, Frozen = 207, Lighting = 208, Clock = 209, InfinityActivityCollect = 213,
  WeeklyChallengeCollect = 214, WeeklyChallengeBuff = 215,
};

class ItemModel : public Framework::Manager<ItemModel> {
 public:
  using ItemConfig = Quenlow::Config::Game::ItemConfig;
  using ReasonArgs = std::optional<QLBI::ItemChangeReasonArgs>;

  void Init() { isInit = true; }
  // Rebuilds the row maps from the item design table; a later row of an id or name replaces an earlier one.
  void InitCfg();
  void InitCfg(const std::vector<ItemConfig>& rows);

  // The rows of the last InitCfg in table order.
  const std::vector<ItemConfig>& ItemConfigList();
  const ItemConfig* GetConfigById(int32_t id);
  // The stored entry; with `create` an empty one is added when missing. A stored entry out of range is
  // refused with one line and reads as none.
  std::shared_ptr<QuenlowSDK::Storage::StorageItemData> GetData(int32_t id, bool create = false);
  int32_t GetNum(int32_t id);
  bool IsEnough(int32_t id, int32_t count = 1) { return GetNum(id) >= count; }
  // The row's Max (0: the largest int) plus the raises held; 0 with an error line without a row.
  int32_t GetItemMax(int32_t id);
  bool IsNumMax(int32_t id) { return GetNum(id) >= GetItemMax(id); }
  // End times are server milliseconds; 0 without an entry.
  uint64_t GetTimestamp(int32_t id);
  uint64_t GetCountdown(int32_t id);
  bool IsInDuration(int32_t id);
  bool IsUnlimitedItem(int32_t id) { return GetCountdown(id) != 0; }
  // Extends the end time by `duration` seconds from the running end, or from now.
  void AddDuration(int32_t id, int64_t duration, bool dispatchEvent);

  // False for a count below 1, an id without a row, or an item already at its maximum.
  bool Add(int32_t id, int32_t count, const ReasonArgs& args = std::nullopt, bool dispatchEvent = false,
           int32_t debugTime = -1);
  // Every add is made even after a failure; true when all succeeded.
  bool Add(const std::vector<int32_t>& ids, const std::vector<int32_t>& nums, const ReasonArgs& args = std::nullopt,
           bool dispatchEvent = false);
  // A running countdown pays any cost; `costSuccess` is not called.
  bool Cost(int32_t id, int32_t count, const ReasonArgs& args = std::nullopt, bool dispatchEvent = false,
            const std::function<void()>& costSuccess = nullptr);
  int32_t GetItemPrice(int32_t id);
  // Pays `count` times the price in the row's exchange item, then adds. Refused, with nothing spent, when the
  // item has no room for the count; an add that still fails is refunded and answers false.
  bool BuyWithExchange(int32_t id, int32_t count, const ReasonArgs& addArgs = std::nullopt,
                       const ReasonArgs& costArgs = std::nullopt, bool costEvent = false, bool addEvent = false);
  // One raise of the ticket maximum by its source; a negative raise counts 0.
  void SetTMTicketMax(const std::string& key, int32_t value);

  // A wrapper row (AddDuration) counts as the kind of the item it extends.
  bool IsItemType(int32_t id, ItemType _type);
  bool IsTMatchItem(int32_t id);
  bool IsTMatchMoney(int32_t id);
  bool IsTMatch(int32_t id) { return IsTMatchItem(id) || IsTMatchMoney(id); }
  static bool IsAdBireason(const QLBI::ItemChangeReasonArgs& args) { return args.reason == ItemChangeReason::Ads; }
  std::shared_ptr<engine::Sprite> GetItemSprite(int32_t itemId, bool isSmall = true);
  // The next serial key of an entry (from 1,000,001 up).
  int32_t GenerateSid();

  ::ResourceId ResourceId() const { return _resourceId; }
  void SetResourceId(::ResourceId v) { _resourceId = v; }

  bool isInit = false;
  const std::vector<ItemType> TMatchBoosterTypes = {ItemType::Magnet,   ItemType::Broom,
                                                    ItemType::Windmill, ItemType::Frozen,
                                                    ItemType::Lighting, ItemType::Clock,
                                                    ItemType::InfinityActivityCollect,
                                                    ItemType::WeeklyChallengeCollect,
                                                    ItemType::WeeklyChallengeBuff};
  const std::vector<ItemType> TMatchMoneyTypes = {ItemType::TMCash, ItemType::TMTicket, ItemType::TMStar};

 private:
  QuenlowSDK::Storage::StorageCurrency* Data();
  void EnsureCfg();
  const ItemConfig* KindRow(int32_t id);
  QLBI::ItemChangeReasonArgs BuildArgs(int32_t id, const ReasonArgs& args);
  void Store(int32_t id, int32_t count, uint64_t timestamp);
  static uint64_t Now();

  std::vector<ItemConfig> _rows;
  std::unordered_map<int32_t, ItemConfig> _itemConfigById;
  std::unordered_map<std::string, ItemConfig> _itemConfigByName;
  bool _cfgBuilt = false;
  std::unordered_map<std::string, int32_t> _energyDic;
  std::unordered_map<std::string, int32_t> _tmEnergyDic;
  std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> _itemSprites;
  std::unordered_set<int32_t> _refused;  // stored keys already reported out of range
  ::ResourceId _resourceId = ::ResourceId::NotDefined;
};
