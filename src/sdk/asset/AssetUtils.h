// File hashes of downloaded bundles and the check of bundle paths that come from outside.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QuenlowSDK::Asset {

class AssetUtils {
 public:
  // Lower-case hexadecimal md5 of the file's bytes, read in pieces; none (with a logged line) when the file
  // cannot be read, none without a line when it does not exist. Worker threads pass `log` false: the log is
  // the main thread's.
  static std::optional<std::string> BuildFileMd5(const std::string& path, bool log = true);
  // Each byte as two lower-case hexadecimal digits.
  static std::string FormatMD5(const std::vector<unsigned char>& bytes);
  // The 16-byte md5 digest of the bytes.
  static std::vector<unsigned char> CreateMD5(std::string_view bytes);
  // Deletes every file directly in the folder, then every sub-folder; the folder stays.
  static void Empty(const std::string& folder);
  // A relative bundle path safe to join to a folder or a URL: non-empty segments of letters, digits and
  // "-_.", none of them "." or "..", no leading "/", no "\\".
  static bool IsSafeRelativePath(std::string_view path);
  // An activity resource name: the last three characters dropped, the rest split at "_" into at least three
  // non-empty parts; the bundle path is all but the last two joined by "/" plus ".ab", then the marker
  // suffix and the md5. None when the name does not read so or is not safe as a path and URL part.
  struct ActivityResName {
    std::string bundlePath, marker, md5;
  };
  static std::optional<ActivityResName> ReadActivityResName(std::string_view name);
  // Surrounding white space removed.
  static std::string Trim(std::string_view text);
};

}  // namespace QuenlowSDK::Asset
