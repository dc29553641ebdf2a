// The holder of the game's analytics message descriptor; reading it the first time runs the one-time
// set-up that creates the analytics event queue (the forwarding rows of game events are still to come).
#pragma once
#include <google/protobuf/descriptor.h>

class HalvoryBiReflection {
 public:
  static const google::protobuf::FileDescriptor* Descriptor();
};
