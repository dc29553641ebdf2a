// The mission chain window and the bar and reward-cell fills its sibling windows reuse.
#include "ui/missionchain/UIMissionChainController.h"

#include <algorithm>

#include "services/HapticService.h"
#include "economy/UserData.h"
#include "config/tables/MainDataConfigManager.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/CommonUtilsTween.h"
#include "match3/MatchConfigManager.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "services/LocalizationManager.h"
#include "framework/utils/ResData.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/UIRoot.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/missionchain/UIMissionChainHelpController.h"

using MatchGame::MissionChainJson;
using namespace NodeViews;

namespace {

// Shows the current mission on a slider and the whole chain as a scrolling list, and lets a tap on
// an unfinished row open a bubble with its reward. Opening the window fills the slider, then the
// rows, then the remaining time. A row passes its tap to the window, which fills and places one of
// two shared bubbles; LateUpdate puts that bubble away at the next touch and refreshes the time.
// The fill functions work on whichever node they are given, so sibling windows can use them too.
const std::string kBubble = "Root/MiddleGroup/Scroll View/Viewport/Bubble";
const std::string kTextBubble = kBubble + "/BubbleTextGroup";
const std::string kBoxBubble = kBubble + "/BubbleBoxGroup";
const std::string kSlider = "Root/MiddleGroup/Slider";
const std::string kContent = "Root/MiddleGroup/Scroll View/Viewport/Content";

const Quenlow::MainBonusDataJson* Bonus(int32_t id) { return Quenlow::MainDataConfigManager::Instance()->GetBonus(id); }

// The number goes through ResData so that NumString decides how this resource is written. Callers
// pass "x" for counts and no prefix for unlimited items and timed resources.
std::string AmountText(int32_t resourceId, int32_t num, const std::string& prefix) {
  ResData rd;
  rd.id = resourceId;
  rd.num.Init(std::to_string(num));
  return rd.NumString(prefix);
}

std::shared_ptr<engine::Sprite> Icon(int32_t resourceId, UserData::ResourceSubType sub) {
  return UserData::GetResourceIcon(static_cast<ResourceId>(resourceId), sub);
}

// Fills the chest cells below `content`: the first cell, then clones of the template "Reward2".
void FillChestCells(engine::GameObject* content, const std::vector<int32_t>& rewards) {
  engine::GameObject* raw = Node(content, "Reward2");
  if (!rewards.empty()) UIMissionChainController::FillChestReward(Node(content, "Reward1"), rewards[0]);
  // The first reward has its own cell, so only the later ones need clones: three rewards make two.
  // Without the template the loop ends before its first step.
  for (size_t i = 1; raw && i < rewards.size(); ++i) {
    auto clone = engine::Instantiate(raw, content->transform(), false);
    clone->SetActive(true);
    UIMissionChainController::FillChestReward(clone.get(), rewards[i]);
  }
  // Hidden only after the cloning, so the template itself never shows as an extra, unfilled cell.
  if (raw) raw->SetActive(false);
}

// Puts its object away at the first touch after the frame it was shown in.
class PutAwayOnTouch : public engine::Behaviour {
 public:
  // The frame in which ShowChestBubble last showed the object; it is stamped again at each
  // showing.
  int64_t shownFrame = 0;

 protected:
  void Update() override {
    // A touch that begins in the very frame of showing is ignored; otherwise it could put the
    // bubble away before it was seen.
    if (engine::Time::frameCount() <= shownFrame) return;
    bool began = engine::Input::GetMouseButtonDown(0);
    for (const auto& touch : engine::Input::touches()) began = began || touch.phase == engine::TouchPhase::Began;
    if (began) gameObject()->SetActive(false);
  }
};

}  // namespace

// Sets both labels each time, so exactly one of them is on whatever the node showed before: the
// plain count, or the infinite group for an unlimited item.
void UIMissionChainController::FillItemAmount(engine::GameObject* rewardIcon, int32_t resourceId, int32_t num) {
  const bool unlimited = UserData::IsUnlimitPreItem(static_cast<ResourceId>(resourceId));
  NodeViews::Show(rewardIcon, "Text", !unlimited);
  NodeViews::Show(rewardIcon, "InfiniteGroup", unlimited);
  if (unlimited) SetText(rewardIcon, "InfiniteGroup/Text", AmountText(resourceId, num, ""));
  else SetText(rewardIcon, "Text", AmountText(resourceId, num, "x"));
}

