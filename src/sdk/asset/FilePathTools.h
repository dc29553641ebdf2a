// Where bundles live on the device and come from on the resource server, and the folder and path helpers.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace QuenlowSDK::Asset {

enum class SearchOption { TopDirectoryOnly, AllDirectories };

class FilePathTools {
 public:
  static constexpr const char* targetName = "android";
  // The persistent data folder followed by "/DownLoad/" (read each time: tests move the data folder).
  static std::string downLoadPath();
  // downLoadPath + "android": the bundle folder on the device.
  static std::string persistentDataPath_Platform();
  static std::string persistentDataPath_Platform_ForWWWLoad();
  // The streaming-assets folder followed by "/assetpack": the initial packet.
  static std::string streamingAssetsPath_Platform();
  static std::string streamingAssetsPath_Platform_ForWWWLoad() { return streamingAssetsPath_Platform(); }
  // Where bundles load from: persistentDataPath_Platform_ForWWWLoad when the asset configuration's
  // UseAssetBundle is set, else the application's data folder (also without a configuration).
  static std::string AssetBundleLoadPath();
  // The resource server's address followed directly by "android"; empty while no address is set.
  static std::string AssetBundleDownloadPath();
  // The resource server's base address, from the build settings or HALVORY_RES_SERVER_URL ("" keeps the
  // game offline). Refused with a line, leaving it empty: anything but an http(s) address, and in a release
  // build (`release`) anything but https or a loopback address.
  static void SetResServerUrl(std::string url, bool release = false);
  static const std::string& ResServerURL() { return resServerUrl_; }
  // The build configuration's kind: release (its `version` 0) or beta; set with the address.
  static inline bool ReleaseBuild = false;

  static std::string NormalizePath(std::string_view path);
  static std::string NormalizeDirectory(std::string_view path);
  static std::string GetBundleLoadPath(const std::string& relativePath);
  static bool IsFileExists(const std::string& relativePath);
  static std::string GetAssetEditorPath(const std::string& path) { return "Assets/Export/" + path; }
  // The path with the application's data folder replaced by "Assets" (unchanged when it does not hold it).
  static std::string GetRelativePath(const std::string& fullPath);
  static std::string ReplaceFirst(const std::string& text, const std::string& oldValue, const std::string& newValue);
  static std::string GetFileExtension(std::string_view name);
  static std::string GetDirectoryName(std::string_view path);
  static std::string GetDirectoryPath(std::string_view path);
  static std::string GetFileName(std::string_view path);
  static void CreateFolder(const std::string& folder);
  static void CreateFolderByFilePath(const std::string& filePath);
  static void CreateDirectory(const std::string& filePath);
  static void CopyFile(const std::string& from, const std::string& to);
  static void CopyDirectory(const std::string& from, const std::string& to);
  // Deletes the folder (with its contents when `recursive`); true also when there was none.
  static bool DeleteDirectory(const std::string& path, bool recursive);
  // Files depth first, sub-folders before the folder's own files, without ".meta" files.
  static std::vector<std::string> GetFiles(const std::string& folder);
  static std::vector<std::string> GetFiles(const std::string& folder, const std::string& pattern, SearchOption option);
  static std::vector<std::string> GetDirectories(const std::string& folder, const std::string& pattern,
                                                 SearchOption option);
  static std::vector<std::string> GetDirectoriesEx(const std::string& folder, const std::string& pathPattern,
                                                   SearchOption option);
  // Normalised paths whose last component (trailing "/" ignored) matches `pattern`, without case, unanchored.
  static std::vector<std::string> SelectEntries(const std::vector<std::string>& paths, const std::string& pattern);
  // The same against the whole normalised path.
  static std::vector<std::string> SelectEntriesEx(const std::vector<std::string>& paths, const std::string& pattern);

 private:
  static inline std::string resServerUrl_;
};

}  // namespace QuenlowSDK::Asset
