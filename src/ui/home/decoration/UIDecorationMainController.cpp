// The decoration main window: bubbles, node purchase, the choice row, return to waiting and the room replay.
#include "ui/home/decoration/UIDecorationMainController.h"

#include <algorithm>

#include "framework/scene/SceneNavigator.h"

#include "economy/CurrencyUtils.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Camera.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/TweenShortcuts.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/SfxNameConst.h"
#include "framework/core/TimeScheduler.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "home/RoomItem.h"
#include "home/RoomManager.h"
#include "home/RoomNode.h"
#include "home/decoration/DecorationPurchase.h"
#include "home/model/HomeDataConfigManager.h"
#include "home/story/StorySubSystem.h"
#include "economy/UserData.h"
#include "progress/ActivitySubSystem.h"
#include "progress/guide/GuideActionRegistry.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/UIManager.h"
#include "ui/UIRoot.h"
#include "ui/home/UIMainGroupController.h"
#include "ui/windows/UITipBoxController.h"
#include "ui/windows/UITouchMaskController.h"

// Puts tappable bubbles over the room's nodes and carries a node from tap through purchase and
// item choice back to waiting. Bubble taps and buys go to _flow, which calls back into the Show,
// Hide and Clear methods here; taps on the room itself arrive through OnExternalClickIn and open
// the choice row directly. The row and the back button both report to onEvent, which restores the
// waiting state. The flow status decides what a tap may do and whether bubbles are in preview
// mode, so it is set before the bubbles are refreshed. Bubbles are kept by node id and hidden
// rather than rebuilt.
ENGINE_REGISTER_COMPONENT(UIDecorationMainController, UIWindow);

namespace {
// May give a room the player is not currently in, so the window has nodes to show in that case
// too. The replay in OnReviewCurRoomDecor asks for CurrentInRoom instead and stops when there is
// none.
Room* TheRoom() { return RoomManager::Instance()->CurrentInOrMaxUnLockedRoom(); }
// An item type without a table row gives an empty name rather than an error, and the purchase
// panel is then filled with that empty text.
std::string ItemTypeName(int32_t type) {
  const TableRoom_ItemType* row = HomeDataConfigManager::Instance()->GetTableItemType(type);
  return row ? LocalizationManager::Instance()->GetLocalizedString(row->item_NameKey) : std::string();
}
}  // namespace

UIMainGroupController* UIDecorationMainController::MainGroup() const { return UIMainGroupController::Instance.get(); }

engine::RectTransform* UIDecorationMainController::SafeArea() const {
  return _safeArea ? dynamic_cast<engine::RectTransform*>(_safeArea->transform()) : nullptr;
}

// Looks up the window's parts and builds the row and the purchase panel once. The screen origin
// has to be found before the purchase panel is made, because its transform is passed to the
// constructor.
void UIDecorationMainController::PrivateAwake() {
  Instance = engine::Ref<UIDecorationMainController>(this);
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  _bubbleFdg = std::make_unique<Home::Story::BubbleFDG>();
  _needSimulateFDGNode.reserve(32);
  // The template stays in the scene as an inactive object; getOrCreateBubble clones it under the
  // screen origin and activates the clone.
  _goBubbleTemplate = engine::Ref<engine::GameObject>(GetItem("ScreenOrigin/FurniturePointButton"));
  if (_goBubbleTemplate) _goBubbleTemplate->SetActive(false);
  _safeArea = engine::Ref<engine::GameObject>(GetItem("SafeArea"));
  _goScreenOrigin = engine::Ref<engine::GameObject>(GetItem("ScreenOrigin"));
  if (_goScreenOrigin) _transScreenOrigin = engine::Ref<engine::Transform>(_goScreenOrigin->transform());
  if (engine::GameObject* select = GetItem("SelectUI")) {
    if (auto* rt = dynamic_cast<engine::RectTransform*>(select->transform())) rt->SetPivot(engine::Vector2(0.5f, 0.5f));
    _selectPanel = std::make_unique<UIItemGroup>(select, [this](UIItemGroup::Event e) { onEvent(e); });
    select->SetActive(false);
  }
  if (engine::GameObject* back = GetItem("BtnDisplayReturn")) {
    _displayButton = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(back->transform()));
    AddClickListenerWithSound(back->GetComponent<engine::Button>().get(), [this] { OnDisplayBackBtnClick(); });
    // Starts the back button at its hidden height and keeps its own x. AniShowBackBtn later slides
    // it between -460 and -300 by changing y alone.
    if (_displayButton) _displayButton->SetAnchoredPosition(engine::Vector2(_displayButton->anchoredPosition().x, kBackHiddenY));
  }
  _uiBubbleOperation = std::make_unique<UINodePurcharsePanel>(GetItem("NodePurcharsePanel"), _transScreenOrigin.get(),
                                                               GetItem("NodePurcharse"));
  _uiBubbleOperation->SetActive(false);
}

