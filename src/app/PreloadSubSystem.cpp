// Preloaded templates.
#include "app/PreloadSubSystem.h"

#include "engine/platform/Prefs.h"
#include "framework/utils/CommonUtilsLog.h"

// Holds a map of templates by name that exists from Init to Release, and keeps one integer tag in
// the preferences.
void PreloadSubSystem::Init() {
  _prefabs = std::make_unique<std::unordered_map<std::string, std::shared_ptr<engine::Prefab>>>();
}

void PreloadSubSystem::Release() {
  CommonUtils::Log("PreloadSubSystem Release", ColorOfLog::black);
  if (_prefabs) _prefabs->clear();
  _prefabs.reset();
}

void PreloadSubSystem::PreloadAsset() {
  if (_prefabs) _prefabs->clear();
}

std::shared_ptr<engine::Prefab> PreloadSubSystem::GetPrefab(const std::string& resName) const {
  // Covers the time before Init and after Release, when there is no map to search.
  if (!_prefabs || _prefabs->empty()) return nullptr;
  auto it = _prefabs->find(resName);
  return it == _prefabs->end() ? nullptr : it->second;
}

// Reads 0 until a tag has been set.
int32_t PreloadSubSystem::ExceptTag() const { return engine::Prefs::GetInt(kExceptTagKey, 0); }
void PreloadSubSystem::SetExceptTag(int32_t tag) { engine::Prefs::SetInt(kExceptTagKey, tag); }
