// Version files and activity resource names from the resource server: the first byte picks the reader; each
// refuses malformed input with a line and never yields an unsafe path.
#include "FuzzSupport.h"

#include <cstdlib>

#include "sdk/asset/AssetUtils.h"
#include "sdk/asset/VersionFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  using QuenlowSDK::Asset::AssetUtils;
  if (data[0] % 2 == 0) {
    if (auto file = QuenlowSDK::Asset::VersionFile::Parse(text, "fuzz")) {
      for (const auto& [name, group] : file->groups)
        for (const auto& [path, md5] : group.files)
          if (!AssetUtils::IsSafeRelativePath(path)) std::abort();
      auto again = QuenlowSDK::Asset::VersionFile::Parse(file->Write(), "fuzz");
      if (!again || again->groups.size() != file->groups.size()) std::abort();
    }
  } else if (auto name = AssetUtils::ReadActivityResName(text)) {
    if (!AssetUtils::IsSafeRelativePath(name->bundlePath)) std::abort();
  }
  return 0;
}
