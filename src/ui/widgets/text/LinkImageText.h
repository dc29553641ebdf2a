// A rich text whose <a href=...> links answer a tap: a tap on a link's glyphs hands its address to the link
// opener. It sits beside the text element, which must be a raycast target.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventSystem.h"

class LinkImageText : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  struct Link {
    std::string url;
    int32_t begin = 0;  // byte offsets of the link's shown text in the source, [begin, end)
    int32_t end = 0;
  };
  // The links of a rich text, in order; a tag without its close runs to the end of the text, and quotes
  // around the address are dropped.
  static std::vector<Link> Links(const std::string& text);
  // The address of the link whose shown text holds the source byte, or none.
  static std::optional<std::string> LinkAt(const std::string& text, int32_t sourceIndex);

  void OnPointerClick(engine::PointerEventData& eventData) override;
};
