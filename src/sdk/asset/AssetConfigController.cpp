// The asset configuration asset, its group queries and the build-time expansion of the prototype's patterns.
#include "sdk/asset/AssetConfigController.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Application.h"
#include "sdk/asset/AssetJson.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::shared_ptr<AssetConfigController>& Loaded() {
  static std::shared_ptr<AssetConfigController> loaded = [] {
    // The initializer runs once, so the hook is registered once. Its inner call to Loaded happens
    // at reset time, after the static is built; calling it during the initialization would
    // re-enter it.
    engine::Application::AddResetHook([] { Loaded().reset(); });
    return std::shared_ptr<AssetConfigController>();
  }();
  return loaded;
}

template <typename T>
std::optional<T> ParseAsset(std::string_view text, const std::string& where) {
  std::string why;
  auto out = AssetJson::Parse<T>(text, where, &why);
  if (!out) DebugUtil::LogError("asset configuration refused: " + why);
  return out;
}

}  // namespace

// The flag selects by inequality: with inside true, entries whose FromOutside is false are
// returned, and with inside false the others. Paths keep their original case here, unlike in
// GetInInitialPacketPaths.
std::vector<std::string> BundleGroup::GetBundlePaths(bool inside) const {
  std::vector<std::string> out;
  for (const auto& p : Paths)
    if (p.FromOutside != inside) out.push_back(p.Path);
  return out;
}

std::vector<std::string> BundleGroup::GetInInitialPacketPaths(bool inside) const {
  std::vector<std::string> out;
  for (const auto& p : Paths)
    if (p.InInitialPacket && p.FromOutside != inside) out.push_back(Lower(p.Path));
  return out;
}

std::vector<BundleState> BundleGroup::GetOutsideBundles() const {
  std::vector<BundleState> out;
  for (const auto& p : Paths)
    if (p.FromOutside) out.push_back(p);
  return out;
}

std::vector<BundleState> BundleGroup::GetInInitialPacketOutsideBundles() const {
  std::vector<BundleState> out;
  for (const auto& p : Paths)
    if (p.FromOutside && p.InInitialPacket) out.push_back(p);
  return out;
}

bool BundleGroup::IsInInitialPacket(const std::string& bundleName) const {
  // Cuts the three characters of ".ab", so "ui/home.ab" becomes "ui/home" and matches the path
  // "UI/Home". Only the stored path is lowered, so the caller must pass a lower-case name. An
  // unknown name gives false.
  std::string stem = bundleName.size() >= 3 ? bundleName.substr(0, bundleName.size() - 3) : std::string();
  for (const auto& p : Paths)
    if (Lower(p.Path) == stem) return p.InInitialPacket;
  return false;
}

// Looks up by PathOutside, not Path, and returns a copy of the first match; bundleName must be
// lower-case and include the extension.
std::optional<BundleState> BundleGroup::GetBundleByPathOutside(const std::string& bundleName) const {
  for (const auto& p : Paths)
    if (Lower(p.PathOutside) + ".ab" == bundleName) return p;
  return std::nullopt;
}

// Only a successful parse is cached, so a missing or refused asset gives null and is tried again
// on the next call. The cache owns the object: the returned pointer is invalid after Drop or an
// application reset.
AssetConfigController* AssetConfigController::Instance() {
  auto& loaded = Loaded();
  if (!loaded) {
    auto asset = engine::Resources::Load<engine::SettingsAsset>(AssetConfigPath);
    if (!asset) {
      DebugUtil::LogError("{0}: missing", AssetConfigPath);
      return nullptr;
    }
    auto parsed = Parse(asset->data.dump(), AssetConfigPath);
    if (!parsed) return nullptr;
    loaded = std::make_shared<AssetConfigController>(std::move(*parsed));
  }
  return loaded.get();
}

void AssetConfigController::Drop() { Loaded().reset(); }

std::optional<AssetConfigController> AssetConfigController::Parse(std::string_view text, const std::string& where) {
  auto out = ParseAsset<AssetConfigController>(text, where);
  // Accepts 1 to 19 digits: "105" passes, while an empty text, "1.05", "-3" or 20 digits refuse
  // the whole configuration.
  if (out && (out->VersionCode.empty() || out->VersionCode.find_first_not_of("0123456789") != std::string::npos ||
              out->VersionCode.size() > 19)) {
    DebugUtil::LogError("asset configuration refused: " + where + ".VersionCode is not decimal digits");
    return std::nullopt;
  }
  return out;
}

std::string AssetConfigController::ToJson() const { return AssetJson::Write(*this).dump(2) + "\n"; }

// Counts across all groups, so a path shared by two groups also fails: "A", "B", "A" gives 3
// entries against 2 distinct ones. The comparison is case-sensitive, so "UI" and "ui" count as
// different.
bool AssetConfigController::IsPathsNoRepetition() const {
  size_t count = 0;
  std::set<std::string> distinct;
  for (const auto& g : Groups)
    for (const auto& p : g.Paths) {
      ++count;
      distinct.insert(p.Path);
    }
  return count == distinct.size();
}

std::optional<AssetConfigPrototype> AssetConfigPrototype::Parse(std::string_view text, const std::string& where) {
  return ParseAsset<AssetConfigPrototype>(text, where);
}

namespace {

// A folder holding at least one file whose name does not begin with ".".
bool HoldsFiles(const std::string& folder) {
  // The error code keeps a missing or unreadable folder from throwing; it simply counts as holding
  // no files. Subfolders are not searched.
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().filename().string().rfind('.', 0) != 0) return true;
  return false;
}

