// The asset check's steps, each a routine awaited in turn; a failed item is a red line and the run goes on.
#include "debug/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <tsl/ordered_map.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/net/WebRequest.h"
#include "engine/routines/Wait.h"
#include "engine/ui/RectTransform.h"
#include "sdk/asset/AssetConfigController.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/DownloadManager.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/asset/VersionManager.h"
#include "sdk/core/EventManager.h"
#include "sdk/core/SDKEvents.h"

namespace fs = std::filesystem;

namespace QuenlowSDK::Asset {

namespace {

// Runs a full check of the game's asset bundles and writes a running log to the screen. CheckStart
// opens the check scene; Start launches Check, which awaits the steps one after another.
// InitVersion has to come first: it sets the local version, whose MD5s CheckInitPackage compares,
// and the remote version, whose bundles are then downloaded and opened. Both packages go through
// CheckAsset. Problems are recorded by Fail without stopping the run, and Result turns that one
// flag into the final verdict.
std::string Percent(const char* format, double value) { return fmt::format(fmt::runtime(format), value); }

// The unsigned char parameter matters: tolower is undefined for negative values, which bytes above
// 127 can be in a plain char.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

void AssetCheck::CheckStart() {
  EventManager::Instance()->Trigger<SDKEvents::AssetCheckClearEvent>()->Trigger();
  if (ResourcesManager::HasInstance()) ResourcesManager::Instance()->Clear();
  // The check scene comes in a bundle built into the game, read from memory; it is closed once the scene
  // is built (the scene keeps what it made).
  auto packed = engine::Resources::Load<engine::TextAsset>(SceneBundleAsset);
  // A missing asset and an unreadable bundle both end as null here, and the function returns
  // before the scene is changed.
  std::shared_ptr<engine::AssetBundle> bundle =
      packed ? engine::AssetBundle::LoadFromMemory(packed->bytes(), SceneBundleAsset) : nullptr;
  if (!bundle) {
    engine::Debug::LogError(std::string("AssetCheck: the check scene's bundle ") + SceneBundleAsset + " cannot be read");
    return;
  }
  engine::SceneManager::LoadScene(SceneName);
  bundle->Unload(false);
}

void AssetCheck::Start() { StartCoroutine(Check()); }

// Offsets are bytes into logValue, and the recorded line is the last one, so erasing it leaves the
// earlier text alone. With "a\n" logged, a progress line "b\n" is recorded at index 2 with length
// 2; the next progress line "c\n" erases those two bytes and the log reads "a\nc\n". An ordinary
// line in between makes the next progress line start afresh.
void AssetCheck::Log(const std::string& value, bool refreshEndLine) {
  std::string line = value + "\n";
  // A progress line replaces the progress line before it.
  if (refreshEndLine && lastRefreshEndLine && lastIndex >= 0 && lastLength > 0)
    logValue.erase(static_cast<size_t>(lastIndex), static_cast<size_t>(lastLength));
  // Taken after the erase, so it is where the new line begins.
  lastIndex = static_cast<int32_t>(logValue.size());
  lastLength = static_cast<int32_t>(line.size());
  lastRefreshEndLine = refreshEndLine;
  logValue += line;
  // Without a text element the log is still collected in logValue.
  if (text) {
    text->SetText(logValue);
    // The content grows with the log, so the scroll view can reach its end.
    if (auto* parent = text->transform()->parent())
      if (auto* content = dynamic_cast<engine::RectTransform*>(parent)) {
        auto size = content->sizeDelta();
        size.y = text->preferredHeight();
        content->SetSizeDelta(size);
      }
  }
  StartCoroutine(ScrollToBottom());
}

engine::Routine AssetCheck::ScrollToBottom() {
  // Waits until the frame's end, so the scroll position is set after Log has resized the content.
  co_await engine::WaitForEndOfFrame{};
  if (scrollControl) scrollControl->SetVerticalNormalizedPosition(0);
}

// Nothing here sets the flag back to false, so a single failed item is enough for a failed
// verdict. Warning logs in another colour and leaves the flag alone.
void AssetCheck::Fail(const std::string& value) {
  Log(fmt::format("<color=#880000FF>{0}</color>", value));
  fail = true;
}

void AssetCheck::Warning(const std::string& value) { Log(fmt::format("<color=#CCCC00FF>{0}</color>", value)); }

void AssetCheck::Result() {
  Log(fail ? "<color=#880000FF>fail!!!</color>" : "<color=#00FF00FF>success!!!</color>");
}

engine::Routine AssetCheck::Check() {
  co_await InitVersion();
  co_await CheckInitPackage();
  co_await DownLoadAllAsset();
  co_await CheckAllAsset();
  Result();
  // Set after the verdict is logged, so whoever sees it set also finds the complete log.
  finished_ = true;
}

engine::Routine AssetCheck::InitVersion() {
  localVersion = VersionManager::ReadBuiltIn();
  const std::string url = fmt::format("{0}/{1}", FilePathTools::AssetBundleDownloadPath(),
                                      VersionManager::RemoteVersionFileName());
  auto request = engine::http::WebRequest::Get(url);
  request->SetConnectTimeout(5);
  request->SetTimeout(10);
  // The limit is 16777216, a bound on how much of an answer is accepted.
  request->SetMaxBodySize(16 * 1024 * 1024);
  request->Send({}, this);
  co_await request;
  const int32_t status = request->response().statusCode;
  // A failure ends the step too: the check goes on with an empty remote set.
  if (request->state() != engine::http::RequestState::Finished) {
    Fail(fmt::format("Response null. Server unreachable? Try again later. {0}", url));
  } else if (status < 200 || status > 299) {
    // Any status from 200 to 299 goes on to parsing, so an empty answer with such a status is
    // reported as a file that does not read.
    Fail(fmt::format("Unexpected response from server: {0}, StatusCode = {1}", url, status));
  } else if (auto file = VersionInfo::Parse(request->response().body, url)) {
    // This check and the version manager share the same object, so both work from one file list.
    remoteVersion = std::make_shared<VersionInfo>(std::move(*file));
    // The download queue finds each bundle's address in the version manager's remote file.
    VersionManager::SetRemoteVersion(remoteVersion);
  } else {
    Fail(fmt::format("the remote version file does not read: {0}", url));
  }
  co_await engine::NextFrame{};
  Log("init version done");
}

// Copies the bundles shipped with the game into the persistent folder, compares each copy's MD5
// with the built-in version record, and then opens them all with CheckAsset. The folder is emptied
// first, so bundles left there earlier are lost.
engine::Routine AssetCheck::CheckInitPackage() {
  const std::string folder = FilePathTools::persistentDataPath_Platform();
  std::error_code ec;
  // The overload with an error code does not throw, so a folder that is not there yet is simply
  // skipped.
  if (fs::is_directory(folder, ec)) {
    try {
      AssetUtils::Empty(folder);
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }
  Log("clean initpackage done");
  // Parallel lists: md5s[i] belongs to bundles[i], so both must grow together.
  std::vector<std::string> bundles, md5s;
  if (auto* config = AssetConfigController::Instance())
    for (const auto& group : config->Groups)
      for (bool inside : {true, false})
        for (const auto& path : group.GetInInitialPacketPaths(inside)) {
          // A configured path "UI/Home" becomes "ui/home.ab".
          const std::string bundle = Lower(path) + ".ab";
          bundles.push_back(bundle);
          // Without a local version the expected MD5 is empty, so a copy whose MD5 can be computed
          // is reported as a mismatch.
          md5s.push_back(localVersion ? localVersion->GetAssetBundleMd5(group.GroupName, bundle) : std::string());
        }
  Log(Percent("copy progress：{:.1f}%", 0));
  const std::string source = FilePathTools::streamingAssetsPath_Platform_ForWWWLoad();
  for (size_t i = 0; i < bundles.size(); ++i) {
    const std::string from = fmt::format("{0}/{1}", source, bundles[i]);
    try {
      std::ifstream in(from, std::ios::binary);
      std::string bytes;
      // The iterators read from the stream's buffer and do not set its state at the end of the
      // file, so the test of the stream below tells whether it opened.
      if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
      // Tested before anything is written: a refused path or an unopened source creates no file or
      // folder.
      if (!AssetUtils::IsSafeRelativePath(bundles[i]) || !in || in.bad()) {
        Fail(fmt::format("can not copy file : {0}", from));
      } else {
        const std::string to = fmt::format("{0}/{1}", folder, bundles[i]);
        // Bundle names can contain folders, and opening an output file does not create them.
        fs::create_directories(fs::path(to).parent_path());
        fs::remove(to);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. The MD5 on the next line needs that, or it could read an incomplete file.
        std::ofstream(to, std::ios::binary | std::ios::trunc) << bytes;
        if (AssetUtils::BuildFileMd5(to).value_or("") != md5s[i]) Fail(fmt::format("{0} md5 not equal version record", from));
        // Counts the item just finished: with eight bundles, i = 2 gives 3 * 100.0 / 8 = 37.5%.
        Log(Percent("copy progress：{:.1f}%", (i + 1) * 100.0 / bundles.size()), true);
      }
    } catch (const std::exception& e) {
      Fail(e.what());
    }
    // Outside the try block because co_await is not allowed in a catch handler; failed items give
    // up a frame too.
    co_await engine::NextFrame{};
  }
  Log(Percent("copy progress：{:.1f}%", 100), true);
  Log("copy initpackage done");
  co_await CheckAsset(bundles);
  Log("check initpackage done");
  co_await engine::NextFrame{};
}

engine::Routine AssetCheck::DownLoadAllAsset() {
  // Keyed by bundle name, so a name found in two groups is downloaded once, with the MD5 of the
  // group visited last.
  tsl::ordered_map<std::string, std::string> files;
  if (remoteVersion)
    for (const auto& [groupName, group] : remoteVersion->ResGroups)
      for (const auto& [name, info] : group->AssetBundles) files[name] = info.Md5.value_or("");
  struct Progress {
    size_t remaining = 0;
  };
  // Shared with the callbacks, so one that fires after this routine has gone still has a valid
  // counter.
  auto progress = std::make_shared<Progress>();
  // Set to the full count before the first request, so a callback that ran at once would still be
  // counted.
  progress->remaining = files.size();
  engine::Ref<AssetCheck> self(this);
  // A failed download counts as done too, so the step always ends.
  for (const auto& [name, md5] : files)
    DownloadManager::Instance()->DownloadInSeconds(name, md5, [self, progress](const DownloadInfo& info) {
      if (info.result != DownloadResult::Success && self) self->Fail(fmt::format("can not download : {0}", info.url));
      if (progress->remaining > 0) --progress->remaining;
    });
  Log(Percent("download progress：{:.1f}%", 0));
  const double size = static_cast<double>(files.size());
  for (;;) {
    co_await engine::NextFrame{};
    // Tested before the division below, so an empty file list leaves the loop without dividing by
    // zero.
    if (progress->remaining < 1) break;
    // With four files and one remaining this shows 75.0%. The number counts files, not bytes.
    Log(Percent("download progress：{:.1f}%", (size - progress->remaining) / size * 100), true);
  }
  Log(Percent("download progress：{:.1f}%", 100), true);
  Log("download all asset done");
}

engine::Routine AssetCheck::CheckAllAsset() {
  std::vector<std::string> names;
  // Without a remote version the list stays empty and the step ends quickly; InitVersion has
  // already recorded that failure.
  if (remoteVersion)
    for (const auto& [groupName, group] : remoteVersion->ResGroups)
      for (const auto& [name, info] : group->AssetBundles) names.push_back(name);
  co_await CheckAsset(std::move(names));
  Log("check all asset done");
  co_await engine::NextFrame{};
}

namespace {

// The asset type an entry decodes as, by its suffix (the longest, most specific ones first). Raw sound files
// are read through their clip entry, so they are not objects of their own.
struct EntryKind {
  const char* suffix;
  std::type_index type;
};
const std::vector<EntryKind>& EntryKinds() {
  // The first match wins, so ".prefab.json" and ".atlas.json" must stay ahead of ".json", or
  // prefabs and atlases would be loaded as plain text.
  static const std::vector<EntryKind> kinds = {
      {".prefab.json", typeid(engine::Prefab)},     {".atlas.json", typeid(engine::SpriteAtlas)},
      {".png", typeid(engine::Texture2D)},          {".jpg", typeid(engine::Texture2D)},
      {".jpeg", typeid(engine::Texture2D)},         {".json", typeid(engine::TextAsset)},
      {".txt", typeid(engine::TextAsset)},          {".bytes", typeid(engine::TextAsset)},
  };
  return kinds;
}
bool EndsWith(const std::string& text, std::string_view suffix) {
  // The strict comparison refuses a name that is nothing but the suffix, so the asset name cut
  // from a match is never empty.
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// Works in three passes: open all bundles, load the objects in each, then unload. The bundles
// therefore stay open together during the object pass. The names are taken by value because the
// routine is suspended between frames and needs a list of its own. An empty list skips every loop,
// so n = 0 is never a divisor.
engine::Routine AssetCheck::CheckAsset(std::vector<std::string> bundleNames) {
  const double n = static_cast<double>(bundleNames.size());
  std::vector<std::shared_ptr<engine::AssetBundle>> bundles;
  Log(Percent("load bundle progress：{:.1f}%", 0));
  for (size_t i = 0; i < bundleNames.size(); ++i) {
    auto bundle = engine::AssetBundle::LoadFromFile(FilePathTools::GetBundleLoadPath(bundleNames[i]));
    if (!bundle) Fail(fmt::format("can not load bundle file : {0}", bundleNames[i]));
    // A bundle that failed to load is stored as null, which keeps bundles[i] in line with
    // bundleNames[i] for the messages below.
    bundles.push_back(std::move(bundle));
    Log(Percent("load bundle progress：{:.1f}%", (i + 1) * 100.0 / n), true);
    co_await engine::NextFrame{};
  }
  Log(Percent("load bundle progress：{:.1f}%", 100), true);

  Log(Percent("Object progress：{:.1f}% ", 0));
  for (size_t i = 0; i < bundles.size(); ++i) {
    if (const auto& bundle = bundles[i]) {
      for (const auto& entry : bundle->entries()) {
        // The lower-cased copy is used for matching only; the asset is loaded under the name's own
        // letter case.
        std::string lower = entry.name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto kind = std::find_if(EntryKinds().begin(), EntryKinds().end(),
                                       [&](const EntryKind& k) { return EndsWith(lower, k.suffix); });
        if (kind == EntryKinds().end()) continue;
        // Length of the name without its suffix: "ui/home.prefab.json" has 19 characters, minus 12
        // leaves "ui/home". For plain text entries the test below wants the first dot after the
        // last slash to be at this index: "fx/a.json" has it at 4 and passes, while
        // "fx/a.clip.json" has its first dot at 4 but its stem at 9 and is skipped. A name without
        // a slash is searched from the start, as npos + 1 is 0.
        const size_t stem = entry.name.size() - std::string_view(kind->suffix).size();
        // A clip, animation or other engine-format entry (".clip.json") is read by the template that names it.
        if (kind->type == typeid(engine::TextAsset) && lower.find('.', lower.rfind('/') + 1) != stem) continue;
        const std::string assetName = entry.name.substr(0, stem);
        auto asset = bundle->LoadAsset(assetName, kind->type);
        if (!asset) {
          // A template whose components do not all exist does not load at all.
          Fail(fmt::format("null in bundle load : {0}", bundleNames[i]));
          continue;
        }
        if (auto prefab = std::dynamic_pointer_cast<engine::Prefab>(asset)) {
          // Loading alone does not build the objects, so each prefab is instantiated and the
          // component lists of its objects are searched for null entries.
          auto instance = engine::Instantiate(prefab);
          if (!instance) {
            Fail(fmt::format("{0} instance is null inbundle ：{1}", assetName, bundleNames[i]));
            continue;
          }
          for (const auto& t : instance->GetComponentsInChildren<engine::Transform>(true)) {
            const auto& parts = t->gameObject()->components();
            for (const auto& c : parts)
              if (!c) Fail(fmt::format("{0} instance exist null component in bundle ：{1}", assetName, bundleNames[i]));
          }
          // Destroyed at once, so instances do not pile up while a large bundle is checked.
          engine::DestroyImmediate(instance);
        }
      }
    }
    // Also reached for a bundle that did not load, so the percentage still climbs to 100.
    Log(Percent("Object progress：{:.1f}% ", (i + 1) * 100.0 / n), true);
    co_await engine::NextFrame{};
  }
  Log(Percent("Object progress：{:.1f}% ", 100), true);

  Log(Percent("unload bundle progress：{:.1f}%", 0));
  for (size_t i = 0; i < bundles.size(); ++i) {
    // False keeps objects already loaded from the bundle; bundles that never loaded are null and
    // are passed over.
    if (bundles[i]) bundles[i]->Unload(false);
    // This loop does not wait between bundles, so the screen can show only its last line; the
    // single wait comes after it.
    Log(Percent("unload bundle progress：{:.1f}%", (i + 1) * 100.0 / n), true);
  }
  Log(Percent("unload bundle progress：{:.1f}%", 100), true);
  co_await engine::NextFrame{};
}

ENGINE_REGISTER_COMPONENT(AssetCheck);

}  // namespace QuenlowSDK::Asset
