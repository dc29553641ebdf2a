// A batch of analytics envelopes as the server reads it: the batch, then each envelope's payload by its
// payload_type; what reads writes back to the size it says.
#include "FuzzSupport.h"

#include <cstdlib>

#include "network/proto/bi.pb.h"
#include "network/proto/halvory_bi.pb.h"

using QuenlowSDK::Network::API::Protocol::BiEventCommon;
using QuenlowSDK::Network::API::Protocol::CSendEvents;

namespace {
void RoundTrip(const google::protobuf::Message& m) {
  if (m.SerializeAsString().size() != m.ByteSizeLong()) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::SetUpOnce();
  CSendEvents batch;
  if (!batch.ParseFromArray(data, static_cast<int>(size))) return 0;
  RoundTrip(batch);
  for (const auto& event : batch.bi_events()) {
    if (event.payload_type() == "BiEventCommon") {
      BiEventCommon payload;
      if (payload.ParseFromString(event.payload())) RoundTrip(payload);
    } else if (event.payload_type() == "BiEventHalvory") {
      halvory_bi::BiEventHalvory payload;
      if (payload.ParseFromString(event.payload())) RoundTrip(payload);
    }
  }
  return 0;
}
