// Top bar of the level screen.
#include "ui/match3/MatchTopUI.h"

#include <fmt/format.h>

#include "framework/core/ConstDefine.h"
#include "engine/core/Log.h"
#include "engine/core/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/routines/Tween.h"
#include "match3/ConstData.h"
#include "match3/GameClose.h"
#include "match3/GoalStepManager.h"
#include "match3/MatchGameMain.h"
#include "match3/MatchLayoutJson.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "ui/effects/UIFlash.h"


using MatchGame::GoalStepManager;
using MatchGame::MatchGameMain;

namespace {
// A null root, a missing path and a missing component all give an empty Ref, so callers need one
// test only.
template <typename T>
engine::Ref<T> FindIn(engine::Transform* root, const std::string& path) {
  auto* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<T>() : engine::Ref<T>();
}
engine::Ref<engine::GameObject> FindObj(engine::Transform* root, const std::string& path) {
  auto* t = root ? root->Find(path) : nullptr;
  return t ? engine::Ref<engine::GameObject>(t->gameObject()) : engine::Ref<engine::GameObject>();
}
}  // namespace

// ---- TargetItem

void TargetItem::Awake() {
  imgIcon = FindIn<engine::Image>(transform(), "Icon");
  objFinished = FindObj(transform(), "UIFinish");
  _localText = FindIn<engine::Text>(transform(), "Text");
  aniFinish = FindIn<engine::Animator>(transform(), "UIFinish");
  // Loaded once per cell; OnFinished makes the actual effect from it at the first finish.
  checkRaw = MatchGame::GameResWrapper::LoadGameRes(FinishEffectPath);
}

// Looks the icon up on demand, so a cell can be filled even before its Awake has run. LocalText
// works the same way.
engine::Ref<engine::Image> TargetItem::ImgIcon() {
  if (!imgIcon) imgIcon = FindIn<engine::Image>(transform(), "Icon");
  return imgIcon;
}

engine::Ref<engine::Text> TargetItem::LocalText() {
  if (!_localText) _localText = FindIn<engine::Text>(transform(), "Text");
  return _localText;
}

// A null sprite leaves the present picture in place.
void TargetItem::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
  if (auto img = ImgIcon(); img && sprite) img->SetSprite(std::move(sprite));
}

// A negative number blanks the label and changes nothing else. Zero with `is_finished` turns to
// the finished look, while zero without it is written as "0". So (-1, false) shows nothing, (0,
// true) the finish mark and (7, false) "7".
void TargetItem::UpdateText(int32_t num, bool is_finished) {
  auto text = LocalText();
  if (num < 0) {
    if (text) text->SetText("");
    return;
  }
  if (num == 0 && is_finished) {
    OnFinished(true);
    return;
  }
  if (text) text->SetText(std::to_string(num));
  IsFinsished = false;
}

// Swaps the number for the finish mark or back. Passing false only resets the look; the animation,
// sound and effect belong to true alone.
void TargetItem::OnFinished(bool is_finished) {
  IsFinsished = is_finished;
  if (objFinished) objFinished->SetActive(is_finished);
  if (auto text = LocalText()) text->gameObject()->SetActive(!is_finished);
  if (!is_finished) return;
  if (aniFinish) aniFinish->Play("Finish");
  Quenlow::AudioManager::PlaySound("Sfx_goal_finish");
  // The effect is made once and kept under objFinished, so it is hidden together with the mark and
  // used again at a later finish.
  if (!finishEffect && checkRaw && objFinished) finishEffect = engine::Instantiate(checkRaw, objFinished->transform(), false);
  if (finishEffect) finishEffect->SetActive(true);
}

void TargetItem::ScheduleFinish() {
  ++m_FinishPending;
  engine::Ref<TargetItem> self(this);
  // The serial is remembered as it is now. If m_FinishSerial differs when the delay is over, the
  // call does nothing, so an outdated finish cannot mark a cell that has a new goal.
  const uint32_t serial = m_FinishSerial;
  engine::Tween::DelayedCall(FinishDelay, [self, serial] {
    if (!self || self->m_FinishSerial != serial) return;  // gone, or its target grew meanwhile
    --self->m_FinishPending;
    self->OnFinished(true);
  });
}

