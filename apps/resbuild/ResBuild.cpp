// Build-time resource commands:
//   resbuild folder OUTDIR GROUP:BUNDLE...
//                                       the remote version file OUTDIR/android/Version.<code>.txt of a resource
//                                       folder: the bundles packed below OUTDIR/android/<version>/ by group, with
//                                       their md5s and dependencies ("GROUP:" alone: a whole group with no bundle)
//   resbuild modify PROJECT PROTOTYPE CONTROLLER [--outside]
//                                       expands the prototype's folder patterns over PROJECT/Assets/Export/ into
//                                       the controller's bundle groups and writes the controller back
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/assets/AssetBundle.h"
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

// The remote version file over bundles packed below OUTDIR/android/<version>/: each GROUP:NAME spec records the
// bundle NAME in its group, with the file's md5 and the dependencies its own index names.
int Folder(const std::string& out, int argc, char** argv) {
  const std::string version = "v1_0_0", code = "1";
  VersionInfo file;
  file.Version = version;
  for (int i = 0; i < argc; ++i) {
    const std::string spec = argv[i];
    const size_t colon = spec.find(':');
    if (colon == std::string::npos || colon == 0) {
      std::cerr << "resbuild: \"" << spec << "\" is not GROUP:BUNDLE\n";
      return 2;
    }
    const std::string group = spec.substr(0, colon), name = spec.substr(colon + 1);
    // "GROUP:" lists the group whole and with no bundle, so the game's check of it asks for nothing.
    if (name.empty()) {
      if (!file.GetVersionItemInfo(group)) {
        auto g = std::make_shared<VersionItemInfo>();
        g->Version = version;
        g->UpdateWholeGroup = true;
        file.Add(group, g);
      }
      continue;
    }
    const fs::path path = fs::path(out) / "android" / version / name;
    auto bundle = engine::AssetBundle::LoadFromFile(path.string());
    if (!bundle) {
      std::cerr << "resbuild: " << path.string() << " is no bundle\n";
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
    info.Md5 = AssetUtils::BuildFileMd5(path.string());
    info.HashString = info.Md5;
    info.DependenciesBundleNames = bundle->dependencies();
    g->Add(name, info);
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
  std::cerr << "usage: resbuild folder OUTDIR GROUP:BUNDLE...\n"
               "       resbuild modify PROJECT PROTOTYPE CONTROLLER [--outside]\n";
  return 2;
}
