// Fits a text's font size into its rectangle, one step per physics tick, for 3 s after start.
#include "ui/widgets/text/BMFontScale.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "services/LocalizationManager.h"

// Start records the asset's font size, swaps the key for its translation and starts a 3 s timer;
// until that ends each physics tick runs Fit, and afterwards the size stays. OnEnable must come
// first, since it finds the text and rectangle the others use.
void BMFontScale::OnEnable() {
  mRectTr = GetComponent<engine::RectTransform>();
  mText = GetComponent<engine::Text>();
}

void BMFontScale::Start() {
  if (mText) {
    fontOriginSize = mText->fontSize();
    // The asset's text is a localisation key.
    std::string key = mText->text();
    const auto first = key.find_first_not_of(" \t\r\n");
    const auto last = key.find_last_not_of(" \t\r\n");
    key = first == std::string::npos ? std::string() : key.substr(first, last - first + 1);
    mText->SetText(LocalizationManager::Instance()->GetLocalizedString(key));
  }
  StartCoroutine(StopAfter());
}

engine::Routine BMFontScale::StopAfter() {
  co_await engine::WaitForSeconds{3.0f};
  needUpdate = false;
}

void BMFontScale::FixedUpdate() {
  if (needUpdate) Fit();
}

void BMFontScale::Fit() {
  if (!mText || !mRectTr) return;
  if (min_size < 0) min_size = 0;
  // Caps growth at the asset's size: with limits 10 and 40, an asset size of 24 gives 24 and one
  // of 8 gives 10. The outer max keeps max_size from falling below min_size, which std::clamp
  // requires.
  max_size = std::max(min_size, std::min(fontOriginSize, max_size));
  int32_t size = std::clamp(mText->fontSize(), min_size, max_size);
  mText->SetFontSize(size);
  const float height = mRectTr->rect().height;
  if (mText->preferredHeight() > height && size > min_size) {
    mText->SetFontSize(--size);
    return;  // one step per tick
  }
  while (mText->preferredHeight() < height && size < max_size) mText->SetFontSize(++size);
  // Undoes a growth step that overshot: for a height of 30, with 28 needed at size 22 and 31 at
  // 23, the loop stops at 23 and this returns to 22.
  if (mText->preferredHeight() > height && size > min_size) mText->SetFontSize(--size);
}

ENGINE_REGISTER_COMPONENT(BMFontScale);
