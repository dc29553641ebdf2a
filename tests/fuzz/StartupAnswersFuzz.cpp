// The start-up checks' outside texts: the server's app-version answer, the engine version of a local version
// file and the addresses the URL fetcher keys. The first byte picks the reader; none may crash, a refused
// answer is one line, and every key is a plain file name of 32 hexadecimal digits (or empty).
#include "FuzzSupport.h"

#include <cstdlib>

#include "sdk/asset/NetworkFileIOManager.h"
#include "sdk/asset/VersionManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  switch (data[0] % 3) {
    case 0: QuenlowSDK::Asset::VersionManager::ReadAppVersionConfig(text, "fuzz"); break;
    case 1: {
      int32_t major = 0, minor = 0, patch = 0;
      QuenlowSDK::Asset::VersionManager::GetHostVersion(text, major, minor, patch);
      break;
    }
    default: {
      const std::string key = QuenlowSDK::NetworkFileIOManager::Url2Key(text);
      if (text.empty() != key.empty()) std::abort();
      if (!key.empty() && (key.size() != 32 || key.find_first_not_of("0123456789abcdef") != std::string::npos))
        std::abort();
    }
  }
  return 0;
}
