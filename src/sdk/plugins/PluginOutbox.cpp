// The desktop plug-ins' outbox file and the masks.
#include "sdk/plugins/PluginOutbox.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Pluvex {

// Sends a line to the game log and then appends it to a file, one locked write at a time, and
// blanks out secrets in texts. Logging comes first, so a line still reaches the log when there is
// no data folder.
void PluginOutbox::Write(const std::string& line) {
  engine::Debug::Log(line);
  const std::string& folder = engine::Application::persistentDataPath();
  if (folder.empty()) return;
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::ofstream out(folder + "/" + kFileName, std::ios::app | std::ios::binary);
  if (out) out << line << '\n';
}

std::string PluginOutbox::Mask(std::string_view secret) {
  if (secret.empty()) return "";
  // The limit keeps a short text from showing half or more of itself: "abcdefgh" gives "***",
  // "abcdefghi" gives "***fghi".
  if (secret.size() <= 8) return "***";
  return "***" + std::string(secret.substr(secret.size() - 4));
}

std::string PluginOutbox::MaskQuery(std::string_view query) {
  std::string out;
  size_t question = query.find('?');
  if (question != std::string_view::npos) {
    out.assign(query.substr(0, question + 1));
    query.remove_prefix(question + 1);
  }
  bool first = true;
  while (true) {
    size_t amp = query.find('&');
    // Without a further "&", substr(0, npos) takes the whole rest, so the last piece is written
    // before the loop ends.
    std::string_view piece = query.substr(0, amp);
    if (!first) out += '&';
    first = false;
    size_t eq = piece.find('=');
    out += eq == std::string_view::npos ? std::string(piece) : std::string(piece.substr(0, eq)) + "=***";
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return out;
}

}  // namespace Pluvex
