// The node purchase panel: price and lack look, the buy tap with its coin flight and interstitial.
#include "ui/home/decoration/UINodePurcharsePanel.h"

#include <cmath>
#include <limits>

#include "economy/CurrencyUtils.h"
#include "economy/ResourceId.h"
#include "framework/scene/TransformFly.h"
#include "economy/UserData.h"
#include "framework/utils/CommonUtilsLog.h"
#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/decoration/BubbleLabelInfo.h"
#include "monetisation/AdSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/HapticService.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/UIRoot.h"
#include "ui/widgets/input/DragEventListener.h"
#include "ui/windows/UITouchMaskController.h"

namespace {
// A null root gives null without a log line, so an absent variant stays quiet; a missing child
// under a real root is logged with its path.
engine::Transform* Under(engine::GameObject* root, const char* path) {
  if (!root) return nullptr;
  engine::Transform* t = root->transform()->Find(path);
  if (!t) CommonUtils::LogWarning(std::string("UINodePurcharsePanel: no child ") + path + " under " + root->name);
  return t;
}
// A null root, a missing child and a missing component all end in an empty Ref, which is why the
// methods below test their references before use. Only the missing child is logged.
template <typename T>
engine::Ref<T> At(engine::GameObject* root, const char* path) {
  engine::Transform* t = Under(root, path);
  return engine::Ref<T>(t ? t->gameObject()->GetComponent<T>().get() : nullptr);
}
// The RectTransform is the object's transform itself, so a cast does the work of a component
// lookup. A plain Transform, or null, comes out as an empty Ref.
engine::Ref<engine::RectTransform> RectAt(engine::GameObject* root, const char* path) {
  engine::Transform* t = Under(root, path);
  return engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(t));
}
engine::Ref<engine::GameObject> ObjAt(engine::GameObject* root, const char* path) {
  engine::Transform* t = Under(root, path);
  return engine::Ref<engine::GameObject>(t ? t->gameObject() : nullptr);
}
}  // namespace

// Both variants are wired whichever is in use, and m_UseDrag, set by its initialiser in the class,
// picks the one that becomes _gameObject. The listeners capture this, so the panel must stay alive
// and in place while its objects can still send events.
UINodePurcharsePanel::UINodePurcharsePanel(engine::GameObject* go, engine::Transform* screenOrigin,
                                           engine::GameObject* click_go)
    : _dragVariant(go), _clickVariant(click_go), _transScreenOrigin(screenOrigin) {
  _gameObject = m_UseDrag ? _dragVariant : _clickVariant;
  if (go) {
    _titleText = At<engine::Text>(go, "BuyButton/TitleText");
    _priceText = At<engine::Text>(go, "BuyButton/PriceGroup/NumberText");
    _iconImage = At<engine::Image>(go, "BuyButton/PriceGroup/CoinImage");
    _buyButton = engine::Ref<engine::Transform>(Under(go, "BuyButton"));
    _rectCenter = RectAt(go, "TargetFrame");
    _selectUIFlag = engine::Ref<engine::Transform>(Under(go, "SelectUIFlag"));
    _dragGO = RectAt(go, "BuyButton/DragButton/DragObject");
    _dragParent = RectAt(go, "BuyButton/DragButton");
    _arrow = RectAt(go, "Arrow");
    _dragTarget = RectAt(go, "TargetPos");
    _dragImg = At<engine::Image>(go, "BuyButton/DragButton/DragObject/Icon");
    _targetEffect = ObjAt(go, "TargetPos/Particle System");
    if (_dragGO) {
      auto drag = _dragGO->gameObject()->GetComponent<DragEventListener>();
      // The listener is reused if the object has one, so a second panel built on the same object
      // replaces the handlers and does not add a second listener.
      if (!drag) drag = _dragGO->gameObject()->AddComponent<DragEventListener>();
      drag->onBeginDrag = [this](engine::PointerEventData& e) { OnBeginDrag(e); };
      drag->onDrag = [this](engine::PointerEventData& e) { OnDrag(e); };
      drag->onEndDrag = [this](engine::PointerEventData& e) { OnEndDrag(e); };
    }
  }
  if (auto* root = _gameObject.get()) _rootRT = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(root->transform()));
  if (click_go) {
    m_ClickText = At<engine::Text>(click_go, "BuyGroup/NameGroup/NameText");
    m_ClickNormalBg = ObjAt(click_go, "BuyGroup/BuyButton/UIBgNormal");
    m_ClickLackBg = ObjAt(click_go, "BuyGroup/BuyButton/UIBgNoMoney");
    m_ClickPriceText = At<engine::Text>(click_go, "BuyGroup/BuyButton/PriceGroup/NumberText");
    m_ResIcon = At<engine::Image>(click_go, "BuyGroup/BuyButton/PriceGroup/CoinImage");
    m_SpecialPanel = ObjAt(click_go, "BuyGroup/NameGroup/Special");
    m_ExtraTag = ObjAt(click_go, "BuyGroup/ExtraTag");
    _buyButtonRect = RectAt(click_go, "BuyGroup/BuyButton");
    if (auto button = At<engine::Button>(click_go, "BuyGroup/BuyButton")) {
      // Clearing first keeps one tap to one purchase call when a panel is built again on the same
      // button.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this] { OnBuyClicked(); });
    }
  }
  if (go) go->SetActive(m_UseDrag);
  if (click_go) click_go->SetActive(!m_UseDrag);
}

