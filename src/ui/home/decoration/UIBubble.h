// A decoration bubble over a node of the room: the node's item-type icon on a themed background, the normal
// look and the three preview looks, the host hint, and its tap; and the pinned layout marker beside it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/media/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/TimeScheduler.h"
#include "framework/scene/GameObjectWrapper.h"
#include "home/model/HomeDataRows.h"
#include "home/decoration/BubbleFDG.h"

class UIBubble : public Framework::Wrapper::UIGameObjectWrapper, public Home::Story::IFDGNode {
 public:
  using OnClick = std::function<void(UIBubble*, const std::shared_ptr<TableRoom_Node>&, bool)>;
  static constexpr const char* kAtlas = "UICommonAtlas";

  UIBubble(std::shared_ptr<TableRoom_Node> nodeConfig, engine::GameObject* go, bool preview, OnClick onBubbleClick);
  ~UIBubble() override;

  // Re-reads the node's state: icon, background, looks and the host hint.
  void UpdateStatus(bool preview);
  float Size() const override;
  int32_t Id() const override { return _nodeConfig->id; }
  bool IsPin() const override { return false; }
  engine::Vector3 GetPosition(engine::Space space) const override { return GameObjectWrapper::GetPosition(space); }
  std::shared_ptr<engine::Sprite> IconSprite() const;
  const std::shared_ptr<TableRoom_Node>& NodeConfig() const { return _nodeConfig; }
  // The background sprite's name for the node's markers and status.
  static std::string GetIconBGName(const TableRoom_Node& row);
  // The tap of any look (public for the guide actions and tests).
  void onClick();

 private:
  engine::Ref<engine::RectTransform> _goRect;
  engine::Ref<engine::Image> _img;
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Transform> _normalTransform;
  engine::Ref<engine::Transform> _finishedTransform;
  engine::Ref<engine::Transform> _unFinishTransform;
  engine::Ref<engine::Transform> _lockTransform;
  engine::Ref<engine::Transform> _newTransform;
  engine::Ref<engine::GameObject> _hintGo;
  OnClick _clickOnBubbleClick;
  std::shared_ptr<TableRoom_Node> _nodeConfig;
  engine::Coroutine _triggerTask;
};

// A pinned layout node: movable bubbles are pushed away from it.
class UIBubbleIcon : public Framework::Wrapper::UIGameObjectWrapper, public Home::Story::IFDGNode {
 public:
  UIBubbleIcon(int32_t nodeId, engine::GameObject* go);
  int32_t Id() const override { return _id; }
  float Size() const override;
  bool IsPin() const override { return true; }
  engine::Vector3 GetPosition(engine::Space space) const override { return GameObjectWrapper::GetPosition(space); }

 private:
  engine::Ref<engine::RectTransform> _goRect;
  int32_t _id = 0;
};