void UIDecorationMainController::OnDestroy() {
  // Cleared just when it still points here, so that destroying an old window does not wipe the
  // entry of a newer one.
  if (Instance.get() == this) Instance = engine::Ref<UIDecorationMainController>();
  _uiBubbles.clear();
  UIWindowController::OnDestroy();
}

void UIDecorationMainController::OnOpenWindow(const WindowArgs& objs) {
  Instance = engine::Ref<UIDecorationMainController>(this);
  UIMainGroupController* group = UIMainGroupController::Show();
  // The main group can outlive an opening of this window. Remembering the hooked object keeps a
  // second opening from hooking the same group again, while a new group object gets its own hook.
  if (group && _mainGroupHooked.get() != group->gameObject()) {
    _mainGroupHooked = engine::Ref<engine::GameObject>(group->gameObject());
    engine::Ref<UIDecorationMainController> self(this);
    group->ManualInput()->HookClickCB(this, [self](engine::Vector3 pos) { return self && self->OnExternalClickIn(pos); });
  }
  // Has to come before UpdateBubbles, which reads PreviewMode from this status to choose between
  // the room's whole node list and its suggested nodes.
  _flow.SetStatus(DecoStatus::Waiting);
  UpdateBubbles();
  if (group) group->Tarvel_OnOpenWindow(objs);
  // Back from a level whose reward needs no flight to the bar: the bar shows the new balance at once.
  if (auto parm = Framework::SceneNavigator::LastEnterWorldParm(); parm && parm->UnPlayedRewardCoins < 1)
    CurrencyUtils::StaticUpdate();
  // Stored in a member because OnCloseWindow has to hand the same listener back to the dispatcher
  // to remove it.
  _reviewListener = Framework::EventListener([this](Framework::BaseEvent&) { OnReviewCurRoomDecor(); });
  Framework::EventDispatcher::Instance()->AddEventListener(StorySubSystem::kReviewEvent, _reviewListener);
}

void UIDecorationMainController::OnCloseWindow(bool destroy) {
  UIWindowController::OnCloseWindow(destroy);
  if (_selectPanel) _selectPanel->SetActive(false);
  if (_reviewListener) Framework::EventDispatcher::Instance()->RemoveEventListener(StorySubSystem::kReviewEvent, _reviewListener);
  // An empty listener marks the window as unsubscribed, so a second close skips the removal.
  _reviewListener = Framework::EventListener();
}

// Runs the layout once per request, not once per frame: UpdateBubbles raises the flag and the next
// frame clears it. Waiting for the frame lets several refreshes in a row share one simulation.
void UIDecorationMainController::Update() {
  if (!_needSimulateBubblePos) return;
  // The list holds plain pointers that _uiBubbles owns, so it is rebuilt from the map before each
  // run. Hidden bubbles are in it too, as the map is not filtered.
  _needSimulateFDGNode.clear();
  for (auto& [id, bubble] : _uiBubbles) _needSimulateFDGNode.push_back(bubble.get());
  _bubbleFdg->StartSimulatePos(&_needSimulateFDGNode,
                               [this](int32_t id, const Home::Story::AbstractVector& p) { onFDGSetPosition(id, p); });
  _needSimulateBubblePos = false;
}

