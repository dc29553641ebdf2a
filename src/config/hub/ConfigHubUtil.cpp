// Hub logs go to the SDK log with the hub's prefix.
#include "config/hub/ConfigHubUtil.h"

#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"

std::string MetaData::ToString() const {
  return TextFormat::Format("(ios<{0}> android<{1}> group<{2}>)", VersionIOS, VersionAndroid, GroupId);
}

void ConfigHubUtil::L(const std::string& text) { QuenlowSDK::DebugUtil::Log("{0}", "ConfigHub -> " + text); }
void ConfigHubUtil::E(const std::string& text) { QuenlowSDK::DebugUtil::LogError("{0}", "ConfigHub -> " + text); }

std::string ConfigHubUtil::DebugString(const std::string& s) {
  // Counted in characters, so the cut never falls inside one.
  constexpr size_t kKeep = 200;
  size_t characters = 0;
  for (size_t at = 0; at < s.size(); ++at) {
    if ((static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) continue;  // a continuation byte
    if (characters++ == kKeep) return s.substr(0, at) + "...";
  }
  return s;
}
