// The triple-match currency bar: up to three counters each side, a drop-in when windows change, and item
// icons flying on curved paths to or from their counters.
#pragma once
#include <functional>
#include <vector>

#include "economy/ItemBarModel.h"
#include "engine/routines/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/EventDispatcher.h"
#include "ui/UIWindow.h"

class ItemBar;

class UIItemTop : public UIWindowController, public IItemTop {
 public:
  class ItemInfo {
   public:
    int32_t count = 5;
    engine::Ref<engine::Image> icon;
    float speed = 6.0f;
    engine::TweenPtr sequence;
    bool Using = false;
    engine::Ref<engine::GameObject> Item, effect;
    int32_t Id = 0;
    void SetId(int32_t id);
    // The icon's way from `from` to `to`; `onComplete` when it lands.
    void Fly(engine::Transform* from, engine::Transform* to, int32_t index, std::function<void()> onComplete);
    // The path points and the flight time, for a start, an end and the control point's side.
    static std::vector<engine::Vector3> Path(engine::Vector3 start, engine::Vector3 end, engine::Vector3 control, int32_t count);
    static float FlightTime(engine::Vector3 start, const std::vector<engine::Vector3>& path, float speed);
  };

  static UIItemTop* Open();

  void RefreshItemBar(const ItemBarModel::ItemBarData& data) override;
  void RefreshItemBar(std::shared_ptr<ItemBarSlot> left1, std::shared_ptr<ItemBarSlot> left2,
                      std::shared_ptr<ItemBarSlot> right, ItemBarModel::ItemBarStyle style,
                      std::shared_ptr<ItemBarSlot> left3, std::shared_ptr<ItemBarSlot> right2,
                      std::shared_ptr<ItemBarSlot> right3);
  void PlayAnimation();
  void PlayItemFlyAnimation(int32_t id, int32_t count, engine::Transform* from, engine::Transform* to,
                            std::function<void()> onArrive, std::function<void()> onComplete) override;
  void PlayBoosterAnimation(bool isEnter, std::function<void()> onComplete = nullptr);
  void Update() override;
  engine::GameObject* GetLeftBar() const;
  engine::GameObject* GetRightBar() const;
  void DeleteDelayNum();
  bool OnBack() override { return false; }

  bool isFirst = false;
  engine::Ref<ItemBar> left1, left2, left3, right, right2, right3;
  engine::Ref<engine::GameObject> root, hide, item, mask, rightPlaceHold, leftPlaceHold;
  engine::Ref<engine::RectTransform> top, transBooster;
  engine::TweenPtr tweener, itemTween;
  std::vector<ItemInfo> items;
  bool isShowBoosterFly = false;
  float preCloseBoosterFlyTimer = -1.0f;

 protected:
  void PrivateAwake() override;
  void OnOpenWindow(const WindowArgs& args) override;
  void OnCloseWindow(bool destroy) override;
  void OnDestroy() override;
  using UIWindowController::OnOpenWindow;

 private:
  void OnWindowChanged(Framework::BaseEvent& evt);
  void StopListening();
  ItemInfo& TakeIcon(int32_t id);
  std::vector<ItemBar*> Bars() const;
  Framework::EventListener windowChanged_;
  bool listening_ = false;
};
