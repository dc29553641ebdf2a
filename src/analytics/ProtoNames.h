// Enumeration values as code names: the enumeration's own upper-case prefix dropped, the rest in upper camel case.
#pragma once
#include <string>

#include <google/protobuf/descriptor.h>

namespace QuenlowSDK::Network::BI {

// COMMON_GAME_EVENT_TYPE_LOGIN_START in CommonGameEventType gives "LoginStart";
// COMMON_OPS_EVENT_TYPE_XMAS_2019_1 gives "Xmas20191".
std::string EnumCodeName(const google::protobuf::EnumValueDescriptor* value);
// Underscores removed, lower case: the key of the forwarding table.
std::string NormaliseEventName(const std::string& name);

}  // namespace QuenlowSDK::Network::BI