void TargetItem::SetState(bool active) {
  if (gameObject()->activeSelf() != active) gameObject()->SetActive(active);
}

// ---- TargetGroupItem

TargetGroupItem::TargetGroupItem(MatchTopUI* parent_, int32_t index_, engine::GameObject* go_)
    : index(index_), go(go_), parent(parent_) {
  // Without an object, as for a count of 0, `items` stays empty and UpdateCell returns at its
  // index check.
  if (!go) return;
  items = go->GetComponentsInChildren<TargetItem>(true);
  aniTargetGroup = go->GetComponent<engine::Animator>();
}

// Fills the cells for a new level and publishes their icons in the parent's targetGo, from which
// RegisterFlyToPos later takes the landing points.
void TargetGroupItem::InitTargetItem(const std::vector<BlockType>& targets) {
  curTargets = targets;
  // Drops the icons of the previous targets, which would otherwise be registered again as landing
  // points.
  parent->targetGo.clear();
  for (size_t i = 0; i < curTargets.size() && i < items.size(); ++i) {
    TargetItem* cell = items[i].get();
    // Comes first, so that a finish still pending from the previous goal does not fall on the new
    // one.
    cell->CancelFinish();
    cell->SetSprite(MatchGame::GameResWrapper::GetSprite(MatchGame::ConstData::ToGoalIconName(curTargets[i])));
    cell->UpdateText(-1, false);
    // Clears IsFinsished as well, without which UpdateCell would skip this cell in the update that
    // ends this method.
    cell->OnFinished(false);
    if (auto icon = cell->ImgIcon()) parent->targetGo[curTargets[i]] = engine::Ref<engine::GameObject>(icon->gameObject());
  }
  UpdateItemsNum();
}

// Brings one cell in line with the goal manager. The finish is scheduled only when nothing is left
// to show and the manager also calls the target absolutely finished; until then the cell stays at
// "0". A count of -2 on an unfinished target is therefore shown as "0".
void TargetGroupItem::UpdateCell(size_t i) {
  if (i >= items.size() || i >= curTargets.size()) return;
  TargetItem* cell = items[i].get();
  // A finished cell is left alone until Reset or InitTargetItem clears its flag.
  if (cell->IsFinsished) return;
  auto* gs = GoalStepManager::Instance();
  const BlockType bt = curTargets[i];
  const int32_t left = gs->LeftTargetShow(bt);
  if (left <= 0 && gs->IsTargetAbsolutelyFinished(bt)) {
    cell->ScheduleFinish();
    return;
  }
  // Brings the number label back in case the finish mark had replaced it.
  cell->OnFinished(false);
  cell->UpdateText(left < 0 ? 0 : left, false);
}

void TargetGroupItem::UpdateItemsNum() {
  for (size_t i = 0; i < curTargets.size(); ++i) UpdateCell(i);
}

void TargetGroupItem::UpdateItemNum(BlockType bt) {
  if (int32_t i = GetBlockTypeIndex(bt); i >= 0) UpdateCell(static_cast<size_t>(i));
}

// Clears only the pending finish and the flag. The cell keeps its look until the next UpdateCell,
// which the cleared flag now lets through.
void TargetGroupItem::Reset(BlockType bt) {
  const int32_t i = GetBlockTypeIndex(bt);
  if (i < 0 || static_cast<size_t>(i) >= items.size()) return;
  items[i]->CancelFinish();
  items[i]->IsFinsished = false;
}

void TargetGroupItem::OnReset() {
  for (BlockType bt : curTargets) Reset(bt);
}

// Gives the index of the first match, or -1 for a block type that is no target of this level;
// callers must test for that before using it as an index.
int32_t TargetGroupItem::GetBlockTypeIndex(BlockType bt) const {
  for (size_t i = 0; i < curTargets.size(); ++i)
    if (curTargets[i] == bt) return static_cast<int32_t>(i);
  return -1;
}

void TargetGroupItem::SetVisible(bool show) {
  // Asking for the state already shown does nothing, so the clip is not played again.
  if (!go || go->activeSelf() == show) return;
  if (aniTargetGroup) aniTargetGroup->Play(show ? "Appear" : "Disappear");
  // Headless there is no clip to flip the flag, so the group's own flag follows the wish.
  go->SetActive(show);
}