void UINodePurcharsePanel::SetActive(bool show) {
  if (_gameObject) _gameObject->SetActive(show);
}

// Call this before SetInfo, which reads _curNode for the special panel and the extra tag.
// nodeConfig is dereferenced at once and must not be null.
void UINodePurcharsePanel::SetBuyCallback(UIBubble* bubble, std::shared_ptr<TableRoom_Node> nodeConfig,
                                          BuyCallback buyCallback) {
  _curNode = nodeConfig;
  if (const TableRoom_ItemType* type = HomeDataConfigManager::Instance()->GetTableItemType(nodeConfig->nod_Type_ItemType))
    if (_dragImg)
      _dragImg->SetSprite(QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant("UICommonAtlas", type->item_RoomRes));
  // The closure shares ownership of the config, so the config lives as long as the callback;
  // bubble is a bare pointer and must outlive it.
  _buyCB = [bubble, nodeConfig, buyCallback = std::move(buyCallback)] {
    if (buyCallback) buyCallback(bubble, nodeConfig);
  };
}

// Fills the widgets of both variants. A null price leaves the former texts and colours standing.
void UINodePurcharsePanel::SetInfo(const std::shared_ptr<ItemPrice>& costItem, const std::string& nodeName) {
  if (!costItem) return;
  const auto res = static_cast<ResourceId>(costItem->ToResource());
  auto icon = UserData::GetResourceIcon(res, UserData::ResourceSubType::Normal);
  const std::string cost = std::to_string(costItem->cost);
  if (_iconImage) {
    _iconImage->SetSprite(icon);
    if (_priceText) _priceText->SetText(cost);
    if (_titleText) _titleText->SetText(nodeName);
  }
  if (m_ClickText) m_ClickText->SetText(nodeName);
  if (m_ClickPriceText) m_ClickPriceText->SetText(cost);
  // Strictly less, so an exact balance is enough: with a cost of 100, 99 shows the lack look and
  // 100 the normal one. The look is a snapshot; the buy paths ask CanAford again.
  const bool lack = UserData::Instance()->GetRes(res) < costItem->cost;
  if (m_ClickLackBg) m_ClickLackBg->SetActive(lack);
  if (m_ClickNormalBg) m_ClickNormalBg->SetActive(!lack);
  if (m_ClickPriceText) m_ClickPriceText->SetColor(lack ? engine::Color::red() : engine::Color::white());
  if (m_ResIcon) m_ResIcon->SetSprite(icon);
  if (m_SpecialPanel) m_SpecialPanel->SetActive(_curNode && _curNode->useSpecialPanel == 1);
  // A node that is no main node is bought for its looks: the room's progress does not move.
  if (m_ExtraTag) m_ExtraTag->SetActive(_curNode && _curNode->node_Type != 1);
}

