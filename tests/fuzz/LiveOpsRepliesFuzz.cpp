// The live-operations replies and the response envelope as the client reads them: the first byte picks the
// reply, the rest is its body. What parses writes back to the size it says; a segmentation reply is also
// read as the configuration hub reads it (modules with versions only, texts looked up by module).
#include "FuzzSupport.h"

#include <cstdlib>
#include <memory>

#include "config/hub/ConfigHubManager.h"
#include "network/Envelope.h"
#include "network/ProtoWire.h"
#include "network/proto/abtest_api.pb.h"
#include "network/proto/activity.pb.h"
#include "network/proto/ad_mediation.pb.h"
#include "network/proto/bundle_activity.pb.h"
#include "network/proto/leaderboard_api.pb.h"
#include "network/proto/remote_config.pb.h"
#include "network/proto/shop.pb.h"

namespace P = QuenlowSDK::Network::API::Protocol;

namespace {
template <typename T>
std::unique_ptr<google::protobuf::Message> Make() {
  return std::make_unique<T>();
}
using Factory = std::unique_ptr<google::protobuf::Message> (*)();
const Factory kReplies[] = {
    Make<P::SGetABTestConfig>,          Make<P::SListLeaderboard>,           Make<P::SListLeaderboardFriends>,
    Make<P::SUpdateLeaderboard>,        Make<P::SListMultipleLeaderboards>,  Make<P::SUpdateMultipleLeaderboards>,
    Make<P::SGetMultipleLeaderboardsMeInfo>, Make<P::SQuitMultipleLeaderboards>, Make<P::SGetActivities>,
    Make<P::SGetActivityTimes>,         Make<P::SGetBundles>,                Make<P::SGetResBundles>,
    Make<P::SGetNewResBundles>,         Make<P::SGetShopConfig>,             Make<P::SGetSegmentationConfig>,
    Make<P::SGetAdMediationConfigs>,    Make<P::Response>,
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  if (size == 0) return 0;
  auto reply = kReplies[data[0] % (sizeof kReplies / sizeof *kReplies)]();
  if (!reply->ParseFromArray(data + 1, static_cast<int>(size - 1))) return 0;
  if (reply->SerializeAsString().size() != reply->ByteSizeLong()) std::abort();
  (void)QuenlowSDK::Network::API::ProtoWire::Serialize(*reply);
  if (auto* segments = dynamic_cast<P::SGetSegmentationConfig*>(reply.get())) {
    ConfigHubManager::ConfigHubData read(*segments);
    for (const auto& [guid, meta] : read.metaData) {
      if (!segments->group_id_data().count(guid) || !segments->version_code().count(guid)) std::abort();
      (void)read.GetData(guid);
    }
  }
  if (auto* envelope = dynamic_cast<P::Response*>(reply.get()))
    (void)QuenlowSDK::Network::API::ResponseErrno(*envelope);
  return 0;
}
