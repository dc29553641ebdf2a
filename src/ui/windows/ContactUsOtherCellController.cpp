// The support cell's links.
#include <regex>

#include "framework/utils/TextFormat.h"
#include "ui/windows/ContactUsOtherCellController.h"

std::string ContactUsOtherCellController::LinkMessage(const std::string& message) {
  static const std::regex address(R"(https?://([\w-]+\.)+[\w-]+(/[\w\-./?%&=]*)?)");
  std::string out;
  auto last = message.cbegin();
  for (std::sregex_iterator it(message.begin(), message.end(), address), end; it != end; ++it) {
    out += EscapeRichText(std::string(last, message.cbegin() + it->position()));
    out += TextFormat::Format("<a href={0}>{0}</a>", it->str());
    last = message.cbegin() + it->position() + it->length();
  }
  out += EscapeRichText(std::string(last, message.cend()));
  return out;
}

ENGINE_REGISTER_COMPONENT(ContactUsOtherCellController, ContactUsCellBase);
