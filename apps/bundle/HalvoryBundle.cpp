// Packs and lists the engine's bundle files:
//   halvory-bundle pack OUT NAME FOLDER[:FOLDER...] [--dep NAME]... [--encipher] [FILE...]
//       writes the bundle NAME (e.g. "roomres/prefabs/room/room111.ab") to OUT from the files below the folders,
//       each named by its path inside its folder (every file but those starting with ".", or only the FILEs
//       given); a path in more than one folder is taken from the first, as resource folders stand in front;
//       --encipher takes the key text from HALVORY_BUNDLE_SECRET
//   halvory-bundle list FILE
//       prints the name, the dependencies and each entry with its size; reads enciphered bundles under the same key
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
  std::cerr << "usage: halvory-bundle pack OUT NAME FOLDER [--dep NAME]... [--encipher] [FILE...]\n"
               "       halvory-bundle list FILE\n";
  return 2;
}

void UseSecret() {
  if (const char* secret = std::getenv("HALVORY_BUNDLE_SECRET")) engine::AssetBundle::SetDecryptionKey(secret);
}

int Pack(const std::vector<std::string>& args) {
  if (args.size() < 3) return Usage();
  const std::string out = args[0], name = args[1];
  std::vector<fs::path> folders;
  for (size_t start = 0; start <= args[2].size();) {
    size_t colon = args[2].find(':', start);
    std::string part = args[2].substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!part.empty()) folders.emplace_back(part);
    start = colon == std::string::npos ? args[2].size() + 1 : colon + 1;
  }
  if (folders.empty()) return Usage();
  std::vector<std::string> dependencies, files;
  bool encipher = false;
  for (size_t i = 3; i < args.size(); ++i) {
    if (args[i] == "--dep" && i + 1 < args.size()) {
      dependencies.push_back(args[++i]);
    } else if (args[i] == "--encipher") {
      encipher = true;
    } else if (!args[i].empty() && args[i][0] == '-') {
      return Usage();
    } else {
      files.push_back(args[i]);
    }
  }
  std::error_code ec;
  if (files.empty()) {
    for (const auto& folder : folders) {
      if (!fs::is_directory(folder, ec)) {
        std::cerr << "halvory-bundle: " << folder.string() << " is not a folder\n";
        return 1;
      }
      for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec)) {
        std::string rel = it->path().lexically_relative(folder).generic_string();
        if (it->is_regular_file(ec) && it->path().filename().string()[0] != '.') files.push_back(rel);
      }
    }
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
  }
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& file : files) {
    if (!engine::Resources::IsSafePath(file)) {
      std::cerr << "halvory-bundle: \"" << file << "\" is no path inside the folder\n";
      return 1;
    }
    fs::path source;
    for (const auto& folder : folders)
      if (fs::is_regular_file(folder / file, ec)) {
        source = folder / file;
        break;
      }
    std::ifstream in(source, std::ios::binary);
    if (source.empty() || !in) {
      std::cerr << "halvory-bundle: cannot read " << file << " in " << args[2] << "\n";
      return 1;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    entries.emplace_back(file, bytes.str());
  }
  if (encipher) {
    UseSecret();
    if (!std::getenv("HALVORY_BUNDLE_SECRET") || !*std::getenv("HALVORY_BUNDLE_SECRET")) {
      std::cerr << "halvory-bundle: --encipher needs the key text in HALVORY_BUNDLE_SECRET\n";
      return 1;
    }
  }
  std::string bytes;
  try {
    bytes = engine::AssetBundle::Pack(name, dependencies, entries, encipher);
  } catch (const std::exception& e) {
    std::cerr << "halvory-bundle: " << e.what() << "\n";
    return 1;
  }
  fs::create_directories(fs::path(out).parent_path(), ec);
  // Written beside and renamed: a reader never sees half a bundle.
  const std::string temp = out + ".part";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file.flush()) {
      std::cerr << "halvory-bundle: cannot write " << out << "\n";
      return 1;
    }
  }
  fs::rename(temp, out, ec);
  if (ec) {
    std::cerr << "halvory-bundle: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  UseSecret();
  int status = 0;
  engine::Debug::SetOutput([&status](engine::LogType, const std::string& line) {
    std::cerr << "halvory-bundle: " << line << "\n";
    status = 1;
  });
  auto bundle = engine::AssetBundle::LoadFromFile(args[0]);
  if (!bundle) return 1;
  std::cout << "name " << bundle->name() << "\n";
  for (const auto& d : bundle->dependencies()) std::cout << "dependency " << d << "\n";
  for (const auto& e : bundle->entries()) std::cout << e.size << "\t" << e.name << "\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "pack") return Pack(args);
  if (command == "list") return List(args);
  return Usage();
}
