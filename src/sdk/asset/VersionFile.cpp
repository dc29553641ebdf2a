// Reading and writing version files.
#include "sdk/asset/VersionFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/asset/AssetUtils.h"

namespace QuenlowSDK::Asset {

// Turns the JSON text of a version file into ordered groups of path and md5 pairs, and back again.
// Parse checks each level as it descends from document to group to file and refuses the whole text
// at the first wrong one, so a caller gets a complete result or none. Write emits the same shape,
// and the ordered maps and ordered JSON carry the listing order through a round trip. MergeFileSet
// joins two sets, and a path already present keeps its md5.
void MergeFileSet(FileSet& into, const FileSet& from) {
  for (const auto& [path, md5] : from) into.try_emplace(path, md5);
}

std::optional<VersionFile> VersionFile::Parse(std::string_view text, const std::string& where) {
  auto refuse = [&](const std::string& what) -> std::optional<VersionFile> {
    engine::Debug::LogWarning("VersionFile: " + where + " refused: " + what);
    return std::nullopt;
  };
  // The last argument turns parser exceptions off: bad text comes back as a discarded value,
  // tested on the next line.
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return refuse("not a JSON object");
  VersionFile out;
  // A file without "version" is accepted and keeps an empty one.
  if (auto it = doc.find("version"); it != doc.end()) {
    if (!it->is_string()) return refuse("\"version\" is not a text");
    out.version = it->get<std::string>();
  }
  auto groups = doc.find("groups");
  if (groups == doc.end() || !groups->is_object()) return refuse("\"groups\" is missing or not an object");
  for (const auto& [name, group] : groups->items()) {
    if (!group.is_object()) return refuse("group \"" + name + "\" is not an object");
    VersionGroup g;
    if (auto w = group.find("whole"); w != group.end()) {
      if (!w->is_boolean()) return refuse("\"whole\" of group \"" + name + "\" is not a bool");
      g.updateWhole = w->get<bool>();
    }
    // An empty "files" object passes and gives a group without files.
    auto files = group.find("files");
    if (files == group.end() || !files->is_object()) return refuse("\"files\" of group \"" + name + "\" is missing");
    for (const auto& [path, md5] : files->items()) {
      if (!AssetUtils::IsSafeRelativePath(path)) return refuse("unsafe path in group \"" + name + "\"");
      if (!md5.is_string()) return refuse("md5 of a file in group \"" + name + "\" is not a text");
      g.files[path] = md5.get<std::string>();
    }
    out.groups[name] = std::move(g);
  }
  return out;
}

std::string VersionFile::Write() const {
  nlohmann::ordered_json doc = nlohmann::ordered_json::object();
  doc["version"] = version;
  nlohmann::ordered_json gs = nlohmann::ordered_json::object();
  for (const auto& [name, group] : groups) {
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    for (const auto& [path, md5] : group.files) files[path] = md5;
    nlohmann::ordered_json g = nlohmann::ordered_json::object();
    g["whole"] = group.updateWhole;
    g["files"] = std::move(files);
    gs[name] = std::move(g);
  }
  doc["groups"] = std::move(gs);
  return doc.dump(1);
}

}  // namespace QuenlowSDK::Asset
