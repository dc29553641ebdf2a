// What the desktop plug-ins would send: one line per outside call, to the game log and to "sdk-outbox.log" in
// the data folder; and the masks that keep tokens and link queries out of logs and analytics.
#pragma once
#include <string>
#include <string_view>

namespace Pluvex {

class PluginOutbox {
 public:
  static constexpr const char* kFileName = "sdk-outbox.log";
  // Appends the line to the game log and to the outbox file (no file while the data folder is not set).
  static void Write(const std::string& line);
  // "***" followed by the last four characters of a text longer than eight, else "***"; empty stays empty.
  static std::string Mask(std::string_view secret);
  // A query ("a=1&b=2", with or without a leading part up to "?") with every value written as "***".
  static std::string MaskQuery(std::string_view query);
};

}  // namespace Pluvex
