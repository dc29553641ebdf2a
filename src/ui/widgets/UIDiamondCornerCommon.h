// The shared diamond counter of windows: the diamonds held, following every change, with an optional add button
// that opens the shop.
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"

class UIDiamondCornerCommon : public engine::Behaviour {
 public:
  // Attaches the counter to `t` (once); "Text" shows the count, "ButtonAdd" is the add button.
  static UIDiamondCornerCommon* AddOn(engine::GameObject* t, bool show_add);
  std::function<void()> ClickCB;
  void Refresh();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAddClicked();
  engine::Ref<engine::Text> m_Text;
  Framework::EventListener m_Listener;
  bool m_Listening = false;
};