// Results come back by node id rather than by pointer, so a bubble dropped in the meantime is
// simply not found. The bubble glides to its place over one second and keeps its own z.
void UIDecorationMainController::onFDGSetPosition(int32_t nodeId, const Home::Story::AbstractVector& position) {
  UIBubble* bubble = Bubble(nodeId);
  if (!bubble || !bubble->Transform()) return;
  engine::Transform* t = bubble->Transform();
  engine::tween::DOLocalMove(t, engine::Vector3(position.x, position.y, t->localPosition().z), 1.0f);
}

UIBubble* UIDecorationMainController::Bubble(int32_t nodeId) const {
  auto it = _uiBubbles.find(nodeId);
  return it == _uiBubbles.end() ? nullptr : it->second.get();
}

// Returns one screen rectangle around the visible sprites of the previewed item, or nothing when
// the row is hidden or the node, item, graphic or camera is missing. Sprites with corners
// (10,20)-(50,60) and (30,5)-(70,40) give (10,5)-(70,60).
std::vector<engine::Rect> UIDecorationMainController::ShownSceneRects() const {
  RoomNode* node = _selectPanel && _selectPanel->IsActive() ? SelectedNode() : nullptr;
  RoomItem* item = node ? node->CurrentItem() : nullptr;
  RoomItemGraphic* graphic = item ? item->Graphic() : nullptr;
  engine::Camera* camera = graphic && graphic->Instance() ? item->room()->Camera() : nullptr;
  if (!camera) return {};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const auto& r : graphic->Instance()->GetComponentsInChildren<engine::SpriteRenderer>()) {
    if (!r || !r->isVisible()) continue;
    const engine::Bounds b = r->bounds();
    for (const engine::Vector3& corner : {b.min(), b.max()}) {
      const engine::Vector3 s = camera->WorldToScreenPoint(corner);
      // The first corner seeds all four limits, since the flag turns true after both lines have
      // run. Starting from the zeros instead would stretch the rectangle to the screen's origin.
      x0 = any ? std::min(x0, s.x) : s.x, x1 = any ? std::max(x1, s.x) : s.x;
      y0 = any ? std::min(y0, s.y) : s.y, y1 = any ? std::max(y1, s.y) : s.y;
      any = true;
    }
  }
  if (!any) return {};
  return {engine::Rect::MinMaxRect(x0, y0, x1, y1)};
}

// Rebuilds which bubbles show. While the choice row is active it does nothing, so callers that end
// a choice must hide the row first or the bubbles stay as they were.
void UIDecorationMainController::UpdateBubbles() {
  if (_selectPanel && _selectPanel->IsActive()) return;
  Room* room = TheRoom();
  // Refreshes the suggestions before SuggestNodes is read below; otherwise the bubbles would
  // follow the state before the last purchase or choice.
  if (room) room->UpdateCurrentSuggestNode();
  std::map<int32_t, std::shared_ptr<TableRoom_Node>> nodes;
  if (room && room->Data()) {
    if (PreviewMode())
      for (const auto& [id, row] : room->Data()->GetAllNode()) nodes.emplace(id, row);
    else
      for (const auto& [id, row] : room->SuggestNodes()) nodes.emplace(id, row);
  }
  // Everything is hidden first, because a node that has left the list still has its bubble in the
  // map and the loop below would not touch it.
  hideAllBubbles();
  ActivitySubSystem::Instance()->UpdateRoomBubble(nodes);
  for (const auto& [id, row] : nodes) {
    // A node the room has not built yet gets its bubble on the next update.
    if (!room->FindBuiltNode(id)) continue;
    UIBubble* bubble = getOrCreateBubble(row);
    // Outside the preview an open node the player can pay for shows its bubble, as a node of several prices
    // does; the others keep a hidden bubble and are bought from the room's list.
    if (bubble && !PreviewMode() && !room->ShowsBuildBubble(*row)) bubble->SetActive(false);
  }
  _needSimulateBubblePos = true;
}