void UIMissionChainController::FillCurSlide(engine::GameObject* slider, const MissionChainJson* mission) {
  if (!slider || !mission) return;
  const int32_t p = InGameLevelSubSystem::Instance()->GetCurMissionProgress();
  const int32_t c = mission->cond_num;
  // Progress 3 of 5 fills 0.6 of the bar and 7 of 5 is held at 1. A condition count of 0 gives a
  // full bar instead of a division by zero.
  if (auto s = slider->GetComponent<engine::Slider>())
    s->SetValue(c > 0 ? std::min(1.0f, static_cast<float>(p) / static_cast<float>(c)) : 1.0f);
  SetText(slider, "Text", std::to_string(p) + "/" + std::to_string(c));
  SetSprite(slider, "TargetIcon", mission->GetCondSprite());
  const Quenlow::MainBonusDataJson* first = mission->reward.empty() ? nullptr : Bonus(mission->reward[0]);
  // The coin test comes before the size test, so a coin mission shows the coin node however many
  // rewards it lists, with the amount of the first one.
  if (mission->IsCoinReward()) {
    NodeViews::Show(slider, "RewardCoin", true);
    NodeViews::Show(slider, "RewardIcon", false);
    NodeViews::Show(slider, "RewardChest", false);
    SetSprite(slider, "RewardCoin/Icon", mission->GetRewardSprite());
    SetText(slider, "RewardCoin/Text", "x" + std::to_string(first ? first->num : 0));
  } else if (mission->reward.size() > 1) {
    NodeViews::Show(slider, "RewardIcon", false);
    NodeViews::Show(slider, "RewardCoin", false);
    NodeViews::Show(slider, "RewardChest", true);
    SetSprite(slider, "RewardChest/Box", mission->GetRewardSprite());
    FillChestCells(Node(slider, "RewardChest/BubbleBoxGroup/Content"), mission->reward);
  } else {
    NodeViews::Show(slider, "RewardIcon", true);
    NodeViews::Show(slider, "RewardCoin", false);
    NodeViews::Show(slider, "RewardChest", false);
    // Without a first bonus, the icon and amount stay as the node already had them.
    if (!first) return;
    SetSprite(slider, "RewardIcon/Icon", Icon(first->rewardid, UserData::ResourceSubType::Normal));
    FillItemAmount(Node(slider, "RewardIcon"), first->rewardid, first->num);
  }
}

void UIMissionChainController::FillChestReward(engine::GameObject* cell, int32_t bonusId) {
  const auto* bonus = Bonus(bonusId);
  if (!cell || !bonus) return;
  const auto id = static_cast<ResourceId>(bonus->rewardid);
  SetSprite(cell, "Icon", Icon(bonus->rewardid, UserData::ResourceSubType::Normal));
  // Back to the plain look first, because bubble cells are reused from row to row: a cell that
  // last held an unlimited item would otherwise keep its infinite group on.
  NodeViews::Show(cell, "Icon", true);
  NodeViews::Show(cell, "Text", true);
  NodeViews::Show(cell, "InfiniteGroup", false);
  // Tested before the timed resources, so an item that counts as both gets the infinite group,
  // which has an icon and a text of its own.
  if (UserData::IsUnlimitPreItem(id)) {
    NodeViews::Show(cell, "Icon", false);
    NodeViews::Show(cell, "Text", false);
    NodeViews::Show(cell, "InfiniteGroup", true);
    NodeViews::Show(cell, "InfiniteGroup/Text", true);
    SetSprite(cell, "InfiniteGroup/Icon", Icon(bonus->rewardid, UserData::ResourceSubType::Normal));
    SetText(cell, "InfiniteGroup/Text", AmountText(bonus->rewardid, bonus->num, ""));
  } else if (UserData::IsTimeResource(id)) {
    SetText(cell, "Text", AmountText(bonus->rewardid, bonus->num, ""));
  } else if (bonus->num == 1) {
    // A single piece is shown by its icon alone, without "x1".
    NodeViews::Show(cell, "Text", false);
  } else {
    SetText(cell, "Text", "x" + std::to_string(bonus->num));
  }
}

