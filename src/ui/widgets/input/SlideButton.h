// One button of a sliding bottom bar tied to one full-screen page; pages sit side by side a page apart.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/media/Animator.h"
#include "engine/routines/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/SlideCompanion.h"

class SlideButton {
 public:
  static constexpr float PageWidth = 1080.0f;
  // The distance between two pages: PageWidth, or the bound page's width when it is wider.
  float PageStride() const;

  void Init(int32_t index, engine::Button* button, std::function<void(int32_t)> click_cb);
  // Builds the page's content from `res_path` ("_Pad" variant on tablet screens) under `t`; none for an empty path.
  template <typename T>
  T* Bind(engine::RectTransform* t, const std::string& res_path) {
    _bind = t;
    engine::GameObject* go = InstantiatePage(t, res_path);
    return go ? go->AddComponent<T>().get() : nullptr;
  }
  // A page with no template of its own.
  void Bind(engine::RectTransform* t) { _bind = t; }
  void OnBtnClicked();
  void Play(const std::string& state);
  void UpdateBindPos(int32_t cur_index, bool instantly, bool is_reset);
  void AddCompanion(std::shared_ptr<SlideCompanion> companion) { m_Companions.push_back(std::move(companion)); }
  // `move_diff` is the drag distance as a fraction of a page.
  void Slide(int32_t cur_index, float move_diff);
  engine::RectTransform* BindRect() const { return _bind.get(); }

 private:
  engine::GameObject* InstantiatePage(engine::RectTransform* t, const std::string& res_path);

  int32_t _index = 0;
  std::function<void(int32_t)> _click_cb;
  engine::Ref<engine::Animator> _ani;
  engine::Ref<engine::RectTransform> _bind;
  engine::TweenPtr _tweener;
  std::vector<std::shared_ptr<SlideCompanion>> m_Companions;
};
