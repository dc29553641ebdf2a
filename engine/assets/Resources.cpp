// Resource paths onto files: safety check, case-insensitive index, typed loaders and the cache.
#include "engine/assets/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Turns resource paths into assets and remembers the results. Load checks the path, tries the
// cache and the noted failures, has Resolve pick a file, and passes that to the loader registered
// for the type, which usually reads it back through ReadFile. Mounted files come before those on
// disk, and both are looked up by lower-case path in one shared state. LoadAsync only queues a
// request; CompleteRequests runs the queue in the loop's Input phase. Changes to folders and
// mounts, and assets leaving the cache, raise the generation.
struct LoaderEntry {
  std::vector<std::string> extensions;
  Resources::Loader loader;
};
struct ResourceState {
  // Empty means Application::dataPath(); read it through Resources::root().
  std::string root;
  std::vector<std::string> overlays;  // in front of the root, first first
  bool indexed = false;
  std::unordered_map<std::string, std::string> index;  // lower-case relative path -> file
  std::unordered_map<std::type_index, LoaderEntry> loaders;
  // The type is part of the key, so one path loaded as two types gives two assets.
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> cache;
  // Keys whose loader is running now, nested loads included.
  std::set<std::pair<std::string, std::type_index>> loading;
  // Loads that failed: said once, not read and parsed again at every lookup, until the assets change.
  std::set<std::pair<std::string, std::type_index>> failed;
  // Goes up when a path may give another answer than before; a plain load leaves it alone.
  uint64_t generation = 0;
  // Mounted files: lower-case relative path -> the mounts that hold it, the latest last.
  struct Mounted {
    uint64_t id;
    // Position in the file list given to Mount, and the number its reader is called with.
    size_t entry;
  };
  struct MountInfo {
    std::string folder;  // lower case
    std::string label;
    // Full paths, folder included, in the order of the entry numbers; Unmount and DisplayName both
    // rely on that.
    std::vector<std::string> files;  // lower case
    Resources::MountReader read;
  };
  std::unordered_map<std::string, std::vector<Mounted>> mounted;
  std::map<uint64_t, MountInfo> mounts;
  // Not set back by Reset, so an id from before a reset cannot hit a newer mount.
  uint64_t nextMount = 1;
};
ResourceState& state() {
  static ResourceState s;
  return s;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned char matters: tolower is undefined for negative values, which bytes above 127 can
  // be as plain char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// A mounted file's name as the loaders get it: a byte no real path holds, the mount, the entry and its path
// (so that a loader that looks at the suffix sees it).
constexpr char kMountMark = '\x01';
std::string MountedFile(uint64_t id, size_t entry, const std::string& path) {
  return std::string(1, kMountMark) + std::to_string(id) + ":" + std::to_string(entry) + ":" + path;
}
// Reads the first two colons only, so the path may hold more. In the mark followed by
// "12:4:ui/a.json" the colons are at 3 and 5, which gives id 12 and entry 4.
bool ParseMountedFile(const std::string& file, uint64_t& id, size_t& entry) {
  if (file.empty() || file[0] != kMountMark) return false;
  size_t colon = file.find(':');
  // Keeps npos as it is; npos + 1 would wrap to 0 and search from the start again.
  size_t second = colon == std::string::npos ? colon : file.find(':', colon + 1);
  if (second == std::string::npos) return false;
  id = std::stoull(file.substr(1, colon - 1));
  entry = std::stoull(file.substr(colon + 1, second - colon - 1));
  return true;
}

// Drops what the cache and the failed loads hold under a lower-case folder.
void ForgetUnder(const std::string& folder) {
  auto& s = state();
  // The slash keeps folder "ui" from matching "uikit/a".
  const std::string prefix = folder + "/";
  auto under = [&prefix](const std::string& key) { return key.compare(0, prefix.size(), prefix) == 0; };
  std::erase_if(s.cache, [&under](const auto& entry) { return under(entry.first.first); });
  std::erase_if(s.failed, [&under](const auto& entry) { return under(entry.first); });
  ++s.generation;
}

// The overlays, then the root; empty folders left out.
std::vector<const std::string*> Folders() {
  // The pointers go into the live state, so they hold only until the overlays or the root change.
  std::vector<const std::string*> folders;
  for (const auto& folder : state().overlays) folders.push_back(&folder);
  if (!Resources::root().empty()) folders.push_back(&Resources::root());
  return folders;
}

void BuildIndex() {
  auto& s = state();
  s.index.clear();
  // Set even when no folder exists, or every lookup would walk the disk again.
  s.indexed = true;
  // The overlays first: a path one holds keeps its file.
  for (const std::string* folder : Folders()) {
    std::error_code ec;
    fs::path base(*folder);
    if (!fs::is_directory(base, ec)) continue;
    // An error ends the walk of this folder and keeps what was found so far. A failed
    // is_regular_file does not end it, because a successful increment clears ec before the
    // condition is tested.
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      // The iterator's paths all start with the base: no look-up of real paths (a system call per file).
      std::string rel = it->path().lexically_relative(base).generic_string();
      // Emplace keeps the first entry, which is what puts overlays in front; "UI/Icon.png" is
      // stored under "ui/icon.png".
      s.index.emplace(Lower(rel), it->path().string());
    }
  }
}