// `st` is 0 for a finished row, 1 for the current one and 2 for a locked one; `position` is 0 for
// the top row, 1 for those between and 2 for the bottom row, and picks the piece of background
// behind the number. `data` must not be null, while `parent` may be.
void UIOneMissionItem::Init(engine::GameObject* go, const MissionChainJson* data, int32_t st, int32_t position,
                            UIMissionChainController* parent) {
  _go = engine::Ref<engine::GameObject>(go);
  // Kept as a pointer and read again at each tap, so the config row must outlive this item.
  _data = data;
  _parent = parent;
  state = st;
  SetText(go, "NumGroup/Text", std::to_string(data->order));
  NodeViews::Show(go, "NumGroup/UIBgTop", position == 0);
  NodeViews::Show(go, "NumGroup/UIBgBottom", position == 2);
  NodeViews::Show(go, "NumGroup/UIBg", position == 1);
  const bool finished = st == 0;
  NodeViews::Show(go, "NumGroup/FinishGroup", finished);
  NodeViews::Show(go, "FinishGroup", finished);
  NodeViews::Show(go, "NumGroup/NormalGroup", !finished);
  NodeViews::Show(go, "NormalGroup", !finished);
  // A finished row shows no reward and answers no tap.
  if (finished) return;
  NodeViews::Show(go, "NormalGroup/ImageLock", st == 2);
  NodeViews::Show(go, "NumGroup/NormalGroup/ep_UI_Available", st == 1);
  if (auto* normal = Node(go, "NormalGroup"))
    if (auto button = normal->GetComponent<engine::Button>()) {
      // The binder's click sound; the tick is the handler's.
      if (_parent) _parent->AddClickListenerWithSound(button.get(), [this] { OnClicked(); });
      else button->onClick.AddListener([this] { OnClicked(); });
    }
  const Quenlow::MainBonusDataJson* first = data->reward.empty() ? nullptr : Bonus(data->reward[0]);
  // A chest excludes coins, so just one of the three reward nodes below is shown.
  const bool coin = data->IsCoinReward(), chest = !coin && data->reward.size() > 1;
  NodeViews::Show(go, "NormalGroup/RewardCoin", coin);
  NodeViews::Show(go, "NormalGroup/RewardChest", chest);
  NodeViews::Show(go, "NormalGroup/RewardIcon", !coin && !chest);
  if (coin) {
    SetSprite(go, "NormalGroup/RewardCoin/Icon", data->GetRewardSprite());
    SetText(go, "NormalGroup/RewardCoin/Text", "x" + std::to_string(first ? first->num : 0));
  } else if (chest) {
    SetSprite(go, "NormalGroup/RewardChest/Box", data->GetRewardSprite());
  } else if (first) {
    SetSprite(go, "NormalGroup/RewardIcon/Icon", Icon(first->rewardid, UserData::ResourceSubType::ForRibbon));
    UIMissionChainController::FillItemAmount(Node(go, "NormalGroup/RewardIcon"), first->rewardid, first->num);
  }
}

// The window gets the item itself, since it needs both the row's rewards and its node to place the
// bubble. Without a parent the tap gives only the vibration.
void UIOneMissionItem::OnClicked() {
  HapticService::Vibrate();
  if (_parent) _parent->OnBubbleShow(this);
}

void UIMissionChainController::PrivateAwake() {
  BindEvent("Root/BgPopupCommonOversized/ButtonClose", [this] { OnCloseClicked(); }, false);
  BindEvent("Root/MiddleGroup/ButtonHelp", [this] { OnHelpClicked(); }, false);
  BindEvent(kSlider + "/RewardChest", [this] { OnSlideChestClicked(); }, false);
  if (auto* t = Node(gameObject(), "Root/MiddleGroup/TimeGroup/Text")) m_TimeText = t->GetComponent<engine::Text>();
  if (auto* root = Node(gameObject(), kBoxBubble + "/Content")) m_ChestBubbleRoot = engine::Ref<engine::Transform>(root->transform());
  m_ChestReward1 = engine::Ref<engine::GameObject>(Node(gameObject(), kBoxBubble + "/Content/Reward1"));
  m_ChestRewardAddRaw = engine::Ref<engine::GameObject>(Node(gameObject(), kBoxBubble + "/Content/Reward2"));
  if (auto* upper = Node(gameObject(), kBubble))
    m_AlongUpper = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(upper->transform()));
  // Clones of an inactive template start inactive, which is why OnBubbleShow switches each one on
  // before filling it.
  if (m_ChestRewardAddRaw) m_ChestRewardAddRaw->SetActive(false);
  auto* levels = InGameLevelSubSystem::Instance();
  std::string key;
  if (const auto& global = MatchGame::MatchConfigManager::Instance()->GlobalData())
    key = global->GetMissionChainStr(levels->GetCurMissionChainID());
  SetText(gameObject(), kTextBubble + "/Text", LocalizationManager::Instance()->GetLocalizedString(key));
}

void UIMissionChainController::OnOpenWindow(const WindowArgs& args) {
  UIWindow::OnOpenWindow(args);
  FillCurSlide(Node(gameObject(), kSlider), InGameLevelSubSystem::Instance()->GetCurMission());
  FillChain();
  UpdateTime();
}

