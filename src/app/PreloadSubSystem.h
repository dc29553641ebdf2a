// Asset templates preloaded for the login window (none), and the time-limit tag of the home state.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/assets/Prefab.h"
#include "framework/core/SubSystem.h"

class PreloadSubSystem : public Framework::GlobalSystem<PreloadSubSystem>, public Framework::IInitable {
 public:
  static constexpr const char* kExceptTagKey = "PlayerPrefs_TimeLimit_ExceptTag";
  void Init() override;
  void Release() override;
  // Clears the templates; it loads nothing.
  void PreloadAsset();
  // None when nothing is preloaded under that name.
  std::shared_ptr<engine::Prefab> GetPrefab(const std::string& resName) const;
  int32_t ExceptTag() const;
  void SetExceptTag(int32_t tag);

 private:
  std::unique_ptr<std::unordered_map<std::string, std::shared_ptr<engine::Prefab>>> _prefabs;
};