void UINodePurcharsePanel::ShowLack(int32_t resId) {
  // Calling an empty std::function throws, so until the app has set the handler the lack is only
  // logged.
  if (ShowLackResMsgBox)
    ShowLackResMsgBox(resId);
  else
    CommonUtils::LogWarning("UINodePurcharsePanel: no lack message for resource " + std::to_string(resId));
}

// The price is read from the live node, not from what SetInfo displayed. A tap during a running
// flight is dropped by _flying, so one flight leads to one purchase.
void UINodePurcharsePanel::OnBuyClicked() {
  HapticService::Vibrate();
  if (!_curNode || _flying) return;
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  RoomNode* node = room ? room->GetNode(_curNode->id) : nullptr;
  if (!node) return;
  const ItemData price = node->Price();
  if (!UserData::Instance()->CanAford(price)) {
    ShowLack(price.id);
    return;
  }
  // Only a coin price gets the flight and the interstitial; other resources go straight to the
  // purchase.
  if (price.id != static_cast<int32_t>(ResourceId::Coin)) {
    RunBuy();
    return;
  }
  // Mask and flag are set before the flight starts because its end callback releases both; set
  // afterwards, they would stay on if the callback ran at once.
  UITouchMaskController::ShowMask(20);
  _flying = true;
  TransformFly::FlyData fly = TransformFly::FlyData::defaultOne();
  fly.targetTF = engine::Ref<engine::Transform>(m_UseDrag ? static_cast<engine::Transform*>(_dragTarget.get())
                                                          : (m_ClickPriceText ? m_ClickPriceText->transform() : nullptr));
  CurrencyUtils::flyRewardItem(
      static_cast<int32_t>(ResourceId::Coin), CurrencyUtils::GetTransform(TopCurrencyType::Coin), fly,
      [this] {
        // Released before the ad and the purchase, so neither runs under the touch mask. The ad's
        // result is ignored: the purchase follows whatever bool it reports.
        _flying = false;
        UITouchMaskController::HideMask();
        auto* ads = AdSubSystem::Instance();
        if (ads->CanPlayInterstitial(kInterstitialPlacement))
          ads->PlayInterstital(kInterstitialPlacement, [this](bool) { RunBuy(); });
        else
          RunBuy();
      },
      10);
}

void UINodePurcharsePanel::OnBeginDrag(engine::PointerEventData&) {
  if (_arrow) _arrow->gameObject()->SetActive(false);
}

// With a reference missing the distance is the largest float, so no radius test passes and the
// drop counts as outside. Measuring in the root's local space keeps the result in the same units
// as TargetCircleSize, whatever the canvas scale.
float UINodePurcharsePanel::DragDistance() const {
  if (!_rootRT || !_dragGO || !_dragTarget) return std::numeric_limits<float>::max();
  const engine::Vector3 icon = _rootRT->InverseTransformPoint(_dragGO->position());
  const engine::Vector3 target = _rootRT->InverseTransformPoint(_dragTarget->position());
  return engine::Vector2::Distance(engine::Vector2(icon.x, icon.y), engine::Vector2(target.x, target.y));
}

void UINodePurcharsePanel::ShowTargetEffect(bool show) {
  // OnDrag calls this on every move, so SetActive is reached only when the state changes.
  if (_targetEffect && _targetEffect->activeSelf() != show) _targetEffect->SetActive(show);
}

void UINodePurcharsePanel::OnDrag(engine::PointerEventData& eventData) {
  if (!_dragGO || !_dragParent) return;
  auto* uiRoot = UIRoot::Instance();
  const engine::Camera* ui = uiRoot ? uiRoot->mUICamera.get() : nullptr;
  engine::Vector3 world;
  // The finger goes from screen to world to the parent's local space. If the point cannot be
  // projected, the icon keeps its last place.
  if (!engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(_dragParent.get(), eventData.position, ui, world))
    return;
  const engine::Vector3 local = _dragParent->InverseTransformPoint(world);
  _dragGO->SetAnchoredPosition(engine::Vector2(local.x, local.y));
  // Measured after the icon has moved. TargetCircleSize is a diameter: 250 * 0.5 gives 125, so 125
  // lights the effect and 126 does not.
  ShowTargetEffect(DragDistance() <= TargetCircleSize * 0.5f);
}