// Keeps at most one bubble per node id. A new or a kept bubble is placed, refreshed and activated
// before it is returned, so a caller that wants it hidden must hide it afterwards, as
// UpdateBubbles does. Null means there is no template to clone.
UIBubble* UIDecorationMainController::getOrCreateBubble(const std::shared_ptr<TableRoom_Node>& row) {
  UIBubble* bubble = Bubble(row->id);
  if (!bubble) {
    if (!_goBubbleTemplate) return nullptr;
    engine::Ref<engine::GameObject> go = engine::Instantiate(_goBubbleTemplate, _transScreenOrigin.get(), false);
    // Named after the template and the node (the bubble adds the id), so that a guide step can name its path.
    if (go) go->name = _goBubbleTemplate->name;
    auto made = std::make_unique<UIBubble>(row, go.get(), PreviewMode(),
                                           [this](UIBubble* b, const std::shared_ptr<TableRoom_Node>& r, bool close) {
                                             onBubbleClick(b, r, close);
                                           });
    bubble = made.get();
    _uiBubbles[row->id] = std::move(made);
  }
  updateBubbleSatus(bubble, row->id);
  return bubble;
}

void UIDecorationMainController::updateBubbleSatus(UIBubble* bubble, int32_t id) {
  Room* room = TheRoom();
  if (!room) return;
  // The position is in screen pixels and is divided by the canvas scale below. With a scale of 2,
  // a node at (800, 600) puts its bubble at (400, 300).
  engine::Vector3 pos = room->GetRoomNodeScreenPos(id);
  // One node has a hand-set shift. It is added in screen pixels, before the division, so with a
  // scale of 2 the bubble moves by (-10, 40) on the canvas.
  if (id == 100812) pos = pos + engine::Vector3(-20.0f, 80.0f, 0.0f);
  const auto [sx, sy] = UIRoot::Instance()->GetScreenCanvasScale();
  bubble->SetPosition(engine::Vector3(pos.x / sx, pos.y / sy, 0.0f), engine::Space::Self);
  // Fitted after the position is set, since the fit works on where the bubble now stands; a later
  // SetPosition would undo it.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(bubble->Transform()); rt && SafeArea()) UIRoot::Instance()->FitUIPos(rt, SafeArea());
  bubble->UpdateStatus(PreviewMode());
  bubble->SetActive(true);
}

// Switches the bubbles that exist and creates none. Showing them all also brings up those
// UpdateBubbles had left hidden, which is why onEvent follows it with UpdateBubbles.
void UIDecorationMainController::showAllBubbles(bool show) {
  for (auto& [id, bubble] : _uiBubbles) bubble->SetActive(show);
}

void UIDecorationMainController::hideAllBubbles() { showAllBubbles(false); }

void UIDecorationMainController::showBubble(int32_t nodeId, bool show) {
  if (UIBubble* bubble = Bubble(nodeId)) bubble->SetActive(show);
}

void UIDecorationMainController::clearBubbles() {
  for (auto& [id, bubble] : _uiBubbles)
    if (auto* go = bubble->GameObject()) engine::Destroy(go);
  _uiBubbles.clear();
}

// Shows the bubble of one node of the room, found by scanning the room's rows; an unknown id does
// nothing. It skips the ShowsBuildBubble test that UpdateBubbles applies and requests no new
// layout, so the bubble stays at its node's point.
void UIDecorationMainController::ShowNewBubble(int64_t nodeId, bool) {
  Room* room = TheRoom();
  if (!room) return;
  if (const auto* rows = HomeDataConfigManager::Instance()->GetRoomNodesByRes(room->ResId()))
    for (const auto& row : *rows)
      if (row->id == nodeId) getOrCreateBubble(row);
}

