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
  if (s.empty()) return {};
  if (s.size() <= 200) return s;
  return s.substr(0, 200) + "...";
}
