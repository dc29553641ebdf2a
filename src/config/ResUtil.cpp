// Item icons from the item catalogue's picture names.
#include "config/ResUtil.h"

#include <exception>
#include <unordered_map>

#include "config/tables/GameConfigManager.h"
#include "engine/core/Application.h"
#include "config/CommonUtilsReward.h"
#include "sdk/util/DebugUtil.h"

namespace {
// Finds an item's picture name in the item table, gets the sprite through CommonUtils and
// remembers the result by item id. The cache is a static inside a function and is emptied by an
// application reset hook, so sprites are looked up afresh after a reset.
std::unordered_map<int32_t, std::shared_ptr<engine::Sprite>>& cacheIcon() {
  static std::unordered_map<int32_t, std::shared_ptr<engine::Sprite>> cache;
  // A static initialiser runs once, so the hook is registered a single time however often the
  // cache is used.
  static bool hooked = (engine::Application::AddResetHook([] { cache.clear(); }), true);
  (void)hooked;
  return cache;
}
}  // namespace

std::shared_ptr<engine::Sprite> ResUtil::GetIcon(int32_t resouceId) {
  auto& cache = cacheIcon();
  // The entry decides, not the sprite in it, so a remembered null also counts as a hit.
  if (auto it = cache.find(resouceId); it != cache.end()) return it->second;
  try {
    const Quenlow::Config::Game::ItemConfig* row = nullptr;
    for (const auto& item : Quenlow::Config::Game::GameConfigManager::Instance()->ItemConfigList())
      if (item.Id == resouceId) {
        row = &item;
        break;
      }
    if (!row) {
      QuenlowSDK::DebugUtil::LogError("GetIcon Error resouceId:" + std::to_string(resouceId));
      return nullptr;
    }
    auto sprite = CommonUtils::GetTMatchItemSprite(row->Pic_res);
    cache[resouceId] = sprite;
    return sprite;
  } catch (const std::exception& e) {
    // IdName is tested first because calling an empty std::function throws.
    QuenlowSDK::DebugUtil::LogError("获取icon异常 resouceId:{0} Message:{1}", IdName ? IdName(resouceId) : std::to_string(resouceId),
                                    std::string(e.what()));
    return nullptr;
  }
}