// Buys through the node's bubble and does nothing without one. The row is taken from the bubble
// because the flow needs the shared pointer, which a plain reference cannot give.
void UIDecorationMainController::BuyNode(const TableRoom_Node& nodeConfig) {
  UIBubble* bubble = Bubble(nodeConfig.id);
  if (!bubble) return;
  onNodeBuy(bubble, bubble->NodeConfig());
}

// Goes through the row's own cancel, which ignores the request while its close button is hidden.
void UIDecorationMainController::ResetCurrentSelectPanel() {
  if (_selectPanel) _selectPanel->OnSelectionCancelClick();
}

void UIDecorationMainController::onButtonSetting() {
  UIMainGroupController* group = MainGroup();
  if (group && group->IfCanClickButton()) UIManager::Instance()->OpenTarvelWindow("Common/Set", UIWindowType::PopupTip, {});
}

void UIDecorationMainController::GuideClickBubble(const std::string& param) {
  UIBubble* bubble = nullptr;
  try {
    // std::stoi throws on text that is no number and on one too large for an int. Both leave the
    // bubble null and end in the warning below, the same as an id without a bubble.
    bubble = Bubble(std::stoi(param));
  } catch (const std::exception&) {
  }
  if (!bubble) {
    CommonUtils::LogWarning("Can't find bubble " + param + " for UIDecorationMain guide action");
    return;
  }
  onBubbleClick(bubble, bubble->NodeConfig(), true);
}

void UIDecorationMainController::GuideClickBuyNode(const std::string&) {
  if (_uiBubbleOperation) _uiBubbleOperation->GuideClickBuy();
}

void UIDecorationMainController::MaskForHalfASecond() {
  UITouchMaskController::ShowMask(20);
  // The callback captures nothing, so the mask is lifted even if the window closes within the half
  // second.
  Framework::TimeScheduler::Schedule(0.5f, [] { UITouchMaskController::HideMask(); });
}

void UIDecorationMainController::onBubbleClick(UIBubble*, const std::shared_ptr<TableRoom_Node>& row,
                                               bool show_close) {
  _flow.Tap(row, show_close);
}

// The close button is set last and just on this path. A tap on the room calls showNodePanel
// directly and finds the button as the last confirm or cancel left it, which is shown.
void UIDecorationMainController::ShowChoice(const std::shared_ptr<TableRoom_Node>& row, bool isNodeBuy,
                                            bool showClose) {
  showNodePanel(row, isNodeBuy);
  _selectPanel->ShowCloseBtn(showClose);
}

// Opens the price panel at the node's bubble, then hides that bubble so that the two do not
// overlap. A node without a bubble has no anchor and opens nothing.
void UIDecorationMainController::ShowPurchase(const std::shared_ptr<TableRoom_Node>& row) {
  UIBubble* bubble = Bubble(row->id);
  if (!bubble) return;
  if (auto* buy = _uiBubbleOperation->BuyButton()) buy->SetAnchoredPosition(engine::Vector2(0, 0));
  // Placing the panel also hides it, so this has to run before SetActive(true) below.
  updateBubbleOperationPositions(bubble->Transform());
  _uiBubbleOperation->SetActive(true);
  _uiBubbleOperation->SetBuyCallback(bubble, row, [this](UIBubble* b, const std::shared_ptr<TableRoom_Node>& r) {
    onNodeBuy(b, r);
  });
  _uiBubbleOperation->SetInfo(row->GetCost(), ItemTypeName(row->nod_Type_ItemType));
  bubble->SetActive(false);
  AniShowBackBtn(true);
}

void UIDecorationMainController::HidePurchase() {
  _uiBubbleOperation->SetActive(false);
  AniShowBackBtn(false);
}

void UIDecorationMainController::ShowLocked() {
  UITipBoxController::Show(LocalizationManager::Instance()->GetLocalizedString("&key.UI_node_locked_content"));
}

