// Code names of enumeration values.
#include "analytics/ProtoNames.h"

#include <cctype>

namespace QuenlowSDK::Network::BI {

namespace {
// Puts an underscore before each capital but the first and one at the end: "CommonGameEventType"
// gives "COMMON_GAME_EVENT_TYPE_".
std::string UpperSnake(const std::string& camel) {
  std::string out;
  for (size_t i = 0; i < camel.size(); ++i) {
    char c = camel[i];
    if (i > 0 && std::isupper(static_cast<unsigned char>(c))) out += '_';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out + "_";
}
}  // namespace

std::string EnumCodeName(const google::protobuf::EnumValueDescriptor* value) {
  if (!value) return {};
  std::string name = value->name();
  std::string prefix = UpperSnake(value->type()->name());
  // The strict comparison keeps a value named exactly like the prefix from becoming empty; a name
  // without the prefix is used whole.
  if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) name = name.substr(prefix.size());
  std::string out;
  bool upper = true;
  char prev = 0;
  for (char c : name) {
    if (c == '_') {
      upper = true;
      prev = c;
      continue;
    }
    // A letter straight after a digit starts a new word even without an underscore: "ROOM_1ST"
    // gives "Room1St".
    bool afterDigit = std::isdigit(static_cast<unsigned char>(prev)) && std::isalpha(static_cast<unsigned char>(c));
    out += (upper || afterDigit) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                 : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    upper = false;
    prev = c;
  }
  return out;
}

// Lets different spellings of one event meet: "LOGIN_START" and "LoginStart" both give
// "loginstart".
std::string NormaliseEventName(const std::string& name) {
  std::string out;
  for (char c : name)
    if (c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace QuenlowSDK::Network::BI
