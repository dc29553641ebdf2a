// An entrance column: a vertical scroll view whose content holds the views of the registry's entrances for
// its area, in the registry's order, with up and down arrows once more than four entrances show.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/routines/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/core/EventDispatcher.h"
#include "progress/entrances/EntranceAreaView.h"
#include "ui/entrance/UIMainControlBase.h"

class UIEntranceAreaBase : public UIMainControlBase, public EntranceAreaView {
 public:
  UIEntranceAreaBase();
  void Awake() override;
  void OnDestroy() override;

  void SetArea(const std::string& areaId) override { _areaId = areaId; }
  const std::string& AreaId() const { return _areaId; }
  engine::Transform* Content() const override { return content.get(); }
  virtual void OnEventsValueChanged(engine::Vector2 v);
  virtual void OnEntranceUpdate(Framework::BaseEvent& evt);
  virtual void UpdateEntrance();
  void ScrollTo(const std::string& entityType, float timer, std::function<void()> action) override;

  bool ShowArrow = true;
  bool Scrolling() const { return static_cast<bool>(tween); }

 protected:
  std::string _areaId;
  engine::Ref<engine::GameObject> _btUp, _btDown, _btUpRed, _btDownRed;
  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<engine::RectTransform> content;
  engine::TweenPtr tween;

 private:
  engine::EventToken scrollToken{};
  bool listensToScroll = false;
  Framework::EventListener updateListener;
};