// Case-insensitive first, then ordinal: the order a culture-aware comparison gives folder names.
bool CultureLess(const std::string& a, const std::string& b) {
  std::string la = Lower(a), lb = Lower(b);
  return la != lb ? la < lb : a < b;
}

}  // namespace

// Pairs prototype and controller groups by index and replaces each paired controller group whole;
// groups beyond the shorter list stay as they are. Patterns are regular expressions matched
// against folders on disk, and byPath leaves one record per folder.
void AssetConfigPrototype::Modify(AssetConfigController& controller, bool includeOutside,
                                  const std::string& projectRoot) const {
  const std::string exportFolder = "Assets/Export/";
  const std::string root = FilePathTools::NormalizeDirectory(projectRoot);
  // A listed folder as the editor names it, "Assets/Export/...".
  auto relativeToProject = [&](const std::string& full) {
    std::string normal = FilePathTools::NormalizePath(full);
    return normal.rfind(root, 0) == 0 ? normal.substr(root.size()) : normal;
  };
  for (size_t i = 0; i < Groups.size() && i < controller.Groups.size(); ++i) {
    const BundleGroup& proto = Groups[i];
    BundleGroup group;
    group.GroupName = proto.GroupName;
    group.Version = proto.Version;
    group.GroupIndex = proto.GroupIndex;
    group.UpdateWholeAB = proto.UpdateWholeAB;
    std::map<std::string, BundleState> byPath;
    // With outside patterns skipped below, the outside records already in the controller are
    // carried over, since nothing would rebuild them.
    if (!includeOutside)
      for (const auto& p : controller.Groups[i].Paths)
        if (p.FromOutside) byPath[p.Path] = p;
    std::vector<BundleState> patterns = proto.Paths;
    // Patterns of the initial packet go last, because a later match overwrites an earlier one in
    // byPath. A folder matched by both kinds thus ends up in the initial packet. The stable sort
    // keeps the prototype's order within each kind.
    std::stable_sort(patterns.begin(), patterns.end(),
                     [](const BundleState& a, const BundleState& b) { return !a.InInitialPacket && b.InInitialPacket; });
    for (const auto& pattern : patterns) {
      if (pattern.FromOutside && !includeOutside) continue;
      // An escaped slash marks a pattern spanning several folder levels. "Levels/World\d+\/Maps"
      // is searched through the whole tree below "Levels" and matched against the full relative
      // path. Without one, "UI/Home.*" only tests the direct children of "UI" against "^Home.*$".
      const size_t escaped = pattern.Path.find("\\/");
      std::string searchFolder;
      std::vector<std::string> candidates;
      try {
        if (escaped != std::string::npos && escaped > 0) {
          searchFolder = FilePathTools::GetDirectoryName(pattern.Path.substr(0, escaped));
          std::string base = root + exportFolder + searchFolder;
          std::vector<std::string> all = FilePathTools::GetDirectories(base, ".*", SearchOption::AllDirectories);
          std::vector<std::string> relative;
          for (const auto& d : all) relative.push_back(relativeToProject(d));
          candidates = FilePathTools::SelectEntriesEx(relative, "^" + exportFolder + pattern.Path + "$");
        } else {
          searchFolder = FilePathTools::GetDirectoryName(pattern.Path);
          std::string base = root + exportFolder + searchFolder;
          for (const auto& d : FilePathTools::GetDirectories(base, "^" + FilePathTools::GetFileName(pattern.Path) + "$",
                                                             SearchOption::TopDirectoryOnly))
            candidates.push_back(relativeToProject(d));
        }
      } catch (const std::exception& e) {
        DebugUtil::LogWarning("Get directories failed from : " + exportFolder + searchFolder + "\n" + e.what());
        // A failed listing or a bad expression costs only this pattern; the remaining ones are
        // still expanded.
        candidates.clear();
      }
      for (const auto& folder : candidates) {
        std::string relative = FilePathTools::ReplaceFirst(folder, exportFolder, "");
        // Only an exact match is left out; a subfolder of an activity path can still become a
        // record.
        if (std::find(controller.ActivityResPaths.begin(), controller.ActivityResPaths.end(), relative) !=
            controller.ActivityResPaths.end())
          continue;
        if (!HoldsFiles(root + folder)) continue;
        BundleState record;
        record.Path = relative;
        record.InInitialPacket = pattern.InInitialPacket;
        record.FromOutside = pattern.FromOutside;
        record.NameOutside = pattern.NameOutside;
        record.GroupOutside = pattern.GroupOutside;
        // The part below the search folder fills "{0}": for "Assets/Export/Levels/World1" searched
        // from "Levels" it is "World1", so "Pack/{0}" becomes "pack/world1" after lowering.
        // GetBundleByPathOutside relies on comparing in lower case.
        std::string below = searchFolder.empty() ? relative : FilePathTools::ReplaceFirst(folder, exportFolder + searchFolder + "/", "");
        std::string outside = pattern.PathOutside;
        for (size_t at; (at = outside.find("{0}")) != std::string::npos;) outside.replace(at, 3, below);
        record.PathOutside = Lower(outside);
        byPath[relative] = record;
      }
    }
    // The map yields ordinal order, with upper case before lower; the sort after it puts names
    // differing only in case next to each other.
    for (auto& [path, record] : byPath) group.Paths.push_back(record);
    std::stable_sort(group.Paths.begin(), group.Paths.end(),
                     [](const BundleState& a, const BundleState& b) { return CultureLess(a.Path, b.Path); });
    // Assigned last because the carried-over outside records are read from the old group above.
    controller.Groups[i] = std::move(group);
  }
}

}  // namespace QuenlowSDK::Asset
