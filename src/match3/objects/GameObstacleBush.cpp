// The plain two-by-two obstacles.
#include "match3/objects/GameObstacleBush.h"

#include <fmt/format.h>

#include "match3/MatchGameMain.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
// Turns hits into stages of damage for three pieces that each keep one counter and go when it runs
// out. A matched side or a smash reaches LevelDown or Smash, which moves the counter, updates the
// view, plays the sound and, on the last stage, counts the goal and schedules the release. The
// piece stays on the board for ConstData::DisappearFrame after that stage, so the counter check at
// the top of each hit method also keeps late hits from counting or releasing it twice.
constexpr const char* kBushEffect = "Prefabs/MatchEffect/Bush_Effect";
constexpr const char* kDoorEffect = "Prefabs/MatchEffect/CupBoard_Door_Effect";
constexpr const char* kCupEffect = "Prefabs/MatchEffect/CupBoard_Effect";
constexpr const char* kCupBoardEffect = "Prefabs/MatchEffect/CupBoard_01_Effect";
// A prefix, not a full path: the safe appends a digit from 1 to 5.
constexpr const char* kSafeEffect = "Prefabs/MatchEffect/SafeBox_Effect0";
}  // namespace

// ---- bush ------------------------------------------------------------------------------------------------

void GameObstacleBush::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                            GameBaseObjectAppearState aps) {
  GameGroundItemFour::Init(main, x, y, data, aps);
  if (auto* levels = Obstacle::Node(*this, "levels")) m_LevelAni = levels->GetComponent<engine::Animator>();
  PlayAni("Non");
}

// m_Smashed stays set until FrameEnd clears it, so several matches beside the bush in one logic
// frame take a single level.
void GameObstacleBush::SideMatched(MatchGameMain& main, BlockType) {
  if (m_Smashed) return;
  m_Smashed = true;
  LevelDown(main);
}

// This way in neither reads nor sets m_Smashed, so a match and an accepted smash in the same frame
// can take two levels.
void GameObstacleBush::OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) {
  if (Obstacle::TakeSmashId(m_SmashedObj, smash_id)) LevelDown(main);
}

// Starting from 5, four hits play Level4 down to Level1 on the "levels" child's animator; the
// fifth brings the level to 0 and breaks the bush through its own animation.
void GameObstacleBush::LevelDown(MatchGameMain& main) {
  if (m_Level < 1) return;
  --m_Level;
  if (m_Level >= 1) {
    Obstacle::Play(m_LevelAni.get(), fmt::format("Level{0}", m_Level));
    main.PlaySound("Sfx_flowerbed_2");
    return;
  }
  PlayAni("Broken");
  main.PlaySound("Sfx_flowerbed_3");
  main.GenBushGrassFrom(m_CurBoardX, m_CurBoardY);
  Obstacle::CountAtOnce(main, BlockType::Bush);
  MatchGameMain* board = &main;
  // The effect comes before the release because its position is read from the bush.
  Obstacle::After(main, *this, ConstData::DisappearFrame, [board](GameBaseObject& bush) {
    Obstacle::Effect(*board, kBushEffect, Obstacle::CellPos(bush.BoardPosX, bush.BoardPosY));
    board->ReleaseGameItem(&bush);
  });
}

void GameObstacleBush::OnTapped(MatchGameMain& main) {
  PlayAni("Click");
  main.PlaySound("Sfx_flowerbed_1");
}

void GameObstacleBush::CacheRes(MatchGameMain& main, BlockType) {
  main.Factory().CacheRes(kBushEffect);
  Obstacle::CacheSounds(main, {"Sfx_flowerbed_3", "Sfx_flowerbed_2"});
}

// ---- cupboard --------------------------------------------------------------------------------------------

void GameObstacleCupBoard::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                GameBaseObjectAppearState aps) {
  GameGroundItemFour::Init(main, x, y, data, aps);
  m_DoorGo = Obstacle::Node(*this, "Group/door");
  Obstacle::Show(m_DoorGo.get(), true);
  // Slot 0 stays empty so that m_CurBroken serves directly as the cup number; the nodes are named
  // with two digits, "Group/01" to "Group/10". Smash hides them one by one, hence the reset to
  // visible here.
  for (int32_t n = 1; n <= 10; ++n) {
    m_CupGos[n] = Obstacle::Node(*this, fmt::format("Group/{0:02d}", n));
    Obstacle::Show(m_CupGos[n].get(), true);
  }
}