// ---- MatchTopUIPanel

void MatchTopUIPanel::Awake() {
  if (!txtTarget) txtTarget = FindIn<engine::Text>(transform(), "Title");
}

void MatchTopUIPanel::SetVisible(bool visible) {
  if (gameObject()->activeSelf() != visible) gameObject()->SetActive(visible);
}

void MatchTopUIPanel::ChangeTitle(bool is_completed) {
  if (!txtTarget) return;
  txtTarget->SetFontSize(is_completed ? 40 : 45);
  txtTarget->SetText(is_completed ? "Reward" : "Target");
}

// ---- MatchTopUI

void MatchTopUI::Awake() {
  Instance = engine::Ref<MatchTopUI>(this);
  // The board's goal manager publishes what the bar shows.
  engine::Ref<MatchTopUI> self(this);
  auto* goals = GoalStepManager::Instance();
  // The handlers hold a Ref instead of a bare `this`, and their tokens are kept so that OnDestroy
  // can remove them.
  m_LevelBuiltToken = goals->onLevelBuilt.Add([self] {
    if (!self) return;
    self->InitTargetItem();
    self->UpdateStep();
  });
  m_TargetAddedToken = goals->onTargetAdded.Add([self](BlockType bt) {
    if (self) self->AddTarget(bt);
  });
  engine::Transform* root = transform();
  if (!uiPanelNormal) uiPanelNormal = FindIn<MatchTopUIPanel>(root, "UIBgNormal");
  if (!uiPanelHard) uiPanelHard = FindIn<MatchTopUIPanel>(root, "UIBgHard");
  if (!uiPanelSuperHard) uiPanelSuperHard = FindIn<MatchTopUIPanel>(root, "UIBgSuperHard");
  if (!ObjReward) ObjReward = FindObj(root, "TopGroup/TargetGroup/reward");
  if (ObjReward) {
    txtGoldCoinNum = FindIn<engine::Text>(ObjReward->transform(), "Text");
    aniReward = ObjReward->GetComponent<engine::Animator>();
  }
  if (!objRewardEffect && ObjReward) objRewardEffect = FindObj(ObjReward->transform(), "Effect");
  if (!txtStepNum) txtStepNum = FindIn<engine::Text>(root, "TopGroup/MovesGroup/Text");
  for (int32_t i = 0; i < MaxTargets; ++i) {
    // Object names count from 1: index 0 holds the group for one target, index 3 the group for
    // four. All stay hidden until SetCurrentTargetGroup picks one.
    objTargetGroups[i] = FindObj(root, fmt::format("{0}{1}", tgPath, i + 1));
    if (objTargetGroups[i]) objTargetGroups[i]->SetActive(false);
  }
}

void MatchTopUI::OnDestroy() {
  // The manager may already be gone, and then there is nothing to unsubscribe from.
  if (auto* goals = Framework::SingleInstance<GoalStepManager>::Peek()) {
    if (m_LevelBuiltToken) goals->onLevelBuilt.Remove(*m_LevelBuiltToken);
    if (m_TargetAddedToken) goals->onTargetAdded.Remove(*m_TargetAddedToken);
  }
  // Only the current bar takes the board's hooks down. If a newer bar has replaced Instance, the
  // hooks may be that bar's and must stay.
  if (Instance.get() != this) return;
  Instance = nullptr;
  if (auto* main = MatchGameMain::Instance()) {
    main->StartBonusHook = nullptr;
    auto& gc = main->GameCloseMng();
    gc.ShowGoldTotalHook = nullptr;
    gc.UpdateGoldNumHook = nullptr;
    gc.Fly2TargetHook = nullptr;
    gc.UpdateStepHook = nullptr;
  }
}

