// Folder confinement.
#include "engine/platform/Files.h"

#include <filesystem>

#include "engine/core/Application.h"

namespace engine::Files {

namespace fs = std::filesystem;

// Compares whole path elements rather than text, so /data/save2 is not inside /data/save. Empty
// input, or a path that weakly_canonical fails on, gives false.
bool IsInsideFolder(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  if (ec) return false;
  fs::path f = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec) return false;
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // a trailing separator
    // Running out of path first means it is a parent, such as /data against /data/save.
    if (pi == p.end() || *pi != *fi) return false;
  }
  return true;
}

bool IsInsidePersistentData(const std::string& path) { return IsInsideFolder(path, Application::persistentDataPath()); }

}  // namespace engine::Files