void UINodePurcharsePanel::OnEndDrag(engine::PointerEventData&) {
  // Must be read before the icon is put back at the end of this method, or the distance would be
  // that of the resting place.
  const bool inside = DragDistance() <= TargetCircleSize * 0.5f;
  Room* room = RoomManager::Instance()->CurrentInOrMaxUnLockedRoom();
  RoomNode* node = room && _curNode ? room->GetNode(_curNode->id) : nullptr;
  if (inside && node && !_flying) {
    const ItemData price = node->Price();
    if (UserData::Instance()->CanAford(price)) {
      // The icon and the arrow stay hidden after a purchase starts; SetOffset shows both again.
      if (_dragGO) _dragGO->gameObject()->SetActive(false);
      UITouchMaskController::ShowMask(20);
      _flying = true;
      TransformFly::FlyData fly = TransformFly::FlyData::defaultOne();
      fly.targetTF = engine::Ref<engine::Transform>(_dragTarget.get());
      CurrencyUtils::flyRewardItem(
          static_cast<int32_t>(ResourceId::Coin), CurrencyUtils::GetTransform(TopCurrencyType::Coin), fly,
          [this] {
            _flying = false;
            UITouchMaskController::HideMask();
            // Unlike the tap, a drop buys without an interstitial.
            RunBuy();
          },
          10);
    } else {
      // OnBeginDrag hid the arrow, so each path that does not buy must bring it back.
      if (_arrow) _arrow->gameObject()->SetActive(true);
      ShowLack(price.id);
    }
  } else if (_arrow) {
    _arrow->gameObject()->SetActive(true);
  }
  // Runs for every outcome, so the next drag starts from the button.
  if (_dragGO) _dragGO->SetAnchoredPosition(engine::Vector2(0.0f, 0.0f));
  ShowTargetEffect(false);
}

void UINodePurcharsePanel::RunBuy() {
  if (_buyCB) _buyCB();
}

engine::Vector3 UINodePurcharsePanel::GetSelectUIFlagPos() const {
  return _selectUIFlag ? _selectUIFlag->position() : engine::Vector3();
}

// Lays out the drag variant, even while the tap variant is the one in use. The button is moved
// first because the arrow's place is computed from its new position.
void UINodePurcharsePanel::SetOffset(engine::RectTransform*) {
  engine::GameObject* panel = _dragVariant.get();
  auto* uiRoot = UIRoot::Instance();
  engine::GameObject* root = uiRoot->mRoot.get();
  if (!panel || !root || !_buyButton || !_arrow || !_dragTarget) return;
  try {
    // Built before anything is moved, so if this throws the layout stays as it was and only a
    // warning is logged.
    Home::Story::BubbleLabelInfo info(panel, root);
    _buyButton->SetLocalPosition(info.DragOrgPos);
    _arrow->gameObject()->SetActive(true);
    if (_dragGO) _dragGO->gameObject()->SetActive(true);
    engine::Transform* space = panel->transform();
    const engine::Vector3 b = space->InverseTransformPoint(_buyButton->position());
    const engine::Vector3 t = space->InverseTransformPoint(_dragTarget->position());
    const engine::Vector3 n = (t - b).normalized();
    // The arrow sits midway between a point 80 units out from the button and the edge of the
    // target circle. With the button at 0 and the target at 400 on one axis, a is 80, m is 320 and
    // the centre is 80 + (320 - 125) / 2 = 177.5, halfway from 80 to 275.
    const engine::Vector3 a = b + n * 80.0f;
    const engine::Vector3 d = t - a;
    const float m = d.magnitude();
    const engine::Vector3 e = d.normalized();
    // Rotate adds to the present rotation, so without this reset repeated calls would pile up: an
    // angle of 30 would stand at -60 after the second.
    _arrow->SetLocalRotation(engine::Quaternion::identity());
    const engine::Vector3 at = a + e * ((m - 125.0f) * 0.5f);
    _arrow->SetAnchoredPosition(engine::Vector2(at.x, at.y));
    _arrow->Rotate(engine::Vector3(0, 0, -info.Angle45));
  } catch (const std::exception& e) {
    CommonUtils::LogWarning(std::string("UINodePurcharsePanel.SetOffset: ") + e.what());
  }
}
