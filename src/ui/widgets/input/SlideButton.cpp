// One button of a sliding bottom bar and the page it slides.
#include "ui/widgets/input/SlideButton.h"

#include "services/HapticService.h"
#include "engine/routines/TweenShortcuts.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "framework/core/SfxNameConst.h"
#include "ui/UIRoot.h"

void SlideButton::Init(int32_t index, engine::Button* button, std::function<void(int32_t)> click_cb) {
  _index = index;
  _click_cb = std::move(click_cb);
  if (!button) return;
  button->onClick.AddListener([this] { OnBtnClicked(); });
  _ani = button->GetComponent<engine::Animator>();
}

engine::GameObject* SlideButton::InstantiatePage(engine::RectTransform* t, const std::string& res_path) {
  if (res_path.empty() || !t) return nullptr;
  const std::string path = IsPadScreen() ? res_path + "_Pad" : res_path;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(path);
  if (!prefab) return nullptr;
  return engine::Instantiate(prefab, t).get();
}

void SlideButton::OnBtnClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (_click_cb) _click_cb(_index);
}

void SlideButton::Play(const std::string& state) {
  if (_ani) _ani->Play(state);
}

// Pages sit a page width apart: 1080 units, or the page's own width on a screen wider than 9:16, where 1080
// would leave the neighbouring pages lying over the edges of the one shown.
float SlideButton::PageStride() const {
  const float own = _bind ? _bind->rect().width : 0.0f;
  return own > PageWidth ? own : PageWidth;
}

void SlideButton::UpdateBindPos(int32_t cur_index, bool instantly, bool is_reset) {
  const float dest = static_cast<float>(_index - cur_index) * PageStride();
  if (_tweener) _tweener->Pause();
  if (_bind) {
    if (instantly)
      _bind->SetAnchoredPosition(engine::Vector2(dest, 0.0f));
    else
      _tweener = engine::tween::DOAnchorPosX(_bind.get(), dest, 0.4f);
  }
  for (auto& companion : m_Companions) companion->SlideX(dest, is_reset ? 0.2f : 0.4f, instantly);
}

void SlideButton::Slide(int32_t cur_index, float move_diff) {
  const float x = (static_cast<float>(_index - cur_index) + move_diff) * PageStride();
  if (_bind) _bind->SetAnchoredPosition(engine::Vector2(x, 0.0f));
  for (auto& companion : m_Companions) companion->SlideX(x, 0.0f, true);
}
