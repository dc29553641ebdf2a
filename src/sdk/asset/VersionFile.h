// A version file: bundle groups, each with its files (relative path -> md5) and whether it updates as a whole.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

namespace QuenlowSDK::Asset {

// Bundle path (lower case, ending ".ab") -> md5, in the order the version file lists them.
using FileSet = tsl::ordered_map<std::string, std::string>;

// Adds each pair of `from` whose path `into` lacks, in `from`'s order.
void MergeFileSet(FileSet& into, const FileSet& from);

struct VersionGroup {
  bool updateWhole = false;
  FileSet files;
};

struct VersionFile {
  std::string version;
  tsl::ordered_map<std::string, VersionGroup> groups;

  // {"version": "...", "groups": {"<name>": {"whole": bool, "files": {"<path>": "<md5>"}}}}. Malformed text
  // (or a path that is not a safe relative path) gives none, with one line naming `where` and what.
  static std::optional<VersionFile> Parse(std::string_view text, const std::string& where);
  std::string Write() const;
};

}  // namespace QuenlowSDK::Asset
