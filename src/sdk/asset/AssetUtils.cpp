// md5 through OpenSSL's EVP interface, streamed so a large bundle never sits in memory whole.
#include "sdk/asset/AssetUtils.h"

#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace QuenlowSDK::Asset {

// Hashes files and byte strings, checks the names that become bundle paths, and takes activity
// names apart. BuildFileMd5 passes its digest through FormatMD5, so its text is lower-case and
// matches only lower-case text. ReadActivityResName uses IsSafeRelativePath twice, on the name it
// gets and on the path it builds. Nothing here keeps state between calls, so a worker thread can
// hash a file while the main thread goes on.
std::optional<std::string> AssetUtils::BuildFileMd5(const std::string& path, bool log) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!file || !ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) {
    if (log) engine::Debug::LogWarning("AssetUtils: cannot read " + path + " for its md5");
    return std::nullopt;
  }
  unsigned char buffer[64 * 1024];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    if (EVP_DigestUpdate(ctx.get(), buffer, n) != 1) break;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (std::ferror(file.get()) || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
    if (log) engine::Debug::LogWarning("AssetUtils: cannot read " + path + " for its md5");
    return std::nullopt;
  }
  return FormatMD5(std::vector<unsigned char>(digest, digest + length));
}

std::string AssetUtils::FormatMD5(const std::vector<unsigned char>& bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    // The high half comes first and a zero half is still written: 0x0a gives "0a", so 16 bytes
    // make exactly 32 digits.
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

std::vector<unsigned char> AssetUtils::CreateMD5(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  return std::vector<unsigned char>(digest, digest + length);
}

// Sub-folders are only gathered during the walk and removed after it, so no tree is deleted under
// the open iterator. These calls take no error code and throw, for one on a missing folder, so the
// caller needs a catch.
void AssetUtils::Empty(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> dirs;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.is_directory()) dirs.push_back(e.path());
    else fs::remove(e.path());
  }
  for (const auto& d : dirs) fs::remove_all(d);
}

bool AssetUtils::IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.size() > 512 || path.front() == '/') return false;
  size_t start = 0;
  // The `<=` gives a trailing "/" one more round: for "a/" the second round starts at 2, finds an
  // empty segment and refuses the path.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                c == '.';
      if (!ok) return false;
    }
    start = end + 1;
  }
  return true;
}

std::optional<AssetUtils::ActivityResName> AssetUtils::ReadActivityResName(std::string_view name) {
  // The length check keeps the subtraction below from wrapping. A "/" is refused because folders
  // are written with "_" in these names.
  if (name.size() <= 3 || name.find('/') != std::string_view::npos || !IsSafeRelativePath(name)) return std::nullopt;
  std::string_view rest = name.substr(0, name.size() - 3);
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = rest.find('_', start);
    parts.push_back(rest.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.size() < 3) return std::nullopt;
  ActivityResName out;
  // "ui_home_x_5d.ab" splits into ui, home, x and 5d: the path becomes "ui/home.ab", the marker
  // "x" and the md5 "5d".
  for (size_t i = 0; i + 2 < parts.size(); ++i) {
    if (i) out.bundlePath += '/';
    out.bundlePath += parts[i];
  }
  out.bundlePath += ".ab";
  out.marker = std::string(parts[parts.size() - 2]);
  out.md5 = std::string(parts.back());
  for (auto p : parts)
    if (p.empty()) return std::nullopt;
  // Joining can make a path the first check did not see: ".._b_x_y.ab" is one harmless segment,
  // but its parts build "../b.ab".
  if (!IsSafeRelativePath(out.bundlePath)) return std::nullopt;
  return out;
}

std::string AssetUtils::Trim(std::string_view text) {
  const char* ws = " \t\r\n\f\v";
  size_t b = text.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(ws);
  return std::string(text.substr(b, e - b + 1));
}

}  // namespace QuenlowSDK::Asset