void UIMissionChainController::FillChain() {
  auto* levels = InGameLevelSubSystem::Instance();
  const auto* rows = MatchGame::MatchConfigManager::Instance()->GetMissionChain(levels->GetCurMissionChainID());
  engine::GameObject* content = Node(gameObject(), kContent);
  engine::GameObject* raw = Node(content, "RewardItem");
  if (!rows || !content || !raw) return;
  const int32_t n = static_cast<int32_t>(rows->size());
  const int32_t current = levels->GetCurMissionOrder();
  // Stays 0 when no row has the current order; the list then opens as if the first mission were
  // the current one.
  int32_t a = 0;
  // Runs from the last mission to the first, so the last one becomes the first child and gets the
  // top background, and the first mission gets the bottom one.
  for (int32_t i = n - 1; i >= 0; --i) {
    const MissionChainJson& row = (*rows)[i];
    auto clone = engine::Instantiate(raw, content->transform(), false);
    clone->SetActive(true);
    // With current order 4, row 3 is finished (0), row 4 current (1) and row 5 locked (2).
    int32_t st = row.order == current ? 1 : (row.order < current ? 0 : 2);
    if (st == 1) a = i;
    // The top test comes first, so a chain of one row gets the top background.
    const int32_t position = i == n - 1 ? 0 : (i == 0 ? 2 : 1);
    // Held by pointer because Init binds the tap to the item's address, which has to stay the same
    // while m_Missions grows.
    auto item = std::make_unique<UIOneMissionItem>();
    item->Init(clone.get(), &row, st, position, this);
    m_Missions.push_back(std::move(item));
  }
  raw->SetActive(false);
  if (auto* rt = dynamic_cast<engine::RectTransform*>(content->transform())) {
    // The list is as tall as its rows, so that the scroll view keeps the offset below.
    rt->SetSizeDelta({rt->sizeDelta().x, n * kRowHeight});
    // The current row has n − 1 − a rows above it, and this offset keeps 2.9 of them in view. With
    // n = 10 and a = 2 there are 7 above and the list moves by 4.1 rows; with a = 8 the result is
    // negative and is held at 0, the top of the list.
    const double y = std::max(0.0, (n - 3.9 - a) * static_cast<double>(kRowHeight));
    rt->SetAnchoredPosition({rt->anchoredPosition().x, static_cast<float>(y)});
  }
}

void UIMissionChainController::OnBubbleShow(UIOneMissionItem* item) {
  if (!item || !item->_go || !item->_data) return;
  const auto& rewards = item->_data->reward;
  const size_t k = rewards.size();
  // A single reward is explained by the text bubble, and several are listed in the box bubble.
  // Both are set on each tap, so changing to a row of the other kind hides the earlier bubble.
  NodeViews::Show(gameObject(), kTextBubble, k == 1);
  NodeViews::Show(gameObject(), kBoxBubble, k != 1);
  engine::GameObject* shown = Node(gameObject(), k == 1 ? kTextBubble : kBoxBubble);
  m_AlongChild = engine::Ref<engine::RectTransform>(shown ? dynamic_cast<engine::RectTransform*>(shown->transform()) : nullptr);
  if (k > 1) {
    // Clears the clones of the last row shown: after one with five rewards, a row with three would
    // otherwise still show the last two.
    for (auto& cell : m_ChestRewards)
      if (cell) cell->SetActive(false);
    FillChestReward(m_ChestReward1.get(), rewards[0]);
    for (size_t i = 1; i < k; ++i) {
      // Reward i sits in clone i − 1, as reward 0 has its own cell. The clones are kept as a pool
      // that grows only when a row needs more than any before it.
      if (m_ChestRewards.size() < i && m_ChestRewardAddRaw && m_ChestBubbleRoot)
        m_ChestRewards.push_back(engine::Instantiate(m_ChestRewardAddRaw.get(), m_ChestBubbleRoot.get(), false));
      // Reached without a clone when the template or its parent is missing; that reward is then
      // left out.
      if (m_ChestRewards.size() < i || !m_ChestRewards[i - 1]) continue;
      m_ChestRewards[i - 1]->SetActive(true);
      FillChestReward(m_ChestRewards[i - 1].get(), rewards[i]);
    }
    if (auto* content = Node(gameObject(), kBoxBubble + "/Content"))
      if (auto* rt = dynamic_cast<engine::RectTransform*>(content->transform()))
        rt->SetAnchoredPosition({k >= 5 ? -107.0f : -42.0f, 0.0f});
  }
  const auto* camera = UIRoot::Instance()->mUICamera.get();
  const engine::Vector2 screen =
      engine::RectTransformUtility::WorldToScreenPoint(camera, item->_go->transform()->position());
  // Screen y counts from the bottom, so this is true in the lowest third: on a screen 2400 high,
  // up to 800. The bubble then hangs on the row's top point, and on its bottom point elsewhere,
  // which keeps it towards the middle of the screen.
  const bool lower = screen.y <= engine::Screen::height() / 3.0f;
  engine::GameObject* anchor = Node(item->_go.get(), lower ? "TopPoint" : "BottomPoint");
  m_AlongParent =
      engine::Ref<engine::RectTransform>(anchor ? dynamic_cast<engine::RectTransform*>(anchor->transform()) : nullptr);
  m_Along = true;
  // Both bubbles are children of m_AlongUpper, so the row's world position is converted into that
  // node's space. This happens once per tap; the bubble does not follow a row that scrolls later.
  if (m_AlongParent && m_AlongUpper && m_AlongChild)
    m_AlongChild->SetAnchoredPosition(CommonUtils::WorldToCanvasPos(m_AlongUpper.get(), m_AlongParent->position()));
  if (m_AlongChild)
    StartCoroutine(CommonUtils::PlayAnimation(m_AlongChild->gameObject()->GetComponent<engine::Animator>().get(),
                                              lower ? "AppearDown" : "AppearUp", "", [] {}));
}

