// The web requests' response cache: bodies of GET answers kept on disk under the persistent data folder
// and revalidated with their ETag or Last-Modified, so an unchanged file is not downloaded again.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/net/WebRequest.h"

namespace engine::http {

// One kept answer: a 200 with at least one validator.
struct CacheEntry {
  std::string url;
  int64_t storedUtcMs = 0;  // the wall clock when it was kept
  std::string etag, lastModified;
  std::string body;
};

namespace HttpCache {

inline constexpr const char* kFolderName = "http-cache";

bool IsSupported();
// "<persistent data>/http-cache".
std::string Folder();
// The entry file of an address: the md5 of its bytes in lower-case hexadecimal.
std::string EntryPath(std::string_view url);

// The file bytes of an entry, and the reverse; a malformed or oversized text gives none and the reason.
std::string Serialize(const CacheEntry& entry);
std::optional<CacheEntry> Parse(std::string_view bytes, std::string& error);

// The entry kept for the address. A damaged one (or one for another address) is deleted with one
// warning line naming it, and there is none.
std::optional<CacheEntry> Load(const std::string& url);
// Keeps a 200 answer that carries a validator and allows storing (no "Cache-Control: no-store"; such an
// answer also drops what was kept), written whole through a temporary file or not at all.
void Store(const std::string& url, const Response& response);

// Deletes entries kept longer than `maxDays` days, damaged ones and left-over temporary files, then the
// oldest until the cache holds at most `maxBytes`. The size limit holds for later stores too.
void StartUpkeep(int32_t maxDays, uint64_t maxBytes);

}  // namespace HttpCache

}  // namespace engine::http