// Returns the bar already in the scene if there is one, so repeated calls do not stack bars. The
// result is null when the prefab does not load or cannot be instantiated.
MatchTopUI* MatchTopUI::CreateInScene() {
  if (auto existing = engine::GameObject::Find(ObjectName)) return existing->GetComponent<MatchTopUI>().get();
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(PrefabPath);
  if (!prefab) {
    engine::Debug::LogError(fmt::format("MatchTopUI cannot load {0}", PrefabPath));
    return nullptr;
  }
  auto canvas = engine::GameObject::Find(CanvasName);
  // Drawn by the board's top-bar camera, so its points turn into screen points through that camera.
  auto camera = engine::GameObject::Find("TopUICamera");
  auto c = canvas ? canvas->GetComponent<engine::Canvas>() : nullptr;
  if (c && camera) {
    c->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(camera->GetComponent<engine::Camera>().get());
  }
  auto bar = engine::Instantiate(prefab, canvas ? canvas->transform() : nullptr, false);
  if (!bar) return nullptr;
  // The next call finds the bar by this name; without it, a second one would be made.
  bar->name = ObjectName;
  return bar->GetComponent<MatchTopUI>().get();
}

// Runs again for each level built. Every hook is assigned and not added, so repeating it leaves
// one handler apiece.
void MatchTopUI::HookBoard() {
  auto* main = MatchGameMain::Instance();
  if (!main) return;
  engine::Ref<MatchTopUI> self(this);
  main->StartBonusHook = [self] { if (self) self->StartBonus(); };
  auto& gc = main->GameCloseMng();
  // The amount passed in is ignored, because ShowGoldTotal reads ConstantUtil::EarnGoldCoinNumber
  // itself.
  gc.ShowGoldTotalHook = [self](int32_t) { if (self) self->ShowGoldTotal(); };
  gc.UpdateGoldNumHook = [self](int32_t n) { if (self) self->UpdateGoldNum(n); };
  gc.Fly2TargetHook = [self] { if (self) self->OnFly2Target(); };
  gc.UpdateStepHook = [self](int32_t s) { if (self) self->UpdateStep(s); };
}

// Shows the one layout made for `count` targets: a count of 3 shows index 2 and hides the others.
// A count of 0 hides them all and still builds a TargetGroup, one without an object.
void MatchTopUI::SetCurrentTargetGroup(int32_t count) {
  for (int32_t i = 0; i < MaxTargets; ++i)
    if (objTargetGroups[i]) objTargetGroups[i]->SetActive(i + 1 == count);
  engine::GameObject* go = count >= 1 && count <= MaxTargets ? objTargetGroups[count - 1].get() : nullptr;
  TargetGroup = std::make_unique<TargetGroupItem>(this, count, go);
}

void MatchTopUI::InitCurrentPanel(int32_t level_type) {
  MatchTopUIPanel* panels[] = {uiPanelNormal.get(), uiPanelHard.get(), uiPanelSuperHard.get()};
  // A level type outside 0 to 2 keeps the present panel and gold amount; the amount is still
  // written again below.
  if (level_type >= 0 && level_type <= 2) {
    for (int32_t i = 0; i < 3; ++i)
      if (panels[i]) panels[i]->SetVisible(i == level_type);
    currentPanel = engine::Ref<MatchTopUIPanel>(panels[level_type]);
    initCoinNum = curLvCoin = MatchGame::GameClose::BaseGold(level_type);
  }
  ShowGold(initCoinNum);
}

void MatchTopUI::InitTargetItem() {

  std::vector<BlockType> targets = GoalStepManager::Instance()->GetLevelTargets();
  if (targets.empty() || targets.size() > static_cast<size_t>(MaxTargets)) {
    // Only 1 to 4 targets have a layout; the bar shows the first four rather than none.
    engine::Debug::LogError(fmt::format("MatchTopUI cannot show {0} targets", targets.size()));
    if (targets.size() > static_cast<size_t>(MaxTargets)) targets.resize(MaxTargets);
  }
  // The order matters from here: the group must exist before its cells are filled, and the panel
  // must be chosen before OnGameStart resets its title.
  SetCurrentTargetGroup(static_cast<int32_t>(targets.size()));
  TargetGroup->InitTargetItem(targets);
  InitCurrentPanel(MatchGame::GameClose::CurrentLevelType());
  _isStartBonus = true;  // so that the return to the targets below always happens
  OnGameStart();
  // No real step count equals -1, so the next UpdateStep() writes the label even when the new
  // level starts with the same number as the old one.
  leftStep = -1;
  HookBoard();
  // Needs the icons that TargetGroup->InitTargetItem has just put into targetGo.
  RegisterFlyToPos();
}

