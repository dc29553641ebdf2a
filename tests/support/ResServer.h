// The game test server's resource folder for one test: files written below "android/" of a temporary folder
// that "/res/" serves, the remote version file built from groups of bundle names and md5s, and the requests
// the folder saw. `Install` points the game's resource address at it.
#pragma once
#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/FilePathTools.h"
#include "sdk/asset/VersionInfo.h"
#include "support/GameServer.h"

namespace engine::testing {

class ResServer {
 public:
  ResServer() {
    char pattern[] = "/tmp/halvory-res-XXXXXX";
    const char* made = mkdtemp(pattern);
    folder = made ? made : "";
    if (game.skip().empty() && game.error().empty()) game.ResFolder(folder);
  }
  ~ResServer() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  ResServer(const ResServer&) = delete;
  ResServer& operator=(const ResServer&) = delete;

  // The resource server's base address as the settings give it.
  std::string Base() const { return game.Url() + "/res/"; }
  void Install() const { QuenlowSDK::Asset::FilePathTools::SetResServerUrl(Base()); }

  // A file below the asset download root ("android/").
  void Put(const std::string& rel, const std::string& bytes) const {
    std::filesystem::path path = std::filesystem::path(folder) / "android" / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  void Remove(const std::string& rel) const {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(folder) / "android" / rel, ec);
  }
  // A bundle of the remote version, below its version folder.
  void PutBundle(const std::string& name, const std::string& bytes) const { Put(version + "/" + name, bytes); }
  // A fault of res.js for a file below "android/".
  void Fault(const std::string& rel, nlohmann::json fault) { game.ResFault("android/" + rel, std::move(fault)); }
  void BundleFault(const std::string& name, nlohmann::json fault) { Fault(version + "/" + name, std::move(fault)); }

  // A small bundle file that opens, named `name`, with one text entry; the same bytes (and md5) every time.
  static std::string SmallBundle(const std::string& name) {
    return engine::AssetBundle::Pack(name, {}, {{"probe.txt", name}}, false, std::string(16, '\0'));
  }

  // The remote version file "Version.1.txt" of {"<group>": {"whole": bool, "files": {"<bundle>": "<md5>"}}}:
  // each bundle's hash is its md5.
  void PutVersion(const nlohmann::json& groups) const { Put("Version.1.txt", VersionText(groups, version)); }
  static std::string VersionText(const nlohmann::json& groups, const std::string& version) {
    QuenlowSDK::Asset::VersionInfo file;
    file.Version = version;
    for (const auto& [name, g] : groups.items()) {
      auto item = std::make_shared<QuenlowSDK::Asset::VersionItemInfo>();
      item->Version = version;
      item->UpdateWholeGroup = g.value("whole", false);
      for (const auto& [bundle, md5] : g["files"].items()) {
        QuenlowSDK::Asset::AssetBundleInfo info;
        info.AssetBundleName = bundle;
        info.HashString = md5.get<std::string>();
        info.Md5 = md5.get<std::string>();
        item->Add(bundle, info);
      }
      file.Add(name, item);
    }
    return file.ToJson() + "\n";
  }
  static std::string Md5(const std::string& bytes) {
    return QuenlowSDK::Asset::AssetUtils::FormatMD5(QuenlowSDK::Asset::AssetUtils::CreateMD5(bytes));
  }

  // The requests below "/res/", oldest first; `method` keeps those of one method ("GET", "HEAD").
  nlohmann::json Seen(const std::string& method = "") {
    nlohmann::json out = nlohmann::json::array();
    for (auto& r : game.Requests())
      if (r["path"].get<std::string>().rfind("/res/", 0) == 0 && (method.empty() || r["httpMethod"] == method))
        out.push_back(r);
    return out;
  }
  void ClearSeen() { game.Op({{"op", "clearRequests"}}); }
  // The first value of a header of a seen request.
  static std::string Header(const nlohmann::json& request, const std::string& name) {
    for (auto& h : request["headers"])
      if (strcasecmp(h[0].get<std::string>().c_str(), name.c_str()) == 0) return h[1].get<std::string>();
    return {};
  }

  GameServer game;
  std::string folder;
  std::string version = "v1_0_0";
};

}  // namespace engine::testing