void UIDecorationMainController::ShowLack(int32_t resourceId) {
  // The message box is a replaceable hook; while none is set, a lack of resources shows nothing
  // here.
  if (UINodePurcharsePanel::ShowLackResMsgBox) UINodePurcharsePanel::ShowLackResMsgBox(resourceId);
}

void UIDecorationMainController::HideHomeButtons() { UIMainGroupController::AnimHide(false); }

void UIDecorationMainController::ShowHomeButtons() { UIMainGroupController::TryAnimShow(false, true); }

void UIDecorationMainController::ClearChoice() {
  if (_selectPanel) _selectPanel->ClearNodeCfg();
}

void UIDecorationMainController::NewMarksCleared(int64_t nodeId) {
  // The save uses 64-bit node ids and the bubble map 32-bit ones, hence the cast. A node without a
  // bubble needs no refresh.
  if (UIBubble* bubble = Bubble(static_cast<int32_t>(nodeId))) bubble->UpdateStatus(PreviewMode());
}

// Kept free of the window: a focus or a story may end after it has closed.
DecorationTapShell UIDecorationMainController::Shell() {
  // The flow is built from this while the window is still under construction, so the function is
  // static and its callbacks look Instance up when they run. Their order is their meaning: hold or
  // release the touch mask, refresh the home screen, open unread mail.
  return {
      [](bool hold) {
        if (hold)
          UITouchMaskController::ShowMask(20);
        else
          UITouchMaskController::HideMask();
      },
      [] {
        if (auto deco = Instance) deco->UpdateBubbles();
        if (auto group = UIMainGroupController::Instance) group->ShowExit2Room(true);
      },
      [] {
        if (UIMainGroupController::Rules && UIMainGroupController::Rules->HasUnReadMail())
          UIManager::Instance()->OpenWindow(UINameConst::Mail);
      },
  };
}

// The common way into the choice row, from a purchase or from a tap on a built node. The status
// changes first, so a tap arriving from here on counts as one during a choice.
bool UIDecorationMainController::showNodePanel(const std::shared_ptr<TableRoom_Node>& row, bool is_node_buy) {
  _flow.SetStatus(DecoStatus::Decorating);
  UIMainGroupController::AnimHide(false);
  MaskForHalfASecond();
  hideAllBubbles();
  showNodeItems(row, is_node_buy);
  _uiBubbleOperation->SetActive(false);
  return true;
}

void UIDecorationMainController::showNodeItems(const std::shared_ptr<TableRoom_Node>& row, bool is_node_buy) {
  Room::OutStatus();
  _selectPanel->SetActive(true);
  // SetData fills the item list that SelectItem searches and resets the always-first mark, so both
  // the selection and SetAlwaysFirst below must follow it.
  _selectPanel->SetData(row, is_node_buy);
  Room* room = TheRoom();
  RoomNode* node = room ? room->FindBuiltNode(row->id) : nullptr;
  // Preselects the stored choice, or the node's first item when nothing is stored. With nothing
  // stored and items A and B, A is previewed.
  std::string first = room ? room->Data()->SelectedItemIdOrEmpty(row->id) : std::string();
  if (first.empty() && node && !node->ItemListWithOutOld().empty()) first = node->ItemListWithOutOld().front()->Id();
  if (first.empty())
    QuenlowSDK::DebugUtil::LogError("挂点内无家具:" + std::to_string(row->id));
  else
    _selectPanel->SelectItem(first);
  // After a purchase the confirm has to count as a first choice even if the preselected item is
  // already the stored one.
  if (is_node_buy) _selectPanel->SetAlwaysFirst(true);
  showBubble(row->id, false);
}

void UIDecorationMainController::onNodeBuy(UIBubble*, const std::shared_ptr<TableRoom_Node>& row) {
  _flow.Buy(row);
}

