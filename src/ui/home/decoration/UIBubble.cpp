// Decoration bubbles: looks by node status, the background by node markers, the host hint and the tap.
#include "ui/home/decoration/UIBubble.h"

#include "home/RoomManager.h"
#include "home/model/HomeDataConfigManager.h"
#include "progress/ActivitySubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"

namespace {
// Shows one room node as a tappable bubble whose look follows the node's state in the current
// room. The constructor collects the alternative looks under the bubble's object, leads all their
// taps to onClick and then calls UpdateStatus, which sets the sprites, switches the looks and
// schedules the animator trigger. Calling UpdateStatus again refreshes the bubble after a change
// of state or of preview mode. UIBubbleIcon is a lighter wrapper that keeps a node id and a rect.
engine::Transform* TransformAt(engine::GameObject* go) { return go ? go->transform() : nullptr; }
void SetShown(const engine::Ref<engine::Transform>& t, bool show) {
  if (t) t->gameObject()->SetActive(show);
}
std::shared_ptr<engine::Sprite> CommonSprite(const std::string& name) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(UIBubble::kAtlas, name);
}
}  // namespace

// Both the node row and the object are dereferenced at once, so neither may be null.
UIBubble::UIBubble(std::shared_ptr<TableRoom_Node> nodeConfig, engine::GameObject* go, bool preview,
                   OnClick onBubbleClick)
    : UIGameObjectWrapper(go), _clickOnBubbleClick(std::move(onBubbleClick)), _nodeConfig(std::move(nodeConfig)) {
  _goRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(go->transform()));
  // The node id is appended to keep bubbles apart by name: node 12 adds "_12".
  SetName(Name() + "_" + std::to_string(_nodeConfig->id));
  _img = engine::Ref<engine::Image>(TryGetItem<engine::Image>("PlaceBg/PlaceIcon"));
  _button = engine::Ref<engine::Button>(GetItem<engine::Button>("PlaceBg"));
  _normalTransform = engine::Ref<engine::Transform>(TransformAt(GetItem("PlaceBg")));
  _finishedTransform = engine::Ref<engine::Transform>(TransformAt(GetItem("FinishedBuyPlaceBg")));
  _unFinishTransform = engine::Ref<engine::Transform>(TransformAt(GetItem("UnfinishedBuyPlaceBg")));
  _lockTransform = engine::Ref<engine::Transform>(TransformAt(GetItem("LockedPlaceBg")));
  _newTransform = engine::Ref<engine::Transform>(TransformAt(GetItem("NewPlaceBg")));
  // The hint sits under the normal look, so it can be seen only while that look is active.
  if (_normalTransform)
    if (auto* hint = _normalTransform->Find("UIHint")) _hintGo = engine::Ref<engine::GameObject>(hint->gameObject());
  for (const char* look : {"PlaceBg", "FinishedBuyPlaceBg", "UnfinishedBuyPlaceBg", "LockedPlaceBg", "NewPlaceBg"})
    BindButton(look, [this] { onClick(); });
  // Comes last because it works on the references gathered above.
  UpdateStatus(preview);
}

UIBubble::~UIBubble() {
  // A trigger still waiting for its delay is cancelled along with the bubble.
  if (_triggerTask.IsRunning()) Framework::TimeScheduler::Stop(_triggerTask);
}

float UIBubble::Size() const { return _goRect ? _goRect->rect().height : 0.0f; }

std::shared_ptr<engine::Sprite> UIBubble::IconSprite() const { return _img ? _img->sprite() : nullptr; }