// Tells the goal manager where collected pieces fly to, one point per target icon plus the coin
// counter. Points go through the top bar's camera into screen space; without that camera the world
// position is passed unchanged.
void MatchTopUI::RegisterFlyToPos() {
  auto* main = MatchGameMain::Instance();
  auto* gs = GoalStepManager::Instance();
  engine::Camera* cam = main ? main->TopUICamera.get() : nullptr;
  auto screen = [cam](engine::Vector3 world) { return cam ? cam->WorldToScreenPoint(world) : world; };
  for (const auto& [bt, icon] : targetGo)
    if (icon) gs->RegisterFlyToPos(bt, screen(icon->transform()->position()));
  if (ObjReward) gs->RegisterFlyToPos(BlockType::GoldCoin, screen(RewardPos()));
}

void MatchTopUI::UpdateTarget() {
  if (TargetGroup) TargetGroup->UpdateItemsNum();
}

void MatchTopUI::UpdateStep() {

  const int32_t left = GoalStepManager::Instance()->LeftStep();
  // Saves rewriting an unchanged label. The overload taking a number, which the board's hook also
  // calls, writes the label without touching leftStep.
  if (left == leftStep) return;
  leftStep = left;
  UpdateStep(left);
}

void MatchTopUI::UpdateStep(int32_t step) {
  if (txtStepNum) txtStepNum->SetText(std::to_string(step));
}

void MatchTopUI::AddTarget(BlockType bt) {
  if (TargetGroup) TargetGroup->AddTargets(bt);
}

// Swaps the targets for the coin counter. The flag makes repeated calls harmless until OnGameStart
// clears it.
void MatchTopUI::StartBonus() {
  if (_isStartBonus) return;
  _isStartBonus = true;
  // No clip flips the counter's flag: it follows the display, as the target groups do.
  if (ObjReward) ObjReward->SetActive(true);
  if (aniReward) aniReward->Play("Appear");
  if (TargetGroup) TargetGroup->SetVisible(false);
  if (currentPanel) currentPanel->ChangeTitle(true);
}

void MatchTopUI::OnGameStart() {
  _isStartBonus = false;
  // Played before the counter is switched off on the next line, while its object can still be
  // active.
  if (aniReward) aniReward->Play("Disappear");
  if (ObjReward) ObjReward->SetActive(false);
  if (TargetGroup) TargetGroup->SetVisible(true);
  if (currentPanel) currentPanel->ChangeTitle(false);
}

void MatchTopUI::ShowGold(int32_t n) {
  if (txtGoldCoinNum) txtGoldCoinNum->SetText(std::to_string(n));
}

// `add` is a difference and not a total: with 20 on show, an `add` of 5 gives 25.
void MatchTopUI::UpdateGoldNum(int32_t add) {
  initCoinNum += add;
  ShowGold(initCoinNum);
}

void MatchTopUI::ShowGoldTotal() { ShowGold(ConstantUtil::EarnGoldCoinNumber); }

void MatchTopUI::OnFly2Target() {
  if (!objRewardEffect) return;
  // Each coin's arrival flashes anew, also over the flash of the one before.
  auto flash = objRewardEffect->GetComponent<UIFlash>();
  // Play restarts the flash only if the effect is already visible; otherwise switching the object
  // on has to show it.
  if (flash && objRewardEffect->activeInHierarchy())
    flash->Play();
  else
    objRewardEffect->SetActive(true);
}

engine::Vector3 MatchTopUI::RewardPos() {
  // The zero vector stands for "not read yet". The position is read once and kept, so later moves
  // of the counter are not followed; a counter lying exactly at zero is merely read again.
  if (_rewardPos == engine::Vector3{} && ObjReward) _rewardPos = ObjReward->transform()->position();
  return _rewardPos;
}

ENGINE_REGISTER_COMPONENT(TargetItem);
ENGINE_REGISTER_COMPONENT(MatchTopUIPanel);
ENGINE_REGISTER_COMPONENT(MatchTopUI);
