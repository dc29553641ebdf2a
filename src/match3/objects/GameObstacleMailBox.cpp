// The two one-cell obstacles that are never destroyed.
#include "match3/objects/GameObstacleMailBox.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/GameMoveableItemOne.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
// The bone of the mail box's skeleton that carries the slice until it is sent.
constexpr const char* kBone = "image/skeleton/banmbyz";
constexpr float kBreadStartSpeed = -10.0f;
// Logic frames between sending one slice and starting the clip of the next queued one.
constexpr int32_t kNextSliceFrames = 2;

// For the const queries below, which are given no board to ask for its goals.
GoalStepManager& Goals() { return *GoalStepManager::Instance(); }
}  // namespace

// ---- mail box ----------------------------------------------------------------------------------------------

void GameObstacleMailBox::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                               GameBaseObjectAppearState aps) {
  GameGroundItemOne::Init(main, x, y, data, aps);
  engine::GameObject* image = Obstacle::Node(*this, "image");
  m_StateAni = Obstacle::AnimatorAt(image);
}

// The goal is counted when the hit lands, not when the slice arrives. Hits that come while a slice
// is under way are counted too and leave an entry in m_AccCount, to be played later. With two
// slices still needed, three quick hits give one slice at once, one queued, and the third stops at
// the finished goal.
void GameObstacleMailBox::Activate(MatchGameMain& main) {
  if (m_IsClosed) return;
  GoalStepManager& goals = main.GoalStepMng();
  if (!goals.HasTarget(BlockType::MailBox)) {
    engine::Debug::LogError("No MailBox Target");
    return;
  }
  if (goals.IsTargetFinished(BlockType::MailBox)) return;
  goals.TargetUpdate(BlockType::MailBox);
  if (!m_IsReady) {
    m_AccCount.push_back(1);
    return;
  }
  StartFly(main);
  m_IsReady = false;
  main.PlaySound("Sfx_bread_2");
  CurState = GameBaseObjectCurrentState::Smashing;
  // A fly aiming here looks for another target once no more bread is needed.
  if (goals.IsTargetFinished(BlockType::MailBox)) SetAlive(false);
}

// Both steps are timed from the start of the clip: OnBreadAppear creates the slice in m_CurFly,
// and Fly sends off whatever is there.
void GameObstacleMailBox::StartFly(MatchGameMain& main) {
  // From its start: the next slice may follow before the last one's clip has ended.
  if (engine::Animator* ani = m_StateAni.get()) ani->Play("Broken01", -1, 0.0f);
  // The clip's events follow at their times in logic frames, whatever is drawn.
  Obstacle::After(main, *this, AppearFrames, [&main](GameBaseObject& p) { static_cast<GameObstacleMailBox&>(p).OnBreadAppear(main); });
  Obstacle::After(main, *this, FlyFrames, [&main](GameBaseObject& p) { static_cast<GameObstacleMailBox&>(p).Fly(main); });
}

void GameObstacleMailBox::OnBreadAppear(MatchGameMain& main) {
  engine::GameObject* bone = Obstacle::Node(*this, kBone);
  m_CurFly = main.EffMng().GenManualEffect<CommonFlyEffect>(BreadPath, Obstacle::NodePos(bone, GetFlyToPos()));
  if (!m_CurFly) return;
  // It follows the bone while the mail box's animation plays.
  if (bone) m_CurFly->transform()->SetParent(bone->transform(), true);
  m_CurFly->SeType(BlockType::MailBox);
}

// Sends the current slice, then either makes the box ready again or plays the next queued one. A
// missing slice doesn't hold up the queue, since that part runs regardless.
void GameObstacleMailBox::Fly(MatchGameMain& main) {
  GoalStepManager& goals = main.GoalStepMng();
  if (goals.HasTarget(BlockType::MailBox) && m_CurFly) {
    engine::GameObject* board = main.Factory().GameBoard.get();
    // Moved from the bone to the board, the slice no longer follows the box's animation while it
    // flies.
    m_CurFly->transform()->SetParent(board ? board->transform() : nullptr, true);
    m_CurFly->FlyTo(goals.GetTargetDestPos(BlockType::MailBox), kBreadStartSpeed);
    // The handle is dropped so that a later Fly can't send the same slice again.
    m_CurFly = {};
  }
  if (m_AccCount.empty()) {
    CurState = GameBaseObjectCurrentState::Normal;
    m_IsReady = true;
    return;
  }
  // m_IsReady stays false through this pause, so a hit that falls into it joins the queue and
  // doesn't start a second clip alongside.
  Obstacle::After(main, *this, kNextSliceFrames, [&main](GameBaseObject& p) {
    auto& box = static_cast<GameObstacleMailBox&>(p);
    // pop_front must not run on an empty queue. The entry's value isn't read; each entry simply
    // stands for one slice.
    if (box.m_AccCount.empty()) return;
    box.m_AccCount.pop_front();
    box.StartFly(main);
  });
}

