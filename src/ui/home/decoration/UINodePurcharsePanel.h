// The purchase panel beside a bubble: the node's name and price, the lack look when the player cannot pay, and
// on the buy tap the coin flight from the currency bar to the price, the interstitial, then the window's purchase.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/model/HomeDataRows.h"

class UIBubble;

class UINodePurcharsePanel {
 public:
  enum class Offset : int32_t { TopLeft = 0, Top = 1, TopRight = 2, BottomLeft = 3, Bottom = 4, BottomRight = 5 };
  static constexpr int32_t TargetCircleSize = 250;
  static constexpr const char* kInterstitialPlacement = "MONETIZATION_AD_EVENT_PLACEMENT_I_ROOM_FURNITURN_SELECTION_OK";
  using BuyCallback = std::function<void(UIBubble*, const std::shared_ptr<TableRoom_Node>&)>;
  // The lack-of-resource message by resource id; the app puts the game's message box in.
  static inline std::function<void(int32_t resId)> ShowLackResMsgBox;

  // `go`: the drag variant, `click_go`: the tap variant.
  UINodePurcharsePanel(engine::GameObject* go, engine::Transform* screenOrigin, engine::GameObject* click_go);

  void SetBuyCallback(UIBubble* bubble, std::shared_ptr<TableRoom_Node> nodeConfig, BuyCallback buyCallback);
  void SetInfo(const std::shared_ptr<ItemPrice>& costItem, const std::string& nodeName);
  void SetOffset(engine::RectTransform* safeArea);
  void OnBuyClicked();
  // The drag variant: the icon follows the finger; let go inside the target circle, it buys.
  void OnBeginDrag(engine::PointerEventData& eventData);
  void OnDrag(engine::PointerEventData& eventData);
  void OnEndDrag(engine::PointerEventData& eventData);
  void GuideClickBuy() { OnBuyClicked(); }
  engine::Vector3 GetSelectUIFlagPos() const;

  engine::GameObject* gameObject() const { return _gameObject.get(); }
  void SetActive(bool show);
  bool IsShown() const { return _gameObject && _gameObject->activeSelf(); }
  bool IsLackShown() const { return m_ClickLackBg && m_ClickLackBg->activeSelf(); }
  engine::RectTransform* BuyButton() const { return _buyButtonRect.get(); }
  const std::shared_ptr<TableRoom_Node>& CurNode() const { return _curNode; }

 private:
  void RunBuy();
  // Icon to target, both in the panel's own space.
  float DragDistance() const;
  void ShowTargetEffect(bool show);
  static void ShowLack(int32_t resId);

  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Text> _priceText;
  engine::Ref<engine::Image> _iconImage;
  engine::Ref<engine::GameObject> _gameObject;
  engine::Ref<engine::GameObject> _dragVariant;
  engine::Ref<engine::GameObject> _clickVariant;
  engine::Ref<engine::Transform> _buyButton;
  engine::Ref<engine::Transform> _transScreenOrigin;
  engine::Ref<engine::RectTransform> _rectCenter;
  engine::Ref<engine::Transform> _selectUIFlag;
  engine::Ref<engine::RectTransform> _dragGO;
  engine::Ref<engine::RectTransform> _dragParent;
  engine::Ref<engine::RectTransform> _arrow;
  engine::Ref<engine::RectTransform> _dragTarget;
  engine::Ref<engine::RectTransform> _rootRT;
  engine::Ref<engine::Image> _dragImg;
  engine::Ref<engine::GameObject> _targetEffect;
  std::shared_ptr<TableRoom_Node> _curNode;
  bool m_UseDrag = false;
  engine::Ref<engine::Text> m_ClickText;
  engine::Ref<engine::GameObject> m_ClickNormalBg, m_ClickLackBg;
  engine::Ref<engine::Text> m_ClickPriceText;
  engine::Ref<engine::Image> m_ResIcon;
  engine::Ref<engine::GameObject> m_SpecialPanel;
  // "Extra": shown over a node that does not count toward the room's progress.
  engine::Ref<engine::GameObject> m_ExtraTag;
  engine::Ref<engine::RectTransform> _buyButtonRect;
  std::function<void()> _buyCB;
  bool _flying = false;
};
