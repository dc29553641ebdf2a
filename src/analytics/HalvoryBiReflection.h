// The holder of the game's analytics message descriptor; reading it the first time in a run creates the
// analytics event queue and registers the game's forwarding rows, with their attribution tokens from the
// build's settings ("Settings/AttributionTracking").
#pragma once
#include <string>
#include <unordered_map>

#include <google/protobuf/descriptor.h>
#include <nlohmann/json.hpp>

class HalvoryBiReflection {
 public:
  static constexpr const char* TrackingTokensPath = "Settings/AttributionTracking";
  static constexpr int TrackingRowCount = 39;

  static const google::protobuf::FileDescriptor* Descriptor();
  // Event name to token; a document that is not an object, or a member that is not a text, is left out
  // after one error line naming the file (and the member).
  static std::unordered_map<std::string, std::string> ReadTrackingTokens(const nlohmann::json& data,
                                                                         const std::string& file);
};
