// Puts specials on the board at the start of a level by turning chosen colour pieces into them.
#include "match3/boosters/PreItemManager.h"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/BlockTypeTable.h"
#include "match3/BoardRandom.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/effects/WinChallengeFlyEffect.h"

namespace MatchGame {

// Swaps waiting rewards and pre-level items for colour pieces once the board is at rest and the
// input is free. Init fetches both lists at a level build, and Update then tries the rewards first
// and the items after them. Rewards leave a hat one by one on its animation events, and whatever
// cannot fly is placed directly. Both ways end in delayed callbacks that compare the build serial,
// so a change meant for an earlier board is dropped. The hat's input hold has one owner at a time:
// this manager, then the last flying reward.
void PreItemManager::Init() {
  // A level built again while the hat played: its hold on the input goes with it.
  ReleaseHatLock();
  m_HatPlaying = false;
  m_Hat = {};
  m_StartFlyObj = {};
  m_ReplaceItems.clear();
  m_PreItems = MatchGameData::Instance()->FetchPreItems();
  m_WinChallengeItems = MatchGameData::Instance()->FetchWinChallengeItems();
}

bool PreItemManager::IsUsingPreItem(BlockType bt) const {
  return std::find(m_PreItems.begin(), m_PreItems.end(), bt) != m_PreItems.end();
}

const char* PreItemManager::HatPath(size_t count) {
  if (count >= 1 && count <= 2) return "Prefabs/MatchEffect/MagicHat";
  if (count == 3) return "Prefabs/MatchEffect/MagicHat_Level2";
  if (count == 4) return "Prefabs/MatchEffect/MagicHat_Level3";
  engine::Debug::LogError(fmt::format("Can't find hat effect for {0} items", count));
  return "";
}

void PreItemManager::CacheRes() {
  if (m_WinChallengeItems.empty()) return;
  // Capped because HatPath knows 1 to 4 rewards: six rewards cache the hat for four.
  m_Main.Factory().CacheRes(HatPath(std::min<size_t>(m_WinChallengeItems.size(), MaxHatRewards)));
  for (BlockType bt : m_WinChallengeItems) m_Main.Factory().CacheRes(WinChallengeFlyEffect::FlyAssetPath(bt));
  m_Main.CacheSound("Sfx_winstreak_1");
  m_Main.CacheSound("Sfx_winstreak_2");
}

void PreItemManager::Update() {
  if (m_HatPlaying) StepHat();
  if (!m_WinChallengeItems.empty() && !m_HatPlaying && !m_Main.IsInputLock()) CheckWinChallenge();
  // The lock is read again here, since a hat started just above has paused the input; the items
  // wait until that hold is gone.
  if (!m_PreItems.empty() && !m_Main.IsInputLock()) PlacePreItems();
}

// The cell stays locked between the piece's leaving and the special's arrival. A leave and make of
// 1 both fall in one frame, which counts on delayed calls running before the generation step. The
// text behind anim must outlive the delay, as the literals passed here do.
void PreItemManager::ReplaceWith(GameBaseObject* piece, BlockType type, int32_t leave, int32_t make, const char* anim) {
  MatchGameMain* board = &m_Main;
  const uint32_t serial = board->BuildSerial();
  // The id is kept instead of the pointer because the piece may be gone when the callback runs.
  const int32_t id = piece->ID, x = piece->BoardPosX, y = piece->BoardPosY;
  // Shared by both callbacks: the special is made only if the piece really left.
  auto left = std::make_shared<bool>(false);
  board->DelayCall(
      [board, serial, id, x, y, left] {
        if (board->BuildSerial() != serial) return;
        GameBaseObject* p = board->FindLive(id);
        if (!p) return;  // gone meanwhile: its cell is someone else's now
        board->ReleaseGameItem(p);
        if (BoardBlock* bb = board->GetBlock(x, y)) bb->Lock(InputHolder);
        *left = true;
      },
      leave);
  board->GenNewItemAfter(
      [board, serial, x, y, type, left, anim] {
        if (board->BuildSerial() != serial || !*left) return;
        if (BoardBlock* bb = board->GetBlock(x, y)) bb->UnLock(InputHolder);
        // The flag is 1 when the draw from four gives 0, otherwise 0.
        const int32_t flag = BoardRandomIndex(4) == 0 ? 1 : 0;
        if (GameBaseObject* special = board->GenItemAt(x, y, type, flag, BlockType::Dummy)) special->PlayAni(anim);
        board->RefreshAggregate();
      },
      make);
}

void PreItemManager::PlacePreItems() {
  if (!m_Main.IsAllObjNormal()) return;
  std::vector<GameBaseObject*> items;
  // On failure the list is kept, so the next Update tries again.
  if (!m_Main.GetReplaceableMatchItem(m_PreItems, items)) return;
  m_Main.PauseInput(true, InputHolder);
  const int32_t n = static_cast<int32_t>(m_PreItems.size());
  // Items follow each other by PlaceInterval: the first leaves and is replaced at frame 1, the
  // second at 10 and 11, the third at 20 and 21. The pieces found must be at least as many as the
  // items.
  for (int32_t i = 0; i < n; ++i)
    ReplaceWith(items[static_cast<size_t>(i)], m_PreItems[static_cast<size_t>(i)], std::max(1, PlaceInterval * i),
                1 + PlaceInterval * i, "Generate01");
  m_PreItems.clear();
  MatchGameMain* board = &m_Main;
  // Runs nine frames after the last special is made: three items end at frame 21 and the input
  // returns at 30.
  board->DelayCall(
      [board] {
        board->RefreshAggregate();
        board->PauseInput(false, InputHolder);
      },
      PlaceInterval * n);
}

void PreItemManager::CheckWinChallenge() {
  if (!m_Main.IsAllObjNormal()) return;
  std::vector<GameBaseObject*> items;
  if (!m_Main.GetReplaceableMatchItem(m_WinChallengeItems, items)) return;
  m_Main.PauseInput(true, WinChallengeFlyEffect::InputHolder);
  m_HatLockHeld = true;
  m_ReplaceItems.clear();
  // Kept parallel to m_WinChallengeItems: the same index names a reward and the piece it replaces,
  // so both lists must shrink together.
  for (GameBaseObject* p : items) m_ReplaceItems.push_back(p->ID);
  const char* path = HatPath(m_WinChallengeItems.size());
  // The hat sends at most four; the rewards past them take their pieces' cells at once.
  if (m_WinChallengeItems.size() > static_cast<size_t>(MaxHatRewards)) {
    path = HatPath(MaxHatRewards);
    // With six rewards, those at index 4 and 5 are placed here and both lists are cut to four.
    for (size_t i = MaxHatRewards; i < items.size(); ++i) ReplaceWith(items[i], m_WinChallengeItems[i], 1, 1, "Generate");
    m_WinChallengeItems.resize(MaxHatRewards);
    m_ReplaceItems.resize(MaxHatRewards);
  }
  // If no hat appears, the next StepHat finds none and places the rewards directly.
  m_Hat = *path ? m_Main.EffMng().PlayEffect(path, 0, 0, HatFrames) : engine::Ref<engine::GameObject>();
  m_HatEnd = m_Main.CurFrameCount() + HatFrames;
  m_HatPlaying = true;
  // A new clock drops the hooks of an earlier hat; Hook only appends, so each event would
  // otherwise send two rewards.
  m_HatClock = LogicAniClock();
  if (m_Hat) {
    m_HatClock.Load(m_Hat.get(), HatController);
    for (const char* ev : {"Fly01", "Fly02", "Fly03", "Fly04"}) m_HatClock.Hook(ev, [this] { OnFlyWinChallengeItem(); });
    engine::Transform* start = m_Hat->transform()->Find("HatGroup/Hat");
    m_StartFlyObj = start ? engine::Ref<engine::GameObject>(start->gameObject()) : m_Hat;
  }
  m_Main.PlaySound("Sfx_winstreak_1");
}

void PreItemManager::StepHat() {
  if (m_Hat && m_Main.CurFrameCount() < m_HatEnd) {
    // May run OnFlyWinChallengeItem, which shortens the list tested next.
    m_HatClock.Step();
    if (!m_WinChallengeItems.empty()) return;
  }
  // The hat is over, or has sent every reward: what it did not send is placed directly.
  m_HatPlaying = false;
  // An empty list needs nothing more, because the last reward sent has already settled the input
  // hold.
  if (!m_WinChallengeItems.empty()) PlaceRewardsDirectly();
}

void PreItemManager::OnFlyWinChallengeItem() {
  if (m_WinChallengeItems.empty()) return;
  m_Main.PlaySound("Sfx_winstreak_2");
  const BlockType type = m_WinChallengeItems.front();
  const int32_t piece_id = m_ReplaceItems.front();
  // Removed before the flight starts, so that an empty list below means this reward was the last.
  m_WinChallengeItems.erase(m_WinChallengeItems.begin());
  m_ReplaceItems.erase(m_ReplaceItems.begin());
  const char* path = WinChallengeFlyEffect::FlyAssetPath(type);
  engine::Ref<WinChallengeFlyEffect> eff;
  if (*path) {
    engine::Vector3 from = m_StartFlyObj ? m_StartFlyObj->transform()->position() : engine::Vector3(0, 0, 0);
    eff = m_Main.EffMng().GenManualEffect<WinChallengeFlyEffect>(path, from);
  } else {
    engine::Debug::LogError(fmt::format("Can't find challenge fly {0} item path", BlockTypeName(type)));
  }
  if (!eff) {
    // Nothing to fly with: the reward takes its piece's cell at once; the last gives the hold back.
    if (GameBaseObject* p = m_Main.FindLive(piece_id)) ReplaceWith(p, type, 1, 1, "Generate");
    // Called with empty lists just to give back the hold.
    if (m_WinChallengeItems.empty()) PlaceRewardsDirectly();
    return;
  }
  eff->FlyTo(m_Main.FindLive(piece_id), type);
  if (m_WinChallengeItems.empty()) {
    // The last arrival gives the input back.
    eff->SetLast();
    // The effect now carries the hold; a flag left set would let this manager release it a second
    // time.
    m_HatLockHeld = false;
  }
}

void PreItemManager::PlaceRewardsDirectly() {
  for (size_t i = 0; i < m_WinChallengeItems.size() && i < m_ReplaceItems.size(); ++i)
    if (GameBaseObject* p = m_Main.FindLive(m_ReplaceItems[i])) ReplaceWith(p, m_WinChallengeItems[i], 1, 1, "Generate");
  m_WinChallengeItems.clear();
  m_ReplaceItems.clear();
  // Another path may already have handed on or dropped the hold, and it must be released only
  // once.
  if (!m_HatLockHeld) return;
  m_HatLockHeld = false;
  MatchGameMain* board = &m_Main;
  // After the specials are made, in the same generation step.
  board->GenNewItemAfter([board] { board->PauseInput(false, WinChallengeFlyEffect::InputHolder); }, 1);
}

// Holds are counted per holder, so they are released until none is left.
void PreItemManager::ReleaseHatLock() {
  // Also the hold a reward still in the air carried: the board it was flying to is gone.
  m_HatLockHeld = false;
  while (m_Main.InputHeldBy(WinChallengeFlyEffect::InputHolder) > 0) m_Main.PauseInput(false, WinChallengeFlyEffect::InputHolder);
}

}  // namespace MatchGame
