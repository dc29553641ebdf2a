// Reward tip bubble.
#include "ui/windows/TipRewardController.h"

#include <algorithm>
#include <exception>

#include "engine/core/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "framework/utils/CommonUtilsLog.h"
#include "config/CommonUtilsReward.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/TextFormat.h"
#include "economy/UserData.h"
#include "ui/windows/UITipBoxController.h"

namespace {
// Ids in the order they first appear in "id,count#id,count".
std::vector<int32_t> IdsInTextOrder(const std::string& text) {
  std::vector<int32_t> ids;
  size_t start = 0;
  // The bound is inclusive, so an empty text or one ending in '#' still gives a last, empty entry.
  // For "7,1#" the second pass starts at 4, the text's size, and std::stoi throws on the empty
  // entry, which the string overload of ShowTipMsg catches.
  while (start <= text.size()) {
    size_t end = text.find('#', start);
    std::string entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int32_t id = std::stoi(entry.substr(0, entry.find(',')));
    // A repeated id keeps its first place: "5,2#7,1#5,3" gives 5, 7.
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return ids;
}
}  // namespace

void TipRewardController::PrivateAwake() {
  if (auto* t = transform()->Find("Root/RewardGroup")) TextBack = engine::Ref<engine::Transform>(t);
  if (auto* t = transform()->Find("Root")) Back = engine::Ref<engine::Transform>(t);
}

void TipRewardController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  if (!Back) return;
  auto* canvas = dynamic_cast<engine::RectTransform*>(transform());
  engine::Vector3 pointer = engine::Input::mousePosition();
  // The pointer is the starting place. ShowTipMsg later hands Back to PlaceBubble together with
  // the anchor.
  engine::Vector2 local = CommonUtils::ScreenToCanvasPos(canvas, engine::Vector2(pointer.x, pointer.y));
  Back->SetLocalPosition(engine::Vector3(local.x, local.y, 0));
}

void TipRewardController::ShowTipMsg(const std::vector<std::pair<int32_t, int32_t>>& map, engine::Transform* anchor,
                                     float offsetX, float offsetY) {
  // A reward text that parses to no entries ends here too, through the string overload.
  if (map.empty()) {
    CloseWindowWithinUIMgr(true);
    return;
  }
  UITipBoxController::PlaceBubble(Back.get(), anchor, offsetX, offsetY);
  if (!TextBack) return;
  size_t slots = static_cast<size_t>(TextBack->childCount());
  // Every slot is hidden first, so a second call with a shorter list leaves no slot of the earlier
  // one visible.
  for (size_t i = 0; i < slots; ++i) TextBack->GetChild(static_cast<int32_t>(i))->gameObject()->SetActive(false);
  // When the slots are too few for the list, kMaxShown applies and the next line cuts it to the
  // slots there are: three slots and four entries give min(5, 3) = 3. This keeps the index below
  // within both the children and the list.
  size_t shown = slots >= map.size() ? map.size() : kMaxShown;
  shown = std::min(shown, slots);
  for (size_t i = 0; i < shown; ++i) {
    auto [id, count] = map[i];
    auto* slot = TextBack->GetChild(static_cast<int32_t>(i));
    slot->gameObject()->SetActive(true);
    // The division is whole-number: under id 302 a count of 5400 reads "x90m" and 90 reads "x1m".
    if (auto* q = slot->Find("QuantityText"))
      if (auto text = q->gameObject()->GetComponent<engine::Text>())
        // Infinite lives are given in seconds and read in minutes.
        text->SetText(id == 302 ? TextFormat::Format("x{0}m", count / 60) : TextFormat::Format("x{0}", count));
    if (auto* icon = slot->Find("Icon"))
      if (auto image = icon->gameObject()->GetComponent<engine::Image>()) image->SetSprite(UserData::GetResourceIcon(static_cast<ResourceId>(id)));
  }
}

void TipRewardController::ShowTipMsg(const std::string& rewardString, engine::Transform* anchor) {
  std::vector<std::pair<int32_t, int32_t>> ordered;
  // The try spans both readers, because std::stoi in IdsInTextOrder throws on text that is not a
  // number or does not fit an int.
  try {
    auto parsed = CommonUtils::RewardStringToData(rewardString, '#', ',');
    // The reader keeps one count per id; the tip keeps the text's order of first appearance.
    for (const auto& entry : IdsInTextOrder(rewardString))
      if (auto it = parsed.find(entry); it != parsed.end()) ordered.emplace_back(entry, it->second);
  } catch (const std::exception& e) {
    CommonUtils::LogError("TipReward: reward text \"" + rewardString + "\" refused: " + e.what(), true);
    return;
  }
  ShowTipMsg(ordered, anchor, 0, 0);
}

// The engine's handler only forwards, so the closing rule lives in the pointer overload alone.
void TipRewardController::OnPointerDown(engine::PointerEventData& eventData) { OnPointerDown(&eventData); }

void TipRewardController::OnPointerDown(engine::PointerEventData* eventData) {
  auto* body = TextBack ? dynamic_cast<engine::RectTransform*>(TextBack.get()) : nullptr;
  // Only a touch inside TextBack's rectangle keeps the tip open. A missing event or a TextBack
  // that is no RectTransform falls through to closing.
  if (eventData && body && engine::RectTransformUtility::RectangleContainsScreenPoint(body, eventData->position)) return;
  CloseWindowWithinUIMgr(true);
}

ENGINE_REGISTER_COMPONENT(TipRewardController, UIWindow);
