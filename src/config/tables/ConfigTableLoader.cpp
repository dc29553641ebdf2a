// Reading packaged design-table texts through the resource loader.
#include "config/tables/ConfigTableLoader.h"

#include <map>

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace Quenlow::Config {

// Loads packaged table texts and remembers which tables could not be read. Each note stores the
// asset generation at which it was made, so it counts only while that generation lasts.
// ReportUnreadableTable logs through NoteUnreadableTable, which keeps the error to one line per
// generation, and ReportReadTable drops the note once a table reads.
std::shared_ptr<const engine::TextAsset> LoadTableAsset(const std::string& path) {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(path);
  if (!asset || asset->text.empty()) {
    QuenlowSDK::DebugUtil::LogError("Load {0} error!", path);
    return nullptr;
  }
  return asset;
}

std::optional<std::string> LoadTableText(const std::string& path) {
  auto asset = LoadTableAsset(path);
  if (!asset) return std::nullopt;
  return asset->text;
}

uint64_t TableAssetsGeneration() { return engine::Resources::generation(); }

namespace {
// Shipped tables that did not read, each with the asset generation it was found at.
std::map<std::string, uint64_t>& Unreadable() {
  static std::map<std::string, uint64_t> tables;
  // Static initialisation registers the hook once, on the first call, so an application reset
  // empties the notes.
  static bool hooked = (engine::Application::AddResetHook([] { tables.clear(); }), true);
  (void)hooked;
  return tables;
}
}  // namespace

bool NoteUnreadableTable(const std::string& path) {
  auto [it, added] = Unreadable().try_emplace(path, TableAssetsGeneration());
  // A table noted at generation 3 gives false while 3 lasts; at generation 4 the note is renewed
  // and the answer is true again.
  if (!added && it->second == TableAssetsGeneration()) return false;
  it->second = TableAssetsGeneration();
  return true;
}

void ReportUnreadableTable(const std::string& path, const std::string& why) {
  if (NoteUnreadableTable(path))
    QuenlowSDK::DebugUtil::LogError("{0}: cannot be read ({1}); what needs it is closed", path, why);
}

void ReportReadTable(const std::string& path) { Unreadable().erase(path); }

bool IsTableUnreadable(const std::string& path) {
  auto it = Unreadable().find(path);
  return it != Unreadable().end() && it->second == TableAssetsGeneration();
}

}  // namespace Quenlow::Config
