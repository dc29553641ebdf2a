// Version-file records: reading, writing and the look-ups by group and bundle.
#include "sdk/asset/VersionInfo.h"

#include "sdk/asset/AssetJson.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK::Asset {

// Reads a JSON version file into groups of bundle records, writes it back and answers look-ups by
// group and bundle name. Parse lets AssetJson fill the fields and then checks the names that later
// become paths. Look-ups within a named group go through GetVersionItemInfo, while FindBundle
// scans the groups in order. Add keeps an entry that exists, where Refresh overwrites it.
void MergeFileSet(FileSet& into, const FileSet& from) {
  for (const auto& [path, md5] : from) into.try_emplace(path, md5);
}

void VersionItemInfo::Add(const std::string& name, const AssetBundleInfo& info) {
  if (AssetBundles.count(name)) {
    DebugUtil::Log("AssetBundle重名:" + name);
    return;
  }
  AssetBundles[name] = info;
}

void VersionItemInfo::Refresh(const std::string& name, const AssetBundleInfo& info) { AssetBundles[name] = info; }

// Replaces the whole set, so names missing from `bundles` are dropped. `bundles` must not be this
// object's own map, because that is cleared before the copy.
void VersionItemInfo::Refresh(const tsl::ordered_map<std::string, AssetBundleInfo>& bundles) {
  AssetBundles.clear();
  for (const auto& [name, info] : bundles) AssetBundles[name] = info;
}

std::string ResPublicLibraryCommit::Base(bool forceBeta) const {
  // An address that is not set gives an empty text, and the results built on it then start with
  // "/".
  return (forceBeta || !FilePathTools::ReleaseBuild ? Res_Server_URL_Beta : Res_Server_URL_Release).value_or("");
}

std::string ResPublicLibraryCommit::GetResServerURL(bool forceBeta) const {
  return Base(forceBeta) + "/" + FilePathTools::targetName + "/" + Commit.value_or("") + "/v10000_0_1";
}

std::string ResPublicLibraryCommit::GetVersionFileUrl(bool forceBeta) const {
  return Base(forceBeta) + "/" + FilePathTools::targetName + "/" + Commit.value_or("") + "/Version.10000.txt";
}

std::optional<VersionInfo> VersionInfo::Parse(std::string_view text, const std::string& where) {
  // `why` doubles as the failure flag: the loops stop once it is set, and the file is returned
  // only while it is empty.
  std::string why;
  auto out = AssetJson::Parse<VersionInfo>(text, where, &why);
  if (out) {
    // Bundle names and outside paths become file paths and addresses: only safe relative ones are taken.
    for (const auto& [group, item] : out->ResGroups) {
      // FindBundle and Clone's users follow group pointers without a null test, so a null group is
      // refused here.
      if (!item) {
        why = where + ".ResGroups." + group + " is not an object";
        break;
      }
      for (const auto& [name, bundle] : item->AssetBundles) {
        // The key, the record's own name and its dependencies are each looked up as files and fetched by name.
        auto unsafe = [](const Text& text) { return text && !text->empty() && !AssetUtils::IsSafeRelativePath(*text); };
        // The key has to pass as it stands, while the record's own name and outside path may be
        // unset or empty.
        if (!AssetUtils::IsSafeRelativePath(name)) {
          why = where + ": the bundle name \"" + name.substr(0, 200) + "\" is not a safe relative path";
        } else if (unsafe(bundle.AssetBundleName)) {
          why = where + ".ResGroups." + group + ".AssetBundles." + name + ".AssetBundleName \"" +
                bundle.AssetBundleName->substr(0, 200) + "\" is not a safe relative path";
        } else if (unsafe(bundle.AssetBundlePathOutside)) {
          why = where + ": the outside path of \"" + name + "\" is not a safe relative path";
        } else if (bundle.DependenciesBundleNames) {
          for (const auto& dependency : *bundle.DependenciesBundleNames)
            if (!AssetUtils::IsSafeRelativePath(dependency)) {
              why = where + ": the dependency \"" + dependency.substr(0, 200) + "\" of \"" + name +
                    "\" is not a safe relative path";
              break;
            }
        }
        // The break in the dependency loop leaves that loop only, so `why` is tested again at both
        // outer levels to report the first fault and no later one.
        if (!why.empty()) break;
      }
      if (!why.empty()) break;
    }
    if (why.empty()) return out;
  }
  DebugUtil::LogError("version file refused: " + why);
  return std::nullopt;
}

std::string VersionInfo::ToJson() const { return AssetJson::Write(*this).dump(); }

