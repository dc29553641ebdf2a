// Settings assets: parsing and their loader.
#include "engine/assets/SettingsAsset.h"

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

// Turns JSON text into a settings asset and registers the loader that feeds it. A file's text goes
// from Resources::ReadFile to Parse, which either moves the parsed document into a new asset or
// logs the reason and returns null.
std::shared_ptr<SettingsAsset> SettingsAsset::Parse(std::string_view text, const std::string& file) {
  auto asset = std::make_shared<SettingsAsset>();
  std::string why;
  auto data = TryParseJsonText(text, why);
  if (!data) {
    Debug::LogError("Settings asset '" + file + "' is not valid JSON: " + why);
    return nullptr;
  }
  asset->data = std::move(*data);
  return asset;
}

namespace {
const bool loaderRegistered = [] {
  Resources::RegisterLoader<SettingsAsset>(
      {".asset.json", ".json"}, [](const std::string& file, const std::string&) -> std::shared_ptr<Asset> {
        auto text = Resources::ReadFile(file);
        // Text that could not be read gives null here without reaching Parse, so Parse's error
        // line concerns JSON faults alone.
        return text ? SettingsAsset::Parse(*text, Resources::DisplayName(file)) : nullptr;
      });
  return true;
}();
}  // namespace

}  // namespace engine