// Takes eleven hits: at 0 the door opens, at 1 to 10 the cup of that number breaks, and the step
// to 11 starts the disappearance. Only cups count towards the goal, ten in all. No smash id is
// checked, so once the door's frame is over several hits in one frame each break a cup.
void GameObstacleCupBoard::Smash(MatchGameMain& main) {
  if (m_CurBroken > 10 || m_DoorLock) return;
  PlayAni("Click");
  const engine::Vector3 centre = GetFlyToPos();
  if (m_CurBroken == 0) {
    Obstacle::Show(m_DoorGo.get(), false);
    Obstacle::Effect(main, kDoorEffect, Obstacle::NodePos(m_DoorGo.get(), centre));
    // Further hits are dropped until FrameEnd, so the blast that opens the door cannot also break
    // cups.
    m_DoorLock = true;
    main.PlaySound("Sfx_bottle_2");
  } else {
    main.PlaySound("Sfx_bottle_3");
    engine::GameObject* cup = m_CupGos[m_CurBroken].get();
    Obstacle::Show(cup, false);
    Obstacle::CountAtOnce(main, BlockType::CupBoard);
    Obstacle::Effect(main, kCupEffect, Obstacle::NodePos(cup, centre));
  }
  if (++m_CurBroken != MaxBroken) return;
  main.PlaySound("Sfx_bottle_4");
  CurState = GameBaseObjectCurrentState::Disappearing;
  Obstacle::Effect(main, kCupBoardEffect, centre);
  Obstacle::ReleaseAfter(main, *this, ConstData::DisappearFrame);
}

void GameObstacleCupBoard::OnTapped(MatchGameMain& main) {
  PlayAni("Click");
  main.PlaySound("Sfx_bottle_1");
}

void GameObstacleCupBoard::CacheRes(MatchGameMain& main, BlockType) {
  Obstacle::CacheEffects(main, {kDoorEffect, kCupEffect, kCupBoardEffect});
  Obstacle::CacheSounds(main, {"Sfx_bottle_4", "Sfx_bottle_3", "Sfx_bottle_2"});
}

// ---- safe ------------------------------------------------------------------------------------------------

void GameObstacleSafeBox::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                               GameBaseObjectAppearState aps) {
  GameGroundItemFour::Init(main, x, y, data, aps);
  if (engine::GameObject* levels = Obstacle::Node(*this, "levels")) {
    engine::Transform* t = levels->transform();
    for (int32_t i = 0; i < t->childCount(); ++i) Obstacle::Show(t->GetChild(i)->gameObject(), true);
  }
}

void GameObstacleSafeBox::OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) {
  if (Obstacle::TakeSmashId(m_SmashedObj, smash_id)) LevelDown(main);
}

void GameObstacleSafeBox::LevelDown(MatchGameMain& main) {
  if (m_Level < 1) return;
  // The node is named after the level being lost, so it must be hidden before the decrement.
  Obstacle::Show(Obstacle::Node(*this, fmt::format("levels/{0}", m_Level)), false);
  const int32_t before = m_Level--;
  // The first hit has before = 5 and m_Level = 4, giving sound 2 and effect 1; the last has 1 and
  // 0, giving sound 6 and effect 5. Sound 1 is the tap.
  main.PlaySound(fmt::format("Sfx_safebox_{0}", 7 - before));
  Obstacle::Effect(main, kSafeEffect + std::to_string(5 - m_Level), Obstacle::CellPos(m_CurBoardX, m_CurBoardY));
  if (m_Level != 0) return;
  Obstacle::CountAtOnce(main, BlockType::SafeBox);
  Obstacle::ReleaseAfter(main, *this, ConstData::DisappearFrame);
}

void GameObstacleSafeBox::OnTapped(MatchGameMain& main) {
  main.PlaySound("Sfx_safebox_1");
  PlayAni("Click");
}

void GameObstacleSafeBox::CacheRes(MatchGameMain& main, BlockType) {
  // These ranges must cover the numbers LevelDown and OnTapped build.
  for (int32_t i = 1; i <= 6; ++i) main.CacheSound(fmt::format("Sfx_safebox_{0}", i));
  for (int32_t i = 1; i <= 5; ++i) main.Factory().CacheRes(kSafeEffect + std::to_string(i));
}

}  // namespace MatchGame