void UIDecorationMainController::InstallAutoItem(const std::shared_ptr<TableRoom_Node>& row) {
  _flow.InstallAutoItem(row);
}

// Brings the window back to waiting when the row confirms or cancels, or when the back button is
// tapped. An exception is logged and stops here, so it does not reach the button or animation
// callback that raised the event.
void UIDecorationMainController::onEvent(UIItemGroup::Event e) {
  try {
    Room* room = TheRoom();
    if (e == UIItemGroup::Event::SelectionConfirm) {
      _flow.SetStatus(DecoStatus::Waiting);
      // Comes before UpdateBubbles, which returns at once while the row is still active.
      _selectPanel->SetActive(false);
      // A node's story follows its first choice.
      if (_selectPanel->IsNodeBuy()) _selectPanel->tryNodeStoryTrigger();
      if (room) room->SetRoomStatus(Room::Status::Waiting);
      showAllBubbles(true);
      UpdateBubbles();
      CurrencyUtils::StaticUpdate();
      if (room) room->FocusOff();
      MaskForHalfASecond();
      _flow.SetSelectedNode(nullptr);
      UIMainGroupController::TryAnimShow(false, true);
      Room::WaitingStatus();
      return;
    }
    _flow.SetStatus(DecoStatus::Waiting);
    if (room) room->SetRoomStatus(Room::Status::Waiting);
    _selectPanel->SetActive(false);
    showAllBubbles(true);
    // A cancel also closes the purchase panel, so the back button and a tap beside the panel can
    // share this branch.
    _uiBubbleOperation->SetActive(false);
    if (room) room->FocusOff();
    MaskForHalfASecond();
    // Reads the selected node before the next line clears it. A node is selected by a tap on the
    // room, which hid the home buttons through showNodePanel.
    if (_flow.SelectedNode()) UIMainGroupController::TryAnimShow(false, true);
    _flow.SetSelectedNode(nullptr);
    UpdateBubbles();
    Room::WaitingStatus();
    AniShowBackBtn(false);
  } catch (const std::exception& ex) {
    // Its message, then where it was caught: a C++ exception keeps no stack trace of its own.
    QuenlowSDK::DebugUtil::LogError(ex.what());
    QuenlowSDK::DebugUtil::LogError(std::string("  at UIDecorationMainController.onEvent(") +
                                    (e == UIItemGroup::Event::SelectionConfirm ? "SelectionConfirm" : "SelectionCancel") +
                                    ")");
  }
}

// Calls onEvent directly instead of the row's cancel, so the purchase panel closes even while the
// row's close button is hidden.
void UIDecorationMainController::OnDisplayBackBtnClick() {
  HapticService::Vibrate();
  onEvent(UIItemGroup::Event::SelectionCancel);
}

void UIDecorationMainController::AniShowBackBtn(bool show) {
  engine::RectTransform* rt = _displayButton.get();
  if (!rt) return;
  engine::tween::DOAnchorPosY(rt, show ? kBackShownY : kBackHiddenY, 0.5f);
}

// Moves the purchase panel to the target's world position and fits it to the safe area. The panel
// is left hidden, so it is not seen jumping, and the caller has to show it.
void UIDecorationMainController::updateBubbleOperationPositions(engine::Transform* target) {
  engine::GameObject* panel = _uiBubbleOperation->gameObject();
  if (!panel || !target) return;
  _uiBubbleOperation->SetActive(false);
  panel->transform()->SetPosition(target->position());
  if (auto* rt = dynamic_cast<engine::RectTransform*>(panel->transform()); rt && SafeArea()) UIRoot::Instance()->FitUIPos(rt, SafeArea());
  _uiBubbleOperation->SetOffset(SafeArea());
}

void UIDecorationMainController::SetOpenBubbleOperationPanelPos(engine::Vector3 local) {
  _uiBubbleOperation->SetActive(false);
  if (!_transScreenOrigin || _transScreenOrigin->childCount() == 0) return;
  // The first child of the screen origin serves as a probe: it is moved to the local point, and
  // its world position then places the panel.
  engine::Transform* point = _transScreenOrigin->GetChild(0);
  point->SetLocalPosition(local);
  updateBubbleOperationPositions(point);
}

