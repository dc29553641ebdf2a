// Bundle files: opened from memory plain and under the global key, then every entry listed and loaded as text,
// a prefab and a sprite atlas, and the bundle unloaded.
#include "FuzzSupport.h"

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/SpriteAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  // Bit 0 of the flag word picks the cipher: the same key reads both kinds of input.
  engine::AssetBundle::SetDecryptionKey("fuzz key");
  auto bundle = engine::AssetBundle::LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size), "fuzz.ab");
  if (!bundle) return 0;
  for (const auto& name : bundle->GetAllAssetNames()) {
    bundle->LoadAsset<engine::TextAsset>(name);
    bundle->LoadAsset<engine::Prefab>(name);
    bundle->LoadAsset<engine::SpriteAtlas>(name);
  }
  bundle->LoadAllAssets<engine::TextAsset>();
  bundle->Unload(false);
  engine::Resources::ClearCache();
  return 0;
}
