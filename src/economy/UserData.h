// The player's wallet: reads, grants, spends and sets every resource by its id through the save record
// that owns it, and raises the change events.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "economy/ItemData.h"
#include "economy/ResourceId.h"
#include "framework/core/SubSystem.h"

namespace engine {
class Sprite;
}

class UserData : public Framework::GlobalSystem<UserData> {
 public:
  // Icon variants of a resource.
  enum class ResourceSubType : int32_t { Normal = 0, FlareImage = 1, ForRibbon = 2 };

  int32_t GetRes(ResourceId resourceId) const;
  void SetRes(ResourceId resourceId, int32_t count);

  void AddRes(ResourceId resourceId, int32_t count, int32_t reason = 0, const std::string& data1 = "",
              const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");
  void AddRes(const ItemData& item, int32_t reason = 0, const std::string& data1 = "", const std::string& data2 = "",
              const std::string& data3 = "", const std::string& data4 = "");
  void AddRes(const std::vector<ItemData>& items, int32_t reason = 0, const std::string& data1 = "",
              const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");

  // A spend the wallet cannot cover is refused: false, one log line, nothing changed. A list is
  // spent whole or not at all.
  bool CosumeRes(ResourceId resourceId, int32_t count, int32_t reason = 0, const std::string& data1 = "",
                 const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");
  bool CosumeRes(const ItemData& item, int32_t reason = 0, const std::string& data1 = "",
                 const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");
  bool CosumeRes(const std::vector<ItemData>& items, int32_t reason = 0, const std::string& data1 = "",
                 const std::string& data2 = "", const std::string& data3 = "", const std::string& data4 = "");

  bool CanAford(ResourceId resourceId, int32_t count) const { return GetRes(resourceId) >= count; }
  bool CanAford(const ItemData& item) const { return CanAford(static_cast<ResourceId>(item.id), item.count); }
  bool CanAford(const std::vector<ItemData>& items) const;

  // Sets the raise of the energy maximum kept under `key` (the home battle pass raises the cap this way).
  void ChangeEnergyMax(const std::string& key, int32_t maxEnergy);

  int32_t GetTotalPreItemCount() const;
  int32_t GetTotalPowerItemCount() const;

  // The icon of the resource in its atlas of the design tables: the flare or ribbon picture for those
  // variants when the resource has one. An icon that cannot be made is logged with the id's name: none.
  static std::shared_ptr<engine::Sprite> GetResourceIcon(ResourceId resourceId,
                                                         ResourceSubType subType = ResourceSubType::Normal);
  static std::shared_ptr<engine::Sprite> GetTMResourceIcon(ResourceId resourceId,
                                                           ResourceSubType subType = ResourceSubType::Normal) {
    return GetResourceIcon(resourceId, subType);
  }
  static bool IsTimeResource(ResourceId rid);
  static bool IsUnlimitPreItem(ResourceId rid);
  // Seconds of unlimited energy read as whole hours or minutes; any other amount in decimal.
  static std::string ParseRewardNumText(ResourceId resourceId, int32_t num);
  static std::string GetResourceName(ResourceId resouceId);
  static std::string GetResourceDesc(ResourceId resouceId);

 private:
  // Moves the end time of a time resource by `amount` of its own unit (seconds or minutes).
  void ShiftTimeResource(ResourceId resourceId, int32_t amount);
};

// A process-wide tally of items set aside for temporary use.
class TempUseItemData {
 public:
  static TempUseItemData* Instance();
  int32_t AddCount(int32_t itemId, int32_t useCount);
  // An absent item answers 0 and stays absent; a count below 1 reads 0.
  int32_t RemoveCount(int32_t itemId, int32_t useCount);
  void ClearCount(int32_t itemId) { counts_.erase(itemId); }
  int32_t GetCount(int32_t itemId) const;
  void Reset() { counts_.clear(); }

 private:
  std::unordered_map<int32_t, int32_t> counts_;
};
