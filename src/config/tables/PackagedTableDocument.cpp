// Checking and keeping a design table as one document.
#include "config/tables/PackagedTableDocument.h"

#include <stdexcept>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "sdk/asset/ResourcesManager.h"

namespace Quenlow::Config {

// Checks a design table's shape and keeps it as one JSON document. InitConfigs passes the asset's
// text to InitConfigsFromText, which lets a derived class bind rows through OnDocument before it
// replaces the stored document.
void PackagedTableDocument::InitConfigs() {
  auto asset = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::TextAsset>(assetPath_);
  if (!asset || asset->text.empty()) {
    engine::Debug::LogError("Load " + name_ + " error!");
    return;
  }
  InitConfigsFromText(asset->text);
}

void PackagedTableDocument::InitConfigsFromText(const std::string& text) {
  auto root = engine::ParseJsonText(text);
  if (!root.is_object()) throw std::invalid_argument(name_ + " must be a JSON object");
  auto mustBeList = [&](const std::string& key, const nlohmann::json& value) {
    if (!value.is_array()) throw std::invalid_argument(name_ + ": \"" + key + "\" must be a list of rows");
  };
  // With no names given, {"a": [], "b": 1} fails on "b"; if only "a" is named, it passes, as other
  // members are not looked at.
  if (lists_.empty()) {
    for (auto it = root.begin(); it != root.end(); ++it) mustBeList(it.key(), it.value());
  } else {
    for (const auto& key : lists_) {
      auto it = root.find(key);
      if (it == root.end()) throw std::invalid_argument(name_ + ": the list \"" + key + "\" is missing");
      mustBeList(key, *it);
    }
  }
  // Must precede the move, after which root no longer holds the data.
  OnDocument(root);
  document_ = std::move(root);
  loaded_ = true;
}

}  // namespace Quenlow::Config