std::shared_ptr<Asset> LoadText(const std::string& file, const std::string&) {
  auto text = Resources::ReadFile(file);
  if (!text) return nullptr;
  auto asset = std::make_shared<TextAsset>();
  asset->text = std::move(*text);
  return asset;
}

struct PendingRequest {
  std::shared_ptr<ResourceRequest> request;
  std::type_index type;
  bool refused;
};
std::vector<PendingRequest>& pendingRequests() {
  static std::vector<PendingRequest> pending;
  return pending;
}

void CompleteRequests() {
  // Requests made while these complete wait for the next frame.
  std::vector<PendingRequest> due;
  due.swap(pendingRequests());
  for (auto& p : due) {
    try {
      // A refused path was already logged by LoadAsync, so it skips Load, which would log it
      // again, and completes without an asset.
      if (!p.refused) p.request->asset = Resources::Load(p.request->path, p.type);
      p.request->Complete();
    } catch (const std::exception& e) {
      p.request->Complete();  // a throwing listener must not leave the request pending
      Debug::LogException(e);
    }
  }
}

bool RegisterBuiltins() {
  // The order is the search order: "config" tries "config.json" first. The empty extension lets a
  // path that already ends in one, such as "data/a.csv", match as written.
  Resources::RegisterLoader<TextAsset>({".json", ".txt", ".bytes", ""}, LoadText);
  return true;
}
}  // namespace

