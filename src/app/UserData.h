// The player's wallet: reads, grants, spends and sets every resource by its id through the save record
// that owns it, and raises the change events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "economy/ItemData.h"
#include "economy/ResourceId.h"
#include "framework/core/SubSystem.h"

class UserData : public Framework::GlobalSystem<UserData> {
 public:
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

  int32_t GetTotalPreItemCount() const;
  int32_t GetTotalPowerItemCount() const;

  static bool IsTimeResource(ResourceId rid);
  static bool IsUnlimitPreItem(ResourceId rid);
  static std::string GetResourceName(ResourceId resouceId);
  static std::string GetResourceDesc(ResourceId resouceId);

 private:
  // Moves the end time of a time resource by `amount` of its own unit (seconds or minutes).
  void ShiftTimeResource(ResourceId resourceId, int32_t amount);
};