// A main group on another page turns the tap down before it reaches the room. Without a main group
// the tap is taken as one on the home page.
bool UIDecorationMainController::OnExternalClickIn(engine::Vector3 screenPos) {
  UIMainGroupController* group = MainGroup();
  if (group && !group->IsCurPageHome()) return false;
  onPointerUp(screenPos);
  return true;
}

void UIDecorationMainController::onPointerUp(engine::Vector3 position) {
  autoGuideTipDelta = 0.0f;
  UIMainGroupController* group = MainGroup();
  if ((group && !group->IfCanClickButton()) || StorySubSystem::Instance()->IsShowing()) return;
  if (_flow.Status() == DecoStatus::Waiting) {
    Room* room = TheRoom();
    // A tap that hits no node stores null, which also drops the previous selection.
    _flow.SetSelectedNode(room ? room->TapTest(position) : nullptr);
    if (_flow.SelectedNode()) {
      _uiBubbleOperation->SetActive(false);
      hideAllBubbles();
      const engine::Vector3 at = _flow.SelectedNode()->ScreenPos();
      const auto [sx, sy] = UIRoot::Instance()->GetScreenCanvasScale();
      SetOpenBubbleOperationPanelPos(engine::Vector3(at.x / sx, at.y / sy, 0.0f));
      Quenlow::AudioManager::PlaySound("btn_click3");
      showNodePanel(_flow.SelectedNode()->Config(), false);
      // The status is Decorating by now, so falling through would cancel the choice that has just
      // been opened.
      return;
    }
  }
  // Reached by a tap on nothing while waiting, or by a tap during a choice. While waiting the row
  // is hidden, but its close button keeps its own active flag, so the cancel still gets through to
  // onEvent and closes an open purchase panel.
  if (_flow.Status() == DecoStatus::Waiting || _flow.Status() == DecoStatus::Decorating) _selectPanel->OnSelectionCancelClick();
}

void UIDecorationMainController::OnReviewCurRoomDecor() {
  hideAllBubbles();
  UIMainGroupController::AnimHide(false);
  Room* room = RoomManager::Instance()->CurrentInRoom();
  if (!room) return;
  // The room goes back to its initial look first, and half a second later ReviewInstall puts the
  // decoration in again. The mask raised below stays until the replay calls back.
  room->Return2Init();
  UITouchMaskController::ShowMask(20);
  Framework::TimeScheduler::Schedule(0.5f, [] {
    // The room is asked for again after the delay, since the player may have left it. In that case
    // the mask still has to come down, or the screen would stay blocked.
    Room* r = RoomManager::Instance()->CurrentInRoom();
    if (!r) {
      UITouchMaskController::HideMask();
      return;
    }
    // The id is copied so that the end of the replay does not depend on the room object still
    // being there.
    const int32_t res = r->ResId();
    r->ReviewInstall([res] {
      UITouchMaskController::HideMask();
      UIMainGroupController::TryAnimShow(false, true);
      if (auto deco = Instance) deco->UpdateBubbles();
      StorySubSystem::Instance()->TriggerStory(StoryTriggerType::CloseCompareNewNOld, res);
    });
  });
}

// The choice row goes before the purchase panel. True means the key is used up, even when the row
// refuses to cancel; false lets it pass on.
bool UIDecorationMainController::OnBack() {
  if (_selectPanel && _selectPanel->IsActive()) {
    // A first choice after a purchase cannot be cancelled: the key waits for the player's confirm.
    _selectPanel->OnSelectionCancelClick();
    return true;
  }
  if (_uiBubbleOperation && _uiBubbleOperation->IsShown()) {
    OnDisplayBackBtnClick();
    return true;
  }
  return false;
}
