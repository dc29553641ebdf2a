// Link taps on a rich text.
#include "ui/widgets/text/LinkImageText.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"

namespace {
// Finds the links in a rich text's source and opens the one whose glyph was tapped. Links records
// each link's shown text as a byte range, LinkAt picks the range that holds a given byte, and
// OnPointerClick supplies that byte from the first glyph under the tap. Glyph source indices and
// link ranges must therefore count bytes in the same string. Tags match only in this exact
// lower-case form.
constexpr std::string_view kOpen = "<a href=";
constexpr std::string_view kClose = "</a>";
}  // namespace

std::vector<LinkImageText::Link> LinkImageText::Links(const std::string& text) {
  std::vector<Link> links;
  size_t at = 0;
  while ((at = text.find(kOpen, at)) != std::string::npos) {
    const size_t tagEnd = text.find('>', at + kOpen.size());
    if (tagEnd == std::string::npos) break;
    std::string url = text.substr(at + kOpen.size(), tagEnd - at - kOpen.size());
    // The length test leaves a lone quote as it is, since its size of 1 would make size - 2 wrap
    // round.
    if (url.size() >= 2 && (url.front() == '"' || url.front() == '\'') && url.back() == url.front())
      url = url.substr(1, url.size() - 2);
    const size_t close = text.find(kClose, tagEnd + 1);
    const size_t end = close == std::string::npos ? text.size() : close;
    // With an opening tag of 12 bytes at offset 0 and Go as the shown text, tagEnd is 11 and the
    // range is [12, 14).
    links.push_back({std::move(url), static_cast<int32_t>(tagEnd + 1), static_cast<int32_t>(end)});
    // Scanning resumes at the close, so an opening tag inside a link's text makes no link of its
    // own.
    at = end;
  }
  return links;
}

std::optional<std::string> LinkImageText::LinkAt(const std::string& text, int32_t sourceIndex) {
  for (auto& link : Links(text))
    if (sourceIndex >= link.begin && sourceIndex < link.end) return std::move(link.url);
  return std::nullopt;
}

void LinkImageText::OnPointerClick(engine::PointerEventData& eventData) {
  auto text = gameObject()->GetComponent<engine::Text>();
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (!text || !rect || !text->supportRichText) return;
  engine::Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, eventData.position,
                                                                       eventData.pressEventCamera(), local))
    return;
  for (const engine::TextGlyph& glyph : text->GetGlyphs()) {
    // The glyph's cell rather than its ink: its advance across, its line's height up and down, so a tap
    // between two letters or on a short one still lands.
    const float left = std::min(glyph.bottomLeft.x, glyph.topLeft.x);
    const float right = std::max({glyph.bottomRight.x, glyph.topRight.x, left + glyph.advance});
    const float size = static_cast<float>(glyph.fontSize);
    // At size 20 the cell reaches at least 6 below the baseline and 20 above it.
    const float bottom = std::min({glyph.bottomLeft.y, glyph.bottomRight.y, glyph.baseline - 0.3f * size});
    const float top = std::max({glyph.topLeft.y, glyph.topRight.y, glyph.baseline + size});
    if (local.x < left || local.x > right || local.y < bottom || local.y > top) continue;
    if (auto url = LinkAt(text->text(), glyph.sourceIndex)) engine::UrlOpener::OpenURL(*url);
    // The first glyph hit settles the tap, even when it belongs to no link.
    return;
  }
}

ENGINE_REGISTER_COMPONENT(LinkImageText);
