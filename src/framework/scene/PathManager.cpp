// Asset paths: folder-based values read once, and the checked builders.
#include "framework/scene/PathManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"

namespace PathManager {

namespace {
// Builds asset paths in two ways: folder paths derived once from the engine's data and streaming
// folders, and resource paths joined from a prefix and a name on each call. The folder getters
// return references into one shared record. The builders join or fill first and check last, so the
// check sees the whole path and not just the name.
struct Folders {
  std::string assetBundleOut, dynAssetBundle, dynPathFile, streamingPlatform;
  Folders() {
    // The order matters, as each of the next two paths extends the one before: the last becomes
    // the data folder plus "/AssetBundleOutNew/android/DynRes/pathfile.json".
    assetBundleOut = engine::Application::dataPath() + "/AssetBundleOutNew/" + targetName;
    dynAssetBundle = assetBundleOut + "/" + dynSubPath;
    // The qualifier is needed: inside the struct the plain name means the member being assigned,
    // not the constant file name.
    dynPathFile = dynAssetBundle + "/" + PathManager::dynPathFile;
    streamingPlatform = engine::Application::streamingAssetsPath() + "/" + targetName;
  }
};
const Folders& folders() {
  // Built on the first call and kept until the program ends, so the engine's folders must be valid
  // by then; a later change to them is not seen. The returned references stay good for as long.
  static Folders f;
  return f;
}

// On refusal the caller gets an empty string, not an exception, and must be ready for it.
std::string Checked(std::string path) {
  if (engine::Resources::IsSafePath(path)) return path;
  QuenlowSDK::DebugUtil::LogError(std::string("PathManager: refused asset path ") + path);
  return "";
}
}  // namespace

const std::string& assetBundleOutPath() { return folders().assetBundleOut; }
const std::string& dynAssetBundlePath() { return folders().dynAssetBundle; }
const std::string& dynPathFilePath() { return folders().dynPathFile; }
const std::string& streamingPath_Platform() { return folders().streamingPlatform; }
const std::string& streamingAssetsPath_Platform() { return folders().streamingPlatform; }
const std::string& streamingAssetsPath_Platform_ForWWWLoad() { return folders().streamingPlatform; }

std::string Combine(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) {
    // An empty part adds no separator: "Audios", "" and "x" give "Audios/x".
    if (part.empty()) continue;
    if (part.front() == '/') {
      out = std::string(part);
      continue;
    }
    // Adds "/" only where it is lacking, so "Prefabs/UI/" with "Home" and "A" gives
    // "Prefabs/UI/Home/A".
    if (!out.empty() && out.back() != '/') out += '/';
    out += part;
  }
  return out;
}

std::string AudioPath(const std::string& prefix, const std::string& audioName) {
  return Checked(Combine({"Audios", prefix, audioName}));
}
std::string CommonPrefab(const std::string& prefabName) { return Checked(Combine({CommonPrefabPrefix, prefabName})); }
std::string HomePrefabs(const std::string& prefabName) {
  return Checked(Combine({uiPrefabPathUnderExport, "Home", prefabName}));
}
std::string EffectPrefabs(const std::string& prefabName) {
  return Checked(Combine({uiEffectPathUnderExport, prefabName}));
}
std::string StoryUIPrefab(const std::string& prefabName) {
  return Checked(Combine({uiPrefabPathUnderExport, "Story", prefabName}));
}
std::string TilePrefabs(const std::string& prefabName) {
  return Checked(Combine({uiPrefabPathUnderExport, "Tile", prefabName}));
}
// For example, "RoomRes/Configs/Room/Room{0}" with "12" becomes "RoomRes/Configs/Room/Room12".
std::string FillPattern(std::string_view pattern, const std::string& value) {
  return Checked(TextFormat::Format(pattern, value));
}

}  // namespace PathManager
