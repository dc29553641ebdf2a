// One-time analytics set-up behind the descriptor.
#include "analytics/HalvoryBiReflection.h"

#include "analytics/BIManager.h"
#include "network/proto/halvory_bi.pb.h"

const google::protobuf::FileDescriptor* HalvoryBiReflection::Descriptor() {
  // Not a function-local static: a test reset drops the queue, and the next start-up must make it again.
  QuenlowSDK::Network::BI::BIManager::Instance();
  return halvory_bi::BiEventHalvory::descriptor()->file();
}
