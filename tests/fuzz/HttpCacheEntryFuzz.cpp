// A response cache entry file: read as text, read back from disk as a request would, and swept by the
// upkeep; what is read whole must write back to the same bytes. Refusals are expected, crashes are findings.
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/net/HttpCache.h"

using namespace engine::http;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  const std::string_view input = fuzzing::Text(data, size);
  std::string error;
  auto entry = HttpCache::Parse(input, error);
  if (entry && HttpCache::Serialize(*entry) != input) std::abort();
  const std::string url = entry ? entry->url : "http://127.0.0.1/fuzz";
  std::filesystem::create_directories(HttpCache::Folder());
  std::ofstream(HttpCache::EntryPath(url), std::ios::binary | std::ios::trunc) << input;
  (void)HttpCache::Load(url);
  std::ofstream(HttpCache::EntryPath(url), std::ios::binary | std::ios::trunc) << input;
  HttpCache::StartUpkeep(7, 1 << 20);
  return 0;
}
