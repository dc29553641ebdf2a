// Download folder, resource-server address and the folder helpers over std::filesystem.
#include "sdk/asset/FilePathTools.h"

#include <filesystem>
#include <regex>

#include "engine/core/Application.h"
#include "engine/platform/net/WebRequest.h"
#include "sdk/asset/AssetConfigController.h"
#include "sdk/util/DebugUtil.h"

namespace fs = std::filesystem;

namespace QuenlowSDK::Asset {

// Ends in a slash, so the target name can be appended directly.
std::string FilePathTools::downLoadPath() { return engine::Application::persistentDataPath() + "/DownLoad/"; }

std::string FilePathTools::persistentDataPath_Platform() { return downLoadPath() + targetName; }

std::string FilePathTools::persistentDataPath_Platform_ForWWWLoad() { return "file:///" + persistentDataPath_Platform(); }

std::string FilePathTools::streamingAssetsPath_Platform() {
  return engine::Application::streamingAssetsPath() + "/assetpack";
}

// Gives a file URL when a config exists and has bundles switched on, otherwise the plain data
// path; a missing config counts as bundles off.
std::string FilePathTools::AssetBundleLoadPath() {
  const AssetConfigController* config = AssetConfigController::Instance();
  return config && config->UseAssetBundle ? persistentDataPath_Platform_ForWWWLoad() : engine::Application::dataPath();
}

// Empty means there is no server to download from. The address and target name are joined without
// a separator, so the address has to bring its own closing slash.
std::string FilePathTools::AssetBundleDownloadPath() {
  return resServerUrl_.empty() ? std::string() : resServerUrl_ + targetName;
}

// A refused address is logged and stored as empty, which makes AssetBundleDownloadPath empty too.
// An empty address clears the setting without an error. The release flag is set either way.
void FilePathTools::SetResServerUrl(std::string url, bool release) {
  ReleaseBuild = release;
  // Bundle paths are joined to it: only an http(s) address without a query or fragment is taken.
  const bool https = url.rfind("https://", 0) == 0;
  const bool web = https || url.rfind("http://", 0) == 0;
  std::string why;
  if (!url.empty() && (!web || url.find_first_of("?# \t\r\n") != std::string::npos))
    why = "is not an http(s) address";
  else if (!url.empty() && release && !https && !engine::http::IsLoopbackUrl(url))
    why = "is not an https address, which a release build needs";
  if (!why.empty()) {
    DebugUtil::LogError("resource server address \"{0}\" {1}; bundles are not downloaded", url.substr(0, 200), why);
    url.clear();
  }
  resServerUrl_ = std::move(url);
}

std::string FilePathTools::NormalizePath(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

// An empty path stays empty; adding a slash would turn it into the file system root.
std::string FilePathTools::NormalizeDirectory(std::string_view path) {
  std::string out = NormalizePath(path);
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

std::string FilePathTools::GetBundleLoadPath(const std::string& relativePath) {
  return persistentDataPath_Platform() + "/" + relativePath;
}

// The error_code overload turns a failed lookup into false instead of an exception. A folder of
// that name is false as well.
bool FilePathTools::IsFileExists(const std::string& relativePath) {
  std::error_code ec;
  return fs::is_regular_file(GetBundleLoadPath(relativePath), ec);
}

// With a data path of "/game/Data", "/game/Data/ui/a.png" becomes "Assets/ui/a.png". A path that
// doesn't contain the data path comes back only normalized.
std::string FilePathTools::GetRelativePath(const std::string& fullPath) {
  return ReplaceFirst(NormalizePath(fullPath), engine::Application::dataPath(), "Assets");
}

std::string FilePathTools::ReplaceFirst(const std::string& text, const std::string& oldValue,
                                        const std::string& newValue) {
  // An empty search text would match at position 0 and put the new value in front, so it counts as
  // not found.
  size_t at = oldValue.empty() ? std::string::npos : text.find(oldValue);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + newValue + text.substr(at + oldValue.size());
}

// The dot is part of the result: "a.tar.gz" gives ".gz", and a name without a dot gives an empty
// string.
std::string FilePathTools::GetFileExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

// "a/b/c.txt" gives "a/b". Only forward slashes are recognised, so backslash paths need
// NormalizePath first.
std::string FilePathTools::GetDirectoryName(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

// Keeps the closing slash, "a/b/" for "a/b/c.txt", so that this and GetFileName add up to the
// original path.
std::string FilePathTools::GetDirectoryPath(std::string_view path) {
  size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string FilePathTools::GetFileName(std::string_view path) {
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// These calls use the throwing overloads, so a folder that can't be created reaches the caller as
// an exception.
void FilePathTools::CreateFolder(const std::string& folder) {
  if (!fs::exists(folder)) fs::create_directories(folder);
}

void FilePathTools::CreateFolderByFilePath(const std::string& filePath) {
  fs::path parent = fs::path(filePath).parent_path();
  // A bare file name has no parent, and there is nothing to create for it.
  if (!parent.empty() && !fs::exists(parent)) fs::create_directories(parent);
}

void FilePathTools::CreateDirectory(const std::string& filePath) {
  if (!filePath.empty()) CreateFolderByFilePath(filePath);
}

// The target's folder is made first because copy_file doesn't create it. A failed copy throws.
void FilePathTools::CopyFile(const std::string& from, const std::string& to) {
  CreateDirectory(to);
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Merges into the target: files of the same name are overwritten and others are left alone. Only
// subfolders are created here, so `to` must already exist when `from` holds files directly.
void FilePathTools::CopyDirectory(const std::string& from, const std::string& to) {
  for (const auto& entry : fs::directory_iterator(from)) {
    fs::path target = fs::path(to) / entry.path().filename();
    if (entry.is_directory()) {
      fs::create_directories(target);
      CopyDirectory(entry.path().string(), target.string());
    } else {
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    }
  }
}

// A path that is already gone counts as success. Without `recursive` a folder is removed only when
// it is empty; otherwise the failure is logged and returned as false.
bool FilePathTools::DeleteDirectory(const std::string& path, bool recursive) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  if (recursive) fs::remove_all(path, ec);
  else fs::remove(path, ec);
  if (ec) {
    DebugUtil::LogWarning("Delete directory failed : " + path + "\n" + ec.message());
    return false;
  }
  return true;
}

// Walks the whole tree, listing the files of subfolders ahead of the folder's own and leaving out
// ".meta" files. A folder that can't be opened gives an empty list.
std::vector<std::string> FilePathTools::GetFiles(const std::string& folder) {
  std::vector<std::string> out, files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) {
      auto sub = GetFiles(it->path().string());
      out.insert(out.end(), sub.begin(), sub.end());
    } else if (it->path().extension() != ".meta") {
      files.push_back(NormalizePath(it->path().string()));
    }
  }
  out.insert(out.end(), files.begin(), files.end());
  return out;
}

namespace {

// Lists the entries of one kind; a failure is one warning and an empty list.
std::vector<std::string> List(const std::string& folder, SearchOption option, bool directories, const char* what) {
  std::vector<std::string> out;
  auto take = [&](const fs::directory_entry& e) {
    if (e.is_directory() == directories) out.push_back(e.path().string());
  };
  try {
    if (option == SearchOption::AllDirectories)
      for (const auto& e : fs::recursive_directory_iterator(folder)) take(e);
    else
      for (const auto& e : fs::directory_iterator(folder)) take(e);
  } catch (const std::exception& e) {
    DebugUtil::LogWarning(std::string(what) + folder + "\n" + e.what());
    // Entries collected before the failure are dropped too, so callers never get a partial list.
    out.clear();
  }
  return out;
}

// The pattern is a case-insensitive regular expression searched for anywhere in the subject, so
// "ui" finds "MyUI.ab"; anchor it with ^ and $ for an exact match. What comes back is the
// normalized full path, even when only the name was tested. A malformed pattern throws.
std::vector<std::string> Select(const std::vector<std::string>& paths, const std::string& pattern, bool whole) {
  std::regex re(pattern, std::regex::ECMAScript | std::regex::icase);
  std::vector<std::string> out;
  for (const auto& p : paths) {
    std::string normal = FilePathTools::NormalizePath(p);
    std::string subject = normal;
    // Without stripping the closing slashes, "a/b/" would yield an empty name instead of "b".
    if (!whole) {
      while (!subject.empty() && subject.back() == '/') subject.pop_back();
      subject = FilePathTools::GetFileName(subject);
    }
    if (std::regex_search(subject, re)) out.push_back(normal);
  }
  return out;
}

}  // namespace

std::vector<std::string> FilePathTools::SelectEntries(const std::vector<std::string>& paths, const std::string& pattern) {
  return Select(paths, pattern, false);
}

std::vector<std::string> FilePathTools::SelectEntriesEx(const std::vector<std::string>& paths,
                                                        const std::string& pattern) {
  return Select(paths, pattern, true);
}

// Unlike the one-argument form, this one keeps ".meta" files and descends only with
// AllDirectories. List handles its own folder errors; the catch here is needed for a malformed
// pattern, which also ends in a warning and an empty list.
std::vector<std::string> FilePathTools::GetFiles(const std::string& folder, const std::string& pattern,
                                                 SearchOption option) {
  const char* what = "Get files failed from : ";
  try {
    return SelectEntries(List(folder, option, false, what), pattern);
  } catch (const std::exception& e) {
    DebugUtil::LogWarning(std::string(what) + folder + "\n" + e.what());
    return {};
  }
}

// The pattern sees only each folder's own name: "ui" finds "res/ui" but not "res/ui/icons".
std::vector<std::string> FilePathTools::GetDirectories(const std::string& folder, const std::string& pattern,
                                                       SearchOption option) {
  const char* what = "Get directories failed from : ";
  try {
    return SelectEntries(List(folder, option, true, what), pattern);
  } catch (const std::exception& e) {
    DebugUtil::LogWarning(std::string(what) + folder + "\n" + e.what());
    return {};
  }
}

// The pattern sees the whole path, so "ui" finds "res/ui/icons" as well. The part contributed by
// `folder` is searched too, and a match there selects every folder listed.
std::vector<std::string> FilePathTools::GetDirectoriesEx(const std::string& folder, const std::string& pathPattern,
                                                         SearchOption option) {
  const char* what = "Get directories failed from : ";
  try {
    return SelectEntriesEx(List(folder, option, true, what), pathPattern);
  } catch (const std::exception& e) {
    DebugUtil::LogWarning(std::string(what) + folder + "\n" + e.what());
    return {};
  }
}

}  // namespace QuenlowSDK::Asset