void VersionInfo::Add(const std::string& groupName, std::shared_ptr<VersionItemInfo> group) {
  if (ResGroups.count(groupName)) {
    DebugUtil::Log("资源组重名:" + groupName);
    return;
  }
  ResGroups[groupName] = std::move(group);
}

void VersionInfo::Refresh(const std::string& groupName, std::shared_ptr<VersionItemInfo> group) {
  auto it = ResGroups.find(groupName);
  if (it == ResGroups.end()) {
    Add(groupName, std::move(group));
    return;
  }
  // Merges bundle by bundle: bundles that `group` lacks stay, and the stored group's Version and
  // UpdateWholeGroup do not change. `group` must not be null here.
  for (const auto& [name, info] : group->AssetBundles) it.value()->Refresh(name, info);
}

std::shared_ptr<VersionItemInfo> VersionInfo::GetVersionItemInfo(const std::string& groupName) const {
  auto it = ResGroups.find(groupName);
  return it == ResGroups.end() ? nullptr : it->second;
}

std::vector<std::string> VersionInfo::GetAssetBundlesByKey(const std::string& groupName) const {
  std::vector<std::string> out;
  if (auto g = GetVersionItemInfo(groupName))
    for (const auto& [name, info] : g->AssetBundles) out.push_back(name);
  return out;
}

std::string VersionInfo::GetAssetBundleByKeyAndName(const std::string& groupName, const std::string& bundleName) const {
  auto g = GetVersionItemInfo(groupName);
  if (!g || bundleName.empty()) return {};
  auto it = g->AssetBundles.find(bundleName);
  // Gives the record's own AssetBundleName, which can differ from the key it was found under and
  // is empty when unset.
  return it == g->AssetBundles.end() ? std::string() : it->second.AssetBundleName.value_or("");
}

namespace {

// The bundle's record of the group, or none after the error line of `what`.
const AssetBundleInfo* Lookup(const VersionInfo& file, const std::string& groupName, const std::string& bundleName,
                              const char* what) {
  // "error" in the log means an unknown group or an empty bundle name, "error2" a known group
  // without the bundle. The pointer refers into the group's map and holds only while `file` keeps
  // the group and the map is not changed.
  auto g = file.GetVersionItemInfo(groupName);
  if (!g || bundleName.empty()) {
    DebugUtil::LogError(std::string(what) + " error:" + groupName + "->" + bundleName);
    return nullptr;
  }
  auto it = g->AssetBundles.find(bundleName);
  if (it == g->AssetBundles.end()) {
    DebugUtil::LogError(std::string(what) + " error2:" + groupName + "->" + bundleName);
    return nullptr;
  }
  return &it->second;
}

}  // namespace

std::string VersionInfo::GetAssetBundleHash(const std::string& groupName, const std::string& bundleName) const {
  auto* b = Lookup(*this, groupName, bundleName, "GetAssetBundleHash");
  // An empty result stands for a failed look-up or a record without a hash; only the failed
  // look-up writes an error line.
  return b ? b->HashString.value_or("") : std::string();
}

std::string VersionInfo::GetAssetBundleMd5(const std::string& groupName, const std::string& bundleName) const {
  auto* b = Lookup(*this, groupName, bundleName, "GetAssetBundleMd5");
  return b ? b->Md5.value_or("") : std::string();
}

const AssetBundleInfo* VersionInfo::FindBundle(const std::string& bundleName) const {
  for (const auto& [group, item] : ResGroups) {
    auto it = item->AssetBundles.find(bundleName);
    if (it != item->AssetBundles.end()) return &it->second;
  }
  return nullptr;
}

bool VersionInfo::GetAssetBundleFromOutside(const std::string& bundleName) const {
  if (bundleName.empty()) return false;
  auto* b = FindBundle(bundleName);
  // An unknown bundle counts as not from outside, without an error line.
  return b && b->FromOutside;
}

std::string VersionInfo::GetAssetBundleNameOutside(const std::string& bundleName) const {
  auto* b = bundleName.empty() ? nullptr : FindBundle(bundleName);
  if (!b) {
    DebugUtil::LogError("can not find : {0} in GetAssetBundleNameOutside", bundleName);
    return {};
  }
  return b->AssetBundleNameOutside.value_or("");
}

VersionInfo VersionInfo::Clone() const {
  VersionInfo out;
  out.Version = Version;
  out.UniqueID = UniqueID;
  out.HostVersion = HostVersion;
  // The map is copied but its groups are not: adding a group to the clone leaves this object
  // alone, while refreshing a bundle inside a common group shows in both.
  for (const auto& [name, group] : ResGroups) out.Add(name, group);
  out.ResPublicLibraryCommits = ResPublicLibraryCommits;
  return out;
}

}  // namespace QuenlowSDK::Asset
