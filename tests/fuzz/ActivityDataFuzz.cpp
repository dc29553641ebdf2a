// Live-activity data from outside: the scheduler's four tables, the seasonal design data with a control row,
// and the server's activity reply as protobuf and as its JSON mapping. The first byte picks the reader; each
// refuses a malformed text by throwing or answering false, which its caller reports.
#include "FuzzSupport.h"

#include <exception>

#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "config/tables/ActivityConfigManager.h"
#include "network/proto/activity.pb.h"
#include "progress/activity/ActivityDataManager.h"
#include "progress/activity/ActivityState.h"
#include "progress/activity/ProxyBase.h"

namespace {
using Quenlow::Config::ParseArrayFile;
using QuenlowSDK::Network::API::Protocol::SGetResActivities;

void Touch(const SGetResActivities& reply) {
  for (const auto& entry : reply.activities()) {
    (void)::Activity::GuidOf(entry);
    (void)::Activity::ParseState(entry.activity_sub_type());
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  std::string text(fuzzing::Text(data + 1, size - 1));
  try {
    switch (data[0] % 7) {
      case 0: ParseArrayFile<Quenlow::Config::Activity::Base>(text); break;
      case 1: ParseArrayFile<Quenlow::Config::Activity::Define>(text); break;
      case 2: ParseArrayFile<Quenlow::Config::Activity::Group>(text); break;
      case 3:
        for (const auto& row : ParseArrayFile<Quenlow::Config::Activity::Entity>(text)) (void)::Activity::ParseState(row.StartNextActivityState);
        break;
      case 4: {
        auto* manager = ActivityDataManager::Instance();
        manager->InitConfigsFromText(text);
        (void)manager->GetActivityRawData("bonus");
        (void)manager->GetActivityBonus(1);
        break;
      }
      case 5: {
        for (auto& row : ParseArrayFile<ActivityControlDataJson>(text)) row.Parse();
        break;
      }
      case 6: {
        SGetResActivities reply;
        if (reply.ParseFromString(text)) Touch(reply);
        SGetResActivities fromJson;
        if (google::protobuf::util::JsonStringToMessage(text, &fromJson).ok()) Touch(fromJson);
        break;
      }
    }
  } catch (const std::exception&) {
  }
  return 0;
}