// The goal is finished as soon as the last hit is counted, possibly with slices still queued.
// Waiting for m_IsReady lets them all leave before the closing clip plays.
void GameObstacleMailBox::GameUpdate(MatchGameMain& main) {
  if (m_IsClosed || !m_IsReady || !main.GoalStepMng().IsTargetFinished(BlockType::MailBox)) return;
  Obstacle::Play(m_StateAni.get(), "Broken02");
  main.PlaySound("Sfx_bread_3");
  m_IsClosed = true;
}

void GameObstacleMailBox::OnTapped(MatchGameMain& main) {
  if (!m_IsReady) return;
  GameGroundItemOne::OnTapped(main);
  main.PlaySound("Sfx_bread_1");
}

// The box has no level of its own; what is left of the goal serves as one.
int32_t GameObstacleMailBox::GetCurSmashLevel() const { return Goals().LeftTargetCollect(BlockType::MailBox); }

float GameObstacleMailBox::SimItemResult(BlockType, int32_t, int32_t, int32_t) const {
  if (m_IsClosed || !Goals().HasTarget(BlockType::MailBox)) return 0.0f;
  return Goals().LeftTargetCollect(BlockType::MailBox) > 0 ? 1.0f : 0.0f;
}

void GameObstacleMailBox::CacheRes(MatchGameMain& main, BlockType) {
  Obstacle::CacheSounds(main, {"Sfx_bread_2", "Sfx_bread_3"});
  main.Factory().CacheRes(BreadPath);
}

// ---- gramophone --------------------------------------------------------------------------------------------

void GameObstacleGramophone::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                  GameBaseObjectAppearState aps) {
  GameGroundItemOne::Init(main, x, y, data, aps);
  m_BaseAni = Obstacle::AnimatorAt(Obstacle::Node(*this, "base"));
  PlayAni("Normal");
  Obstacle::Play(m_BaseAni.get(), "Normal");
}

// The first two hits only raise the level and play its clip. The third also enters Smashing and
// schedules OnLevel3, which sets the level back to 0 for another round of three.
void GameObstacleGramophone::Activate(MatchGameMain& main) {
  // Hits after the third are ignored until the tune ends.
  if (m_IsClosed || CurState == GameBaseObjectCurrentState::Smashing) return;
  ++m_CurLevel;
  if (m_CurLevel == GenLevel) {
    // Smashing turns away hits during the tune and also keeps GameUpdate from closing the
    // gramophone before OnLevel3 has run.
    CurState = GameBaseObjectCurrentState::Smashing;
    main.PlaySound("Sfx_phonograph_4");
  }
  Obstacle::Play(m_BaseAni.get(), fmt::format("Level{0}", m_CurLevel));
  // "OnLevel3" follows at the clip's time in logic frames, whatever is drawn.
  if (m_CurLevel == GenLevel)
    Obstacle::After(main, *this, TuneFrames, [&main](GameBaseObject& p) { static_cast<GameObstacleGramophone&>(p).OnLevel3(main); });
}

void GameObstacleGramophone::OnLevel3(MatchGameMain& main) {
  CurState = GameBaseObjectCurrentState::Normal;
  m_CurLevel = 0;
  // Pieces already on the board are subtracted so that no more are made than the goal needs: with
  // 5 left to collect and 3 on the board, at most 2 appear. MaxGen caps a larger shortage, and
  // zero or less makes none, though the three hits are spent.
  const int32_t n = std::min(main.GoalStepMng().LeftTargetCollect(BlockType::ColorTypeE) - main.GetObjectCount(BlockType::ColorTypeE),
                             MaxGen);
  if (n <= 0) return;
  MatchDataInBlockJson data;
  data.data_content = static_cast<int32_t>(BlockType::ColorTypeE);
  for (const auto& at : main.FindPlace4Appear(n)) {
    // Each piece is created at the gramophone's own cell and then flies to the place found for it.
    GameBaseObject* piece = main.Factory().GetGameObject(data.data_content, m_CurBoardX, m_CurBoardY, data,
                                                         GameBaseObjectAppearState::Appear);
    if (auto* moving = dynamic_cast<GameMoveableItemOne*>(piece)) moving->FlyAppearTo(main, at);
  }
}

// Closes once the pieces on the board are enough for the rest of the goal: with 4 left to collect
// it stays open at 3 pieces and closes at 4. After that Activate ignores hits, and nothing in
// these methods opens it again.
void GameObstacleGramophone::GameUpdate(MatchGameMain& main) {
  if (CurState != GameBaseObjectCurrentState::Normal || m_IsClosed) return;
  if (main.GetObjectCount(BlockType::ColorTypeE) < main.GoalStepMng().LeftTargetCollect(BlockType::ColorTypeE)) return;
  Obstacle::Play(m_BaseAni.get(), "Closed");
  m_IsClosed = true;
}

void GameObstacleGramophone::OnTapped(MatchGameMain& main) {
  GameGroundItemOne::OnTapped(main);
  main.PlaySound("Sfx_phonograph_1");
}

// Reports the pieces still to be collected, not m_CurLevel, which only counts hits towards the
// next tune.
int32_t GameObstacleGramophone::GetCurSmashLevel() const { return Goals().LeftTargetCollect(BlockType::ColorTypeE); }

void GameObstacleGramophone::CacheRes(MatchGameMain& main, BlockType) { main.CacheSound("Sfx_phonograph_4"); }

}  // namespace MatchGame