void UIBubble::UpdateStatus(bool preview) {
  Room* room = RoomManager::Instance()->CurrentInRoom();
  // With no current room, or a node that is not in it, the bubble keeps its present look and any
  // pending trigger.
  if (!room || !room->GetNode(_nodeConfig->id)) return;
  RoomData* data = room->Data();
  const int32_t status = data->GetNodeStatus(_nodeConfig->id);
  auto* tables = HomeDataConfigManager::Instance();
  if (const TableRoom_ItemType* type = tables->GetTableItemType(_nodeConfig->nod_Type_ItemType);
      type && !type->item_RoomRes.empty()) {
    // An activity may replace the configured icon name; if no sprite is found for the result, the
    // old icon stays.
    const std::string name = ActivitySubSystem::Instance()->ChangeDecoBubbleIcon(_nodeConfig->id, type->item_RoomRes);
    if (auto sprite = CommonSprite(name); sprite && _normalTransform)
      if (auto* icon = _normalTransform->Find("PlaceIcon"))
        if (auto image = icon->gameObject()->GetComponent<engine::Image>()) image->SetSprite(sprite);
  }
  if (_normalTransform)
    if (auto* bg = _normalTransform->Find("Background"))
      if (auto image = bg->gameObject()->GetComponent<engine::Image>()) image->SetSprite(CommonSprite(GetIconBGName(*_nodeConfig)));

  const bool open = status == RoomNode::Unlock || status == RoomNode::Own;
  const bool full = data->NodeFullTest(_nodeConfig->id);
  // Outside preview only the normal look can show, and an activity node shows it even while
  // locked. In preview, an owned node that is full shows the finished look, an owned one that is
  // not full the unfinished look, and a locked one the lock.
  SetShown(_normalTransform, !preview && (open || _nodeConfig->IsActivityNode()));
  SetShown(_finishedTransform, preview && full);
  SetShown(_unFinishTransform, preview && open && !full);
  SetShown(_lockTransform, preview && status == RoomNode::Lock);
  if (_hintGo) {
    // Cleared first, so a hint from an earlier update does not outlast its condition.
    _hintGo->SetActive(false);
    if (_nodeConfig->hostID > 0 && room->HasUnlockedNodesAtLayer(_nodeConfig->hostID)) _hintGo->SetActive(true);
  }

  // Drops the trigger of an earlier update, which might still carry the other preview value.
  if (_triggerTask.IsRunning()) Framework::TimeScheduler::Stop(_triggerTask);
  // Copies of the references go into the task, so it needs nothing from the bubble itself.
  std::vector<engine::Ref<engine::Transform>> looks{_normalTransform, _finishedTransform, _unFinishTransform, _lockTransform};
  _triggerTask = Framework::TimeScheduler::Schedule(0.1f, [looks, preview] {
    try {
      for (const auto& look : looks) {
        // Tested when the task runs, so a look hidden during the delay gets no trigger.
        if (!look || !look->gameObject()->activeSelf()) continue;
        if (auto animator = look->gameObject()->GetComponent<engine::Animator>())
          animator->SetTrigger(preview ? "preview" : "normal");
      }
    } catch (const std::exception& e) {
      // Logged here so that the exception does not travel on into the scheduler.
      QuenlowSDK::DebugUtil::LogError(e.what());
    }
  });
}

// The special panel outranks everything; after it, the first constraint value that matches
// decides. The host test is part of the loop, so a row with hostID 5 and constraints {3, -1}
// returns the enter background at 3 and never reaches -1, while an empty list gives the plain
// background whatever the host.
std::string UIBubble::GetIconBGName(const TableRoom_Node& row) {
  if (row.UseSpecialPanel()) return "ui_home_main_bg_buildTouchPointValentineDay";
  for (int32_t v : row.node_Constraint) {
    if (v == -1 || v == -2) return "ui_home_main_bg_buildTouchPointSpecial";
    if (v == -7) {
      Room* room = RoomManager::Instance()->CurrentInRoom();
      // No current room counts as not unlocked.
      const bool unlocked = room && room->Data()->IsNodeUnlocked(row.id);
      return unlocked ? "ui_home_main_bg_buildTouchPointThanksGiving1" : "ui_home_main_bg_buildTouchPointThanksGiving2";
    }
    if (v == -6) return "ui_home_main_bg_buildTouchPointSpecial2";
    if (row.hostID > 0) return "ui_home_main_bg_buildTouchPointChristmas_enter";
  }
  return "ui_home_main_bg_buildTouchPoint";
}

void UIBubble::onClick() {
  // An activity node is offered to the activity system first; if that takes the tap, the bubble's
  // own callback is not called.
  if (_nodeConfig->IsActivityNode() && ActivitySubSystem::Instance()->TryActivityBubbleClick(*_nodeConfig)) return;
  if (_clickOnBubbleClick) _clickOnBubbleClick(this, _nodeConfig, true);
}

// The object must not be null; if its transform is not a RectTransform, Size answers 0.
UIBubbleIcon::UIBubbleIcon(int32_t nodeId, engine::GameObject* go) : UIGameObjectWrapper(go), _id(nodeId) {
  _goRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(go->transform()));
}

float UIBubbleIcon::Size() const { return _goRect ? _goRect->rect().height : 0.0f; }
