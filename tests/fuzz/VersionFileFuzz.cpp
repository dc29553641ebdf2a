// Version files and activity resource names from the resource server: the first byte picks the reader; each
// refuses malformed input with a line, never yields an unsafe path, and a file read writes back the same.
#include "FuzzSupport.h"

#include <cstdlib>

#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/VersionInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  using QuenlowSDK::Asset::AssetUtils;
  if (data[0] % 2 == 0) {
    if (auto file = QuenlowSDK::Asset::VersionInfo::Parse(text, "fuzz")) {
      for (const auto& [name, group] : file->ResGroups)
        for (const auto& [path, info] : group->AssetBundles)
          if (!AssetUtils::IsSafeRelativePath(path)) std::abort();
      const std::string written = file->ToJson();
      auto again = QuenlowSDK::Asset::VersionInfo::Parse(written, "fuzz");
      if (!again || again->ToJson() != written) std::abort();
    }
  } else if (auto name = AssetUtils::ReadActivityResName(text)) {
    if (!AssetUtils::IsSafeRelativePath(name->bundlePath)) std::abort();
  }
  return 0;
}