void Resources::RegisterLoader(std::type_index type, std::vector<std::string> extensions, Loader loader) {
  // A second registration for a type replaces the first.
  state().loaders[type] = {std::move(extensions), std::move(loader)};
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  if (path.size() > 1 && path[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // The <= lets a trailing slash be caught: for "ui/" the last round starts at 3, the length, and
  // finds an empty segment.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // A zero byte would cut the name short once it is passed to the system as a C string.
  return path.find('\0') == std::string_view::npos;
}

std::optional<std::string> Resources::Resolve(std::string_view path, const std::vector<std::string>& extensions) {
  if (!IsSafePath(path)) return std::nullopt;
  auto& s = state();
  // Mounts are tried with all extensions before the disk is, so a mounted "a.txt" wins over
  // "a.json" in a folder. Of several mounts holding the path, the latest one answers.
  if (!s.mounted.empty())
    for (const auto& ext : extensions)
      if (auto m = s.mounted.find(Lower(std::string(path) + ext)); m != s.mounted.end() && !m->second.empty())
        return MountedFile(m->second.back().id, m->second.back().entry, m->first);
  if (!s.indexed) BuildIndex();
  for (const auto& ext : extensions) {
    std::string rel = std::string(path) + ext;
    auto it = s.index.find(Lower(rel));
    if (it != s.index.end()) return it->second;
    // Written since the index was built.
    for (const std::string* folder : Folders()) {
      std::error_code ec;
      fs::path direct = fs::path(*folder) / rel;
      // This probe uses the path's case as given, so on a case-sensitive file system a new file is
      // first found only by its exact spelling. Once added to the index it is found in any case.
      if (fs::is_regular_file(direct, ec)) {
        s.index.emplace(Lower(rel), direct.string());
        return direct.string();
      }
    }
  }
  return std::nullopt;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path, std::type_index type) {
  static bool builtins = RegisterBuiltins();
  (void)builtins;
  if (!IsSafePath(path)) {
    Debug::LogError("Resources.Load refused the path \"" + std::string(path) + "\"");
    return nullptr;
  }
  auto& s = state();
  // "UI/Icon" and "ui/icon" share one entry; the asset keeps the spelling of the call that loaded
  // it.
  auto key = std::make_pair(Lower(path), type);
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  if (s.failed.count(key)) return nullptr;
  auto loader = s.loaders.find(type);
  // Not noted as failed, so the path works once a loader for the type is registered.
  if (loader == s.loaders.end()) {
    Debug::LogError("Resources.Load: no loader for the asset type of \"" + std::string(path) + "\"");
    return nullptr;
  }
  ProfileScope scope("resource load");
  auto file = Resolve(path, loader->second.extensions);
  // A missing file is not noted as failed either, so one written later is picked up by the next
  // call.
  if (!file) return nullptr;
  // An asset that names itself (a prefab field holding its own prefab) would load forever.
  if (!s.loading.insert(key).second) {
    Debug::LogError("Resources.Load: \"" + std::string(path) + "\" refers back to itself while loading");
    return nullptr;
  }
  std::shared_ptr<Asset> asset;
  try {
    asset = loader->second.loader(*file, std::string(path));
  } catch (const std::exception& e) {
    // A read cut short because the app is stopping is no fault of the file.
    if (Application::StopRequested()) {
      // The key must go on this way out too, or the next load would be taken for a self-reference.
      // It is not marked failed, so it can be tried again.
      s.loading.erase(key);
      return nullptr;
    }
    Debug::LogError("Resources.Load failed for \"" + std::string(path) + "\": " + e.what());
  }
  s.loading.erase(key);
  if (!asset) {
    // Both a null result and a logged exception end here, and later calls return null without a
    // message until the note is cleared.
    s.failed.insert(key);
    return nullptr;
  }
  asset->path = std::string(path);
  // A name set by the loader stays; otherwise "ui/Icon" gives "Icon".
  if (asset->name.empty()) {
    size_t slash = path.rfind('/');
    asset->name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
  }
  s.cache[key] = asset;
  return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, std::type_index type) {
  auto request = std::make_shared<ResourceRequest>();
  request->path = std::string(path);
  bool refused = !IsSafePath(path);
  if (refused) Debug::LogError("Resources.LoadAsync refused the path \"" + std::string(path) + "\"");
  // Nothing is loaded yet, so the caller can still attach listeners to the request before it
  // completes.
  pendingRequests().push_back({request, type, refused});
  return request;
}

uint64_t Resources::Mount(const std::string& folder, const std::string& label, const std::vector<std::string>& files,
                          MountReader read) {
  auto& s = state();
  const uint64_t id = s.nextMount++;
  ResourceState::MountInfo info{Lower(folder), label, {}, std::move(read)};
  for (size_t i = 0; i < files.size(); ++i) {
    info.files.push_back(Lower(folder + "/" + files[i]));
    // Pushed last, which makes this mount the one Resolve picks for the path.
    s.mounted[info.files.back()].push_back({id, i});
  }
  // Drops assets cached under the folder, so the next load sees the mounted files. It has to come
  // before info is moved away on the next line.
  ForgetUnder(info.folder);
  s.mounts.emplace(id, std::move(info));
  return id;
}

void Resources::Unmount(uint64_t id) {
  auto& s = state();
  auto it = s.mounts.find(id);
  if (it == s.mounts.end()) return;
  for (const auto& file : it->second.files) {
    auto m = s.mounted.find(file);
    if (m == s.mounted.end()) continue;
    // Other mounts of the same path stay, and the latest of those left answers from now on.
    std::erase_if(m->second, [id](const ResourceState::Mounted& held) { return held.id == id; });
    if (m->second.empty()) s.mounted.erase(m);
  }
  // What was loaded from it stays cached (objects taken from a bundle outlive it); what failed is tried again.
  const std::string prefix = it->second.folder + "/";
  std::erase_if(s.failed, [&prefix](const auto& entry) { return entry.first.compare(0, prefix.size(), prefix) == 0; });
  ++s.generation;
  // Done last, since the file list and the folder are read from this entry above.
  s.mounts.erase(it);
}

// Null for a type without a loader. The pointer leads into the loader table, so registering the
// type again changes what it shows.
const std::vector<std::string>* Resources::Extensions(std::type_index type) {
  static bool builtins = RegisterBuiltins();
  (void)builtins;
  auto it = state().loaders.find(type);
  return it == state().loaders.end() ? nullptr : &it->second.extensions;
}

std::optional<std::string> Resources::ReadFile(const std::string& file) {
  uint64_t id = 0;
  size_t entry = 0;
  if (ParseMountedFile(file, id, entry)) {
    auto it = state().mounts.find(id);
    // A name made before its mount was removed can still arrive here; it gives nothing rather than
    // falling through to the disk.
    if (it == state().mounts.end() || !it->second.read) return std::nullopt;
    return it->second.read(entry);
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets the fail bit on `text`, as no characters were written, but str() still
  // returns an empty string, so it counts as read.
  text << in.rdbuf();
  return text.str();
}

std::string Resources::DisplayName(const std::string& file) {
  uint64_t id = 0;
  size_t entry = 0;
  if (ParseMountedFile(file, id, entry)) {
    auto it = state().mounts.find(id);
    if (it == state().mounts.end() || entry >= it->second.files.size()) return it == state().mounts.end() ? "?" : it->second.label;
    // With label "pack", folder "ui" and file "ui/icon.png", the cut at 2 + 1 gives
    // "pack:icon.png".
    return it->second.label + ":" + it->second.files[entry].substr(it->second.folder.size() + 1);
  }
  std::error_code ec;
  std::string relative = fs::relative(file, root(), ec).generic_string();
  // Falls back to the name as given when no relative path can be formed.
  return ec || relative.empty() ? file : relative;
}

std::vector<std::string> Resources::PathsUnder(std::string_view folder, std::string_view extension) {
  std::vector<std::string> paths;
  if (!IsSafePath(folder)) return paths;
  auto& s = state();
  if (!s.indexed) BuildIndex();
  const std::string prefix = Lower(folder) + "/", ext = Lower(extension);
  // For folder "ui" and extension ".png", "ui/icon.png" has 11 characters, more than 3 + 4, and
  // gives "ui/icon". The strict comparison leaves out a file with nothing between folder and
  // extension. Results are in lower case, as the index keys are.
  for (const auto& [rel, file] : s.index)
    if (rel.size() > prefix.size() + ext.size() && rel.compare(0, prefix.size(), prefix) == 0 &&
        rel.compare(rel.size() - ext.size(), ext.size(), ext) == 0)
      paths.push_back(rel.substr(0, rel.size() - ext.size()));
  // The index has no order of its own; sorting makes the result repeatable.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  return paths;
}

void Resources::SetRoot(std::string folder) {
  state().root = std::move(folder);
  Refresh();
}

void Resources::SetOverlay(std::string folder) {
  // An empty folder therefore just removes all overlays, since AddOverlay does not store it.
  state().overlays.clear();
  AddOverlay(std::move(folder));
}

void Resources::AddOverlay(std::string folder) {
  // Added at the end, so earlier overlays keep their precedence over this one.
  if (!folder.empty()) state().overlays.push_back(std::move(folder));
  Refresh();
}

const std::string& Resources::overlay() {
  // The function returns a reference, so the empty answer needs an object that outlives the call.
  static const std::string none;
  return state().overlays.empty() ? none : state().overlays.front();
}
const std::vector<std::string>& Resources::overlays() { return state().overlays; }

const std::string& Resources::root() {
  auto& s = state();
  return s.root.empty() ? Application::dataPath() : s.root;
}

// Leaves the cache alone: assets already loaded stay as they are, even if their file now comes
// from another folder. The index is rebuilt at the next lookup.
void Resources::Refresh() {
  ++state().generation;
  state().indexed = false;
  state().index.clear();
  state().failed.clear();
}

void Resources::UnloadUnusedAssets() {
  auto& cache = state().cache;
  for (auto it = cache.begin(); it != cache.end();) {
    // A count of 1 means only the cache holds the asset. Dropping it can release others it
    // referred to; those later in key order go in this same pass, earlier ones need another call.
    if (it->second.use_count() == 1) {
      it = cache.erase(it);
      ++state().generation;
    } else {
      ++it;
    }
  }
}

bool Resources::Unload(std::string_view path) {
  auto& cache = state().cache;
  std::string key = Lower(path);
  bool dropped = false;
  // Clears the noted failure, so a corrected file can be loaded again; this alone does not make
  // the result true.
  std::erase_if(state().failed, [&key](const auto& entry) { return entry.first == key; });
  // Goes through the whole cache, as the path may be held under several types.
  for (auto it = cache.begin(); it != cache.end();) {
    if (it->first.first == key) {
      it = cache.erase(it);
      dropped = true;
      ++state().generation;
    } else {
      ++it;
    }
  }
  return dropped;
}

void Resources::ClearCache() {
  state().cache.clear();
  state().failed.clear();
  ++state().generation;
}

uint64_t Resources::generation() { return state().generation; }

void Resources::Reset() {
  // Loaders are kept, because those registered by static initialisers run once and would not come
  // back.
  auto& s = state();
  s.cache.clear();
  pendingRequests().clear();
  s.root.clear();
  s.overlays.clear();
  s.mounted.clear();
  s.mounts.clear();
  Refresh();
}

namespace {
// Hooked during static initialisation, so queued requests are served without any setup call.
const bool hooked = [] {
  Application::AddResetHook([] { Resources::Reset(); });
  Application::AddLoopHook(LoopPhase::Input, CompleteRequests);
  return true;
}();
}  // namespace

}  // namespace engine