void UIMissionChainController::LateUpdate() {
  m_TimeCount += engine::Time::deltaTime();
  // The label is built anew from the level subsystem each time, so the fraction of a second
  // dropped by this reset does not add up to an error.
  if (m_TimeCount > 1.0f) {
    m_TimeCount = 0.0f;
    UpdateTime();
  }
  if (!m_Along) return;
  bool began = engine::Input::GetMouseButtonDown(0);
  for (const auto& touch : engine::Input::touches()) began = began || touch.phase == engine::TouchPhase::Began;
  if (!began) return;
  // Cleared before the clip starts, so further touches during it do not start it again. A row tap
  // sets it once more through OnBubbleShow.
  m_Along = false;
  if (!m_AlongChild) return;
  // The stand-in clips move no node, so the bubble is put away once "Normal" has played, unless a row tap
  // has shown it again meanwhile.
  engine::Ref<engine::RectTransform> child = m_AlongChild;
  // The callback holds its own reference to the bubble, because a row tap may point m_AlongChild
  // at the other one before the clip ends.
  StartCoroutine(CommonUtils::PlayAnimation(child->gameObject()->GetComponent<engine::Animator>().get(), "Normal", "",
                                            [this, child] {
                                              if (!m_Along && child) child->gameObject()->SetActive(false);
                                            }));
}

void UIMissionChainController::OnCloseClicked() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  CloseWindowWithinUIMgr(true);
}

void UIMissionChainController::OnHelpClicked() {
  Quenlow::AudioManager::PlaySound("Click_common_1");
  // The help window opens only after this one has closed, and its own close callback opens the
  // mission chain again by name, so nothing here refers to the closed window. If help does not
  // open, no callback is set.
  CloseWindowWithinUIMgr(true, [] {
    auto* help = dynamic_cast<UIMissionChainHelpController*>(
        UIManager::Instance()->OpenWindow(UINameConst::UIMissionChainHelp));
    if (help) help->CloseCB = [] { UIManager::Instance()->OpenWindow(UINameConst::UIMissionChain); };
  });
}

void UIMissionChainController::ShowChestBubble(engine::GameObject* bubble) {
  if (!bubble) return;
  auto putAway = bubble->GetComponent<PutAwayOnTouch>();
  // The closer is added at the first showing and reused afterwards, so a bubble never carries two.
  if (!putAway) putAway = bubble->AddComponent<PutAwayOnTouch>();
  // Stamped before the object is switched on, so the closer's Update does not compare against the
  // frame of an earlier showing.
  putAway->shownFrame = engine::Time::frameCount();
  bubble->SetActive(true);
  if (auto animator = bubble->GetComponent<engine::Animator>()) animator->Play("Appear");
}

// Only shows the bubble; its cells were filled by FillCurSlide when the window opened.
void UIMissionChainController::OnSlideChestClicked() { ShowChestBubble(Node(gameObject(), kSlider + "/RewardChest/BubbleBoxGroup")); }

// Called at opening as well as from LateUpdate, so the label is right from the start and not only
// after the first second.
void UIMissionChainController::UpdateTime() {
  if (m_TimeText) m_TimeText->SetText(InGameLevelSubSystem::Instance()->GetCurMissionChainLeftTimeString());
}

ENGINE_REGISTER_COMPONENT(UIMissionChainController, UIWindow);
