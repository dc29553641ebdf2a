// Folder confinement for files the game writes or deletes.
#pragma once
#include <string>

namespace engine::Files {

// True when `path` (absolute, or relative to the working folder) lies inside `folder` once both are
// resolved (".." and symbolic links followed as far as they exist). The folder itself counts as inside.
bool IsInsideFolder(const std::string& path, const std::string& folder);
// The same for the app's persistent data folder.
bool IsInsidePersistentData(const std::string& path);

}  // namespace engine::Files
