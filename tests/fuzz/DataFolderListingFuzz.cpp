// Folder names from outside the program handed to the data-folder listings: anything that is not a
// plain relative path inside the persistent data folder is refused, and nothing outside it is ever listed.
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "framework/utils/myHelp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  namespace fs = std::filesystem;
  static const std::string root = [] {
    fs::path r(engine::Application::persistentDataPath());
    fs::create_directories(r / "Docs" / "sub");
    std::ofstream(r / "Docs" / "a.txt") << "x";
    std::ofstream(r / "Docs" / "sub" / "b.txt") << "x";
    return fs::weakly_canonical(r).generic_string();
  }();
  std::string_view input = fuzzing::Text(data, size);
  size_t split = input.find('\0');
  const std::string folder(input.substr(0, split));
  const std::string name(split == std::string_view::npos ? std::string_view() : input.substr(split + 1));
  auto inside = [&](const std::string& path) {
    return fs::weakly_canonical(path).generic_string().rfind(root, 0) == 0;
  };
  for (const std::string& f : myHelp::GetAllFile(folder))
    if (!inside(f)) std::abort();
  for (const std::string& d : myHelp::GetAllDirectory(folder))
    if (!inside(d)) std::abort();
  const std::string found = myHelp::FindAndGetFilePath(name, folder);
  if (!found.empty() && !inside(found)) std::abort();
  return 0;
}
