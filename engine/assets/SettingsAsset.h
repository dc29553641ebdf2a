// Settings assets: a JSON document kept whole, loaded from "<path>.asset.json" or "<path>.json".
#pragma once
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"

namespace engine {

class SettingsAsset : public Asset {
 public:
  nlohmann::json data;

  // Null, with an error line naming `file`, for text that is not JSON (or nests too deeply, or holds a
  // number out of range).
  static std::shared_ptr<SettingsAsset> Parse(std::string_view text, const std::string& file);
  ENGINE_ASSET_CLONE(SettingsAsset)
};

}  // namespace engine
