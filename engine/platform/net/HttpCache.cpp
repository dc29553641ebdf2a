// The response cache's entry files, their reading and writing, and the upkeep of the folder.
#include "engine/platform/net/HttpCache.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Installed.h"
#include "engine/core/Log.h"

namespace engine::http::HttpCache {

namespace fs = std::filesystem;

namespace {

// An entry file: the format line, then the time kept, the address, the ETag, the Last-Modified and the
// body's length, one per line, then the body's bytes.
constexpr std::string_view kFormat = "http-cache 1";
constexpr size_t kMaxLine = 8192;
// The format line and five more, each with its newline: 12 + 5 * 8193 + 1 = 40978 bytes. Sweep
// reads no more than this of a file, so a header line added to the format must be counted here
// too.
constexpr size_t kMaxHeader = kFormat.size() + 5 * (kMaxLine + 1) + 1;
// Entry names are hexadecimal digits only, so no finished entry can end in this and be taken for a
// leftover by Sweep.
constexpr const char* kTempSuffix = ".temp";
constexpr int64_t kDayMs = 86'400'000;

// Until StartUpkeep sets this, stores are not held to a size and keptBytes is not counted.
struct Limits {
  bool set = false;
  uint64_t maxBytes = 0;
  uint64_t keptBytes = 0;  // the entries' file sizes as of the last upkeep and the stores since
};
Limits& limits() {
  static engine::Installed<Limits> slot;
  return slot.Get();
}

// What ParseHeader read. The body length is only the file's claim until SizeMatches has compared
// it with the real size.
struct Header {
  CacheEntry entry;  // without its body
  size_t bodyOffset = 0;
  uint64_t bodyLength = 0;
};

// Takes the text up to the next newline and moves `at` past it. Control characters, tabs included,
// make it fail, while bytes from 0x80 up pass.
bool TakeLine(std::string_view bytes, size_t& at, std::string& line) {
  size_t end = bytes.find('\n', at);
  if (end == std::string_view::npos || end - at > kMaxLine) return false;
  line.assign(bytes.substr(at, end - at));
  at = end + 1;
  return std::none_of(line.begin(), line.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

template <typename Int>
bool ReadNumber(const std::string& text, Int& value) {
  // Digits only, without leading zeros, so a number reads back as it is written.
  if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0') ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // Nineteen digits can still be too large for a signed 64-bit value: 9999999999999999999 is
  // reported as out of range here and refused.
  return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
}

// Reads the lines in the order Serialize writes them; the two must change together. It needs only
// the start of a file, so it does not notice a missing body: callers follow it with SizeMatches.
std::optional<Header> ParseHeader(std::string_view bytes, std::string& error) {
  Header h;
  size_t at = 0;
  std::string format, stored, length;
  if (!TakeLine(bytes, at, format) || format != kFormat) {
    error = "not a cache entry";
    return std::nullopt;
  }
  if (!TakeLine(bytes, at, stored) || !TakeLine(bytes, at, h.entry.url) || !TakeLine(bytes, at, h.entry.etag) ||
      !TakeLine(bytes, at, h.entry.lastModified) || !TakeLine(bytes, at, length)) {
    error = "a header line is missing, too long or holds a control character";
    return std::nullopt;
  }
  if (!ReadNumber(stored, h.entry.storedUtcMs) || !ReadNumber(length, h.bodyLength)) {
    error = "the time or the body length is not a number";
    return std::nullopt;
  }
  // Without an ETag or a Last-Modified the entry could never be revalidated, so it is treated as
  // damaged.
  if (h.entry.url.empty() || (h.entry.etag.empty() && h.entry.lastModified.empty())) {
    error = "no address or no validator";
    return std::nullopt;
  }
  if (h.bodyLength > static_cast<uint64_t>(WebRequest::kDefaultMaxBodySize)) {
    error = "the body length " + length + " is larger than a response may be";
    return std::nullopt;
  }
  h.bodyOffset = at;
  return h;
}

// The file must end exactly where the body does: with an offset of 80 and a length of 100, 180
// bytes pass, 179 are cut short and 181 are too many.
bool SizeMatches(const Header& h, uint64_t fileSize, std::string& error) {
  if (fileSize == h.bodyOffset + h.bodyLength) return true;
  error = fileSize < h.bodyOffset + h.bodyLength ? "the body is cut short" : "bytes follow the body";
  return false;
}

// Gives 0 for a missing file too, which lets Store count a first entry as replacing nothing.
uint64_t SizeOf(const std::string& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  return ec ? 0 : static_cast<uint64_t>(size);
}

void Remove(const std::string& path) {
  std::error_code ec;
  // The size has to be read before the file is gone. The subtraction below is capped because the
  // count is unsigned and would wrap below zero.
  const uint64_t size = SizeOf(path);
  if (fs::remove(path, ec) && limits().set) limits().keptBytes -= std::min(limits().keptBytes, size);
}

void Drop(const std::string& path, const std::string& why) {
  Debug::LogWarning("http cache: dropped the damaged entry " + path + ": " + why);
  Remove(path);
}

// Compares whole directives without regard to case, over every Cache-Control header: "max-age=0,
// No-Store" matches, "no-store-x" does not.
bool HasNoStore(const Response& response) {
  for (const std::string& value : response.GetHeaderValues("Cache-Control")) {
    std::string lower(value);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t start = 0;
    while (start <= lower.size()) {
      // With no further comma the end is the string's size, so the next start lies one past it and
      // the loop stops: "no-store" ends at 8 and the next start is 9.
      size_t end = std::min(lower.find(',', start), lower.size());
      std::string_view token(lower.data() + start, end - start);
      while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
      while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
      if (token == "no-store") return true;
      start = end + 1;
    }
  }
  return false;
}

// Deletes what is damaged or left over, entries older than `maxAgeMs` (when given), then the oldest
// until the rest fits in `maxBytes`; gives the size kept.
uint64_t Sweep(std::optional<int64_t> maxAgeMs, uint64_t maxBytes) {
  struct Kept {
    int64_t stored;
    uint64_t size;
    std::string path;
  };
  std::vector<Kept> kept;
  std::error_code ec;
  const int64_t now = WallClock::NowUtcMs();
  for (const auto& item : fs::directory_iterator(Folder(), ec)) {
    const std::string path = item.path().string();
    if (!item.is_regular_file(ec)) continue;
    if (path.ends_with(kTempSuffix)) {
      fs::remove(path, ec);  // a store cut short
      continue;
    }
    const uint64_t size = SizeOf(path);
    // Only the longest possible header is read, so sweeping does not load the bodies. The size
    // check further down uses the whole file's size.
    std::string prefix(static_cast<size_t>(std::min<uint64_t>(size, kMaxHeader)), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(prefix.data(), static_cast<std::streamsize>(prefix.size()));
    std::string error;
    auto header = in ? ParseHeader(prefix, error) : std::nullopt;
    if (!in) error = "unreadable";
    if (!header || !SizeMatches(*header, size, error)) {
      Drop(path, error);
      continue;
    }
    // An entry exactly at the limit stays, as does one stamped later than the present clock, whose
    // age is negative.
    if (maxAgeMs && now - header->entry.storedUtcMs > *maxAgeMs) {
      fs::remove(path, ec);
      continue;
    }
    kept.push_back({header->entry.storedUtcMs, size, path});
  }
  // The path settles equal times, so what is deleted does not depend on the folder's listing
  // order.
  std::sort(kept.begin(), kept.end(),
            [](const Kept& a, const Kept& b) { return std::tie(a.stored, a.path) < std::tie(b.stored, b.path); });
  uint64_t total = 0;
  for (const Kept& k : kept) total += k.size;
  // Oldest first: sizes 40, 30 and 50 with a limit of 90 make 120, and dropping the 40 leaves 80
  // and ends the loop.
  for (const Kept& k : kept) {
    if (total <= maxBytes) break;
    fs::remove(k.path, ec);
    total -= k.size;
  }
  return total;
}

}  // namespace

bool IsSupported() { return true; }

std::string Folder() { return Application::persistentDataPath() + "/" + kFolderName; }

// The name has a fixed length and only hexadecimal digits, whatever the address holds. It cannot
// be turned back into the address, so the entry stores that as well and Load compares it.
std::string EntryPath(std::string_view url) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(url.data(), url.size(), digest, &length, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string name;
  for (unsigned int i = 0; i < length; ++i) {
    name += hex[digest[i] >> 4];
    name += hex[digest[i] & 15];
  }
  return Folder() + "/" + name;
}

// Nothing is escaped: a newline within a field would shift the lines after it. Store therefore
// parses the result before writing it.
std::string Serialize(const CacheEntry& entry) {
  std::string out(kFormat);
  out += "\n" + std::to_string(entry.storedUtcMs) + "\n" + entry.url + "\n" + entry.etag + "\n" + entry.lastModified +
         "\n" + std::to_string(entry.body.size()) + "\n";
  out += entry.body;
  return out;
}

std::optional<CacheEntry> Parse(std::string_view bytes, std::string& error) {
  auto header = ParseHeader(bytes, error);
  if (!header || !SizeMatches(*header, bytes.size(), error)) return std::nullopt;
  header->entry.body.assign(bytes.substr(header->bodyOffset));
  return std::move(header->entry);
}

std::optional<CacheEntry> Load(const std::string& url) {
  const std::string path = EntryPath(url);
  std::error_code ec;
  // A missing entry is the ordinary miss and gives no warning.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const uint64_t size = SizeOf(path);
  // Checked before the buffer is allocated, so a huge file in the folder cannot claim that much
  // memory.
  if (size > kMaxHeader + static_cast<uint64_t>(WebRequest::kDefaultMaxBodySize)) {
    Drop(path, "larger than a response may be");
    return std::nullopt;
  }
  std::string bytes(static_cast<size_t>(size), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Stands for a failed open or read; once the bytes are in, Parse puts its own reason here.
  std::string error = "unreadable";
  auto entry = in ? Parse(bytes, error) : std::nullopt;
  if (entry && entry->url != url) {
    entry.reset();
    error = "kept for another address";
  }
  if (!entry) Drop(path, error);
  return entry;
}

void Store(const std::string& url, const Response& response) {
  // Any other status, a 304 among them, leaves the kept entry as it is.
  if (response.statusCode != 200) return;
  const std::string path = EntryPath(url);
  CacheEntry entry;
  entry.url = url;
  entry.storedUtcMs = WallClock::NowUtcMs();
  if (const std::string* etag = FindHeader(response.headers, "ETag")) entry.etag = *etag;
  if (const std::string* modified = FindHeader(response.headers, "Last-Modified")) entry.lastModified = *modified;
  entry.body = response.body;
  std::string text = Serialize(entry);
  std::string error;
  // What may not be kept, or could not be read back, replaces nothing: the old entry is stale now.
  const bool keep = !HasNoStore(response) && Parse(text, error) && (!limits().set || text.size() <= limits().maxBytes);
  // The parse above also turns away answers without a validator, with an overlong header line or
  // with too large a body, so those rules are kept in ParseHeader alone.
  if (!keep) {
    Remove(path);
    return;
  }
  // Taken before the rename, which overwrites the old entry.
  const uint64_t replaced = SizeOf(path);
  std::error_code ec;
  fs::create_directories(Folder(), ec);
  // Written beside the entry and renamed over it, so a store cut short leaves the old entry whole
  // and only a temporary file for Sweep to delete.
  const std::string temp = path + kTempSuffix;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the test, since a full disk may show only when the buffered bytes are flushed.
    out.close();
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) fs::rename(temp, path, ec);
  if (ec) {
    Debug::LogWarning("http cache: could not keep " + path + ": " + ec.message());
    fs::remove(temp, ec);
    return;
  }
  Limits& l = limits();
  if (!l.set) return;
  // With 1000 bytes kept, a 300-byte entry replacing one of 200 gives 1100. The folder is swept
  // again only when this count passes the limit.
  l.keptBytes = l.keptBytes - std::min(l.keptBytes, replaced) + text.size();
  if (l.keptBytes > l.maxBytes) l.keptBytes = Sweep(std::nullopt, l.maxBytes);
}

void StartUpkeep(int32_t maxDays, uint64_t maxBytes) {
  Limits& l = limits();
  l.set = true;
  l.maxBytes = maxBytes;
  // The sweep's total replaces whatever Remove subtracted during it. Seven days are 604,800,000
  // ms; a negative number of days counts as 0, which deletes everything kept before this moment.
  l.keptBytes = Sweep(int64_t{std::max(0, maxDays)} * kDayMs, maxBytes);
}

}  // namespace engine::http::HttpCache
