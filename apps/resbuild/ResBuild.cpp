// Build-time resource commands:
//   resbuild folder OUTDIR RES_ID...   the resource folder a resource server serves: for each room resource id
//                                       its four room bundles below OUTDIR/android/<version>/, and the remote
//                                       version file OUTDIR/android/Version.<code>.txt listing them with md5s
//   resbuild modify PROJECT PROTOTYPE CONTROLLER [--outside]
//                                       expands the prototype's folder patterns over PROJECT/Assets/Export/ into
//                                       the controller's bundle groups and writes the controller back
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "sdk/asset/AssetConfigController.h"
#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/VersionInfo.h"

namespace fs = std::filesystem;
using namespace QuenlowSDK::Asset;

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out.flush());
}

// The room bundles the room downloads ask for, by group (the home resource updater's names).
int Folder(const std::string& out, int argc, char** argv) {
  const std::string version = "v1_0_0", code = "1";
  VersionInfo file;
  file.Version = version;
  for (int i = 0; i < argc; ++i) {
    const std::string r = argv[i];
    if (r.empty() || r.find_first_not_of("0123456789") != std::string::npos) {
      std::cerr << "resbuild: \"" << r << "\" is not a resource id\n";
      return 2;
    }
    const std::pair<std::string, std::string> bundles[] = {
        {"roomres/prefabs/room/room" + r + ".ab", "Scene"},
        {"roomres/configs/room/room" + r + ".ab", "Data"},
        {"spriteatlas/remote/room/icon" + r + "/hd.ab", "RemoteSpriteAtlas"},
        {"spriteatlas/remote/room/icon" + r + "/sd.ab", "RemoteSpriteAtlas"},
        {"roomres/materials/room" + r + ".ab", "RoomMat"},
    };
    for (const auto& [name, group] : bundles) {
      // No bundle container is read yet: each bundle holds its own name.
      const std::string bytes = name + "\n";
      if (!WriteText(fs::path(out) / "android" / version / name, bytes)) {
        std::cerr << "resbuild: cannot write " << name << "\n";
        return 1;
      }
      auto g = file.GetVersionItemInfo(group);
      if (!g) {
        g = std::make_shared<VersionItemInfo>();
        g->Version = version;
        file.Add(group, g);
      }
      AssetBundleInfo info;
      info.AssetBundleName = name;
      info.Md5 = AssetUtils::FormatMD5(AssetUtils::CreateMD5(bytes));
      info.HashString = info.Md5;
      info.DependenciesBundleNames = std::vector<std::string>{};
      g->Add(name, info);
    }
  }
  if (!WriteText(fs::path(out) / "android" / ("Version." + code + ".txt"), file.ToJson() + "\n")) {
    std::cerr << "resbuild: cannot write the version file\n";
    return 1;
  }
  return 0;
}

int Modify(const std::string& project, const std::string& prototypePath, const std::string& controllerPath,
           bool outside) {
  auto prototype = AssetConfigPrototype::Parse(ReadText(prototypePath), prototypePath);
  auto controller = AssetConfigController::Parse(ReadText(controllerPath), controllerPath);
  if (!prototype || !controller) {
    std::cerr << "resbuild: " << (!prototype ? prototypePath : controllerPath) << " does not read\n";
    return 1;
  }
  if (controller->Groups.size() < prototype->Groups.size()) controller->Groups.resize(prototype->Groups.size());
  prototype->Modify(*controller, outside, project);
  if (!WriteText(controllerPath, controller->ToJson())) {
    std::cerr << "resbuild: cannot write " << controllerPath << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "folder" && argc >= 3) return Folder(argv[2], argc - 3, argv + 3);
  if (command == "modify" && (argc == 5 || (argc == 6 && std::string(argv[5]) == "--outside")))
    return Modify(argv[2], argv[3], argv[4], argc == 6);
  std::cerr << "usage: resbuild folder OUTDIR RES_ID...\n"
               "       resbuild modify PROJECT PROTOTYPE CONTROLLER [--outside]\n";
  return 2;
}
