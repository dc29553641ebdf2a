// Provider groups, defines and the records' text forms.
#include "sdk/plugins/ServiceProviders.h"

#include <algorithm>

#include "framework/utils/TextFormat.h"

namespace Pluvex {

// The labels differ from the field names: pluginId shows m_PluginParam and pluginType shows
// m_PluginName.
std::string PluginDefine::ToString() const {
  return TextFormat::Format("[PluginDefine pluginId({0}), pluginType({1}), pluginVersion({2}))]", m_PluginParam, m_PluginName, m_PluginVersion);
}

namespace PluginStructs {
std::string SDKError::ToString() const {
  return TextFormat::Format("[SDKPluginError err({0}), channelErrno({1}), errmsg({2})]", err, channelErrno, errmsg);
}
std::string ProductInfo::ToString() const {
  return TextFormat::Format("[ProductInfo id:{0} title:{1} price:{2} localePrice:{3} type:{4} description:{5}]", productId, title, price, localePrice, productType, description);
}
}  // namespace PluginStructs

void GroupServiceProvider::AddService(std::shared_ptr<IServiceProvider> provider) {
  // Members are compared by pointer, so two separate objects with the same define both get in. The
  // group shares ownership of what it holds.
  if (!provider || std::find(m_AllService.begin(), m_AllService.end(), provider) != m_AllService.end()) return;
  m_AllService.push_back(std::move(provider));
}

void GroupServiceProvider::DisposePlugin(const std::string& pluginId) {
  while (!m_AllService.empty()) {
    // The copy keeps the member alive through its own DisposePlugin. It is removed only after that
    // call returns, so if the call throws, this member and those before it are still in the group.
    auto member = m_AllService.back();
    member->DisposePlugin(pluginId);
    m_AllService.pop_back();
  }
}

// One tabbed line per member, in the order they were added; an empty group gives "{" and "}" on
// two lines.
std::string GroupServiceProvider::ToString() const {
  std::string out = "{\n";
  for (const auto& member : m_AllService) {
    const auto& d = member->m_PluginDefine;
    out += "\t" + d.m_PluginParam + " " + d.m_PluginName + " " + d.m_PluginVersion + "\n";
  }
  return out + "}\n";
}

void GroupDataStatProvider::TrackEvent(const std::string& eventId, int64_t secondsInUTC, const std::string& infomation) {
  // The group holds plain providers, so the cast picks out the tracking services; other members
  // are passed over without a log line. An exception from one member stops the loop, and the
  // members after it miss the event.
  for (const auto& member : m_AllService)
    if (auto* stat = dynamic_cast<IDataStatProvider*>(member.get())) stat->TrackEvent(eventId, secondsInUTC, infomation);
}

void GroupDataStatProvider::TrackLogin(const PluginStructs::DataStatLogin& login, int64_t secondsInUTC) {
  // Login, purchase and launch all end in TrackEvent under a fixed event name, with the record as
  // JSON text. Renaming an event here changes what each tracking service receives.
  TrackEvent("login", secondsInUTC, FieldsToJson(login).dump());
}

void GroupDataStatProvider::TrackPurchase(const PluginStructs::DataStatPurchase& purchase, int64_t secondsInUTC) {
  TrackEvent("inAppPurchase", secondsInUTC, purchase.ToJson().dump());
}

// A launch has no record, so its text is empty and not an empty JSON object.
void GroupDataStatProvider::TrackLaunch(int64_t secondsInUTC) { TrackEvent("launchApp", secondsInUTC, ""); }

std::optional<std::string> GroupDataStatProvider::GetTrackeeID() {
  for (const auto& member : m_AllService)
    if (auto* stat = dynamic_cast<IDataStatProvider*>(member.get())) {
      // Members are asked in the order they were added and the search stops at the first id, so
      // the order of AddService decides whose id wins.
      std::string id = stat->GetTrackeeID();
      if (!id.empty()) return id;
    }
  return std::nullopt;
}

// Sent only to members that are log sinks; with none the call does nothing.
void GroupLogProvider::SendLog(const std::string& logFilePath) {
  for (const auto& member : m_AllService)
    if (auto* sink = dynamic_cast<ILogProvider*>(member.get())) sink->SendLog(logFilePath);
}

void GroupLogProvider::SendErrorReport(const PluginStructs::PARAMErrorReport& report) {
  for (const auto& member : m_AllService)
    if (auto* sink = dynamic_cast<ILogProvider*>(member.get())) sink->SendErrorReport(report);
}

}  // namespace Pluvex
