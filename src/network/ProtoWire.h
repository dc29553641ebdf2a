// The wire form of the server's messages where it departs from the protobuf library's own: in a map entry
// a key or value equal to its default is left out, so an entry of defaults is an empty record; and the one
// text form of every message.
#pragma once
#include <string>

#include <google/protobuf/message.h>

namespace QuenlowSDK::Network::API {

// The text form of every generated message: no message is turned into text anywhere.
inline constexpr const char* kMessageText = "pb::JsonFormatter.ToDiagnosticString not supported on Native Platform";

class ProtoWire {
 public:
  // The message's bytes; the library's own for a message that holds no map at any depth.
  static std::string Serialize(const google::protobuf::Message& message);
  // Whether a message of this type can hold a map, directly or in a nested message.
  static bool HoldsMaps(const google::protobuf::Descriptor* type);
};

}  // namespace QuenlowSDK::Network::API
