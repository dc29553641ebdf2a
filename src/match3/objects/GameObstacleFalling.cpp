// The obstacles that fall with gravity and are broken by hits.
#include "match3/objects/GameObstacleFalling.h"

#include <fmt/format.h>

#include "framework/core/CommonMessageReceiver.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
using S = GameBaseObjectCurrentState;

// The base frees the cell; the shown progress follows only for a piece that held one and that its hits
// destroyed: a board released or built again releases its whole pieces too, which count nothing.
void ReleaseAndShow(GameMoveableItemOne& piece, MatchGameMain& main) {
  // The qualified name calls the base's version directly. A plain virtual call would come back to
  // the override that called this helper and recurse without end.
  piece.GameMoveableItemOne::ReleaseBoardBlocks(main);
  if (!piece.IsNotReleaseBlock() && piece.CurState == S::Disappearing) main.GoalStepMng().TargetShowUpdate(piece.ObjectType);
}

// Turns off the flag and the view only; the piece itself stays until its delayed release.
void Hide(GameBaseObject& piece) {
  piece.Visible = false;
  Obstacle::Show(piece.View.get(), false);
}

// The piece's cell in the world, where its view rests: what flies from here lands on the same logic frame whatever
// was drawn.
engine::Vector3 WorldPos(const GameBaseObject& piece) {
  const engine::Vector3 cell = Obstacle::CellPos(piece.BoardPosX, piece.BoardPosY);
  engine::GameObject* go = piece.View.get();
  // The cell point is local to the view's parent, so a moved or scaled parent is taken into
  // account; without a view or parent the point is used as it is.
  engine::Transform* parent = go ? go->transform()->parent() : nullptr;
  return parent ? parent->TransformPoint(cell) : cell;
}

// Where the piece, or its node at `path` under it, is drawn now; the cell's point without a view. For what is
// shown only: the logic never reads it.
engine::Vector3 DrawnAt(const GameBaseObject& piece, const std::string& path = "") {
  // A path that finds no node falls back to the cell just as a missing view does.
  engine::GameObject* go = Obstacle::Node(piece, path);
  return go ? go->transform()->position() : WorldPos(piece);
}

void CellEffect(MatchGameMain& main, const GameBaseObject& piece, const char* path) {
  Obstacle::Effect(main, path, Obstacle::CellPos(piece.BoardPosX, piece.BoardPosY));
}
}  // namespace

// ---- egg ---------------------------------------------------------------------------------------------------

void GameObstacleEgg::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameMoveableItemOne::Init(main, x, y, data, aps);
  PlayAni("Normal");
}

void GameObstacleEgg::OnTapped(MatchGameMain& main) {
  GameMoveableItemOne::OnTapped(main);
  main.PlaySound("Sfx_ballon_1");
}

// A falling egg ignores matches beside it, but OnSmashed goes straight to OnDown and breaks it in
// any state except Disappearing.
void GameObstacleEgg::SideMatched(MatchGameMain& main, BlockType) {
  if (CurState == S::Normal) OnDown(main);
}

void GameObstacleEgg::OnDown(MatchGameMain& main) {
  // The egg keeps no hitter ids: this test alone stops a second hit during the release delay from
  // counting the target and queuing the release again.
  if (CurState == S::Disappearing) return;
  Hide(*this);
  CurState = S::Disappearing;
  // Placed where the egg is drawn, so one hit in mid-fall bursts where the player sees it and not
  // at its cell.
  Obstacle::Effect(main, DisappearEffect, DrawnAt(*this));
  main.PlaySound("Sfx_ballon_2");
  TryFinishTarget(main);
  Obstacle::ReleaseAfter(main, *this, ConstData::DisappearFrame);
}

void GameObstacleEgg::ReleaseBoardBlocks(MatchGameMain& main) { ReleaseAndShow(*this, main); }

void GameObstacleEgg::CacheRes(MatchGameMain& main, BlockType) {
  Obstacle::CacheSounds(main, {"Sfx_ballon_1", "Sfx_ballon_2"});
  main.Factory().CacheRes(DisappearEffect);
}

// ---- vase --------------------------------------------------------------------------------------------------

void GameObstacleVase::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameMoveableItemOne::Init(main, x, y, data, aps);
  UpdateView();
}

// The children of "image" are named by level: a new vase shows "2", and "1" after its first hit.
void GameObstacleVase::UpdateView() { Obstacle::ShowOnlyChild(Obstacle::Node(*this, "image"), std::to_string(m_BrokeState)); }

void GameObstacleVase::OnTapped(MatchGameMain& main) {
  GameMoveableItemOne::OnTapped(main);
  main.PlaySound("Sfx_pot_1");
}

void GameObstacleVase::SideMatched(MatchGameMain& main, BlockType bt) {
  // Two colours in one frame take both levels and finish the vase; the same colour twice takes
  // one.
  if (CurState != S::Normal || Obstacle::Contains(m_MatchedColor, bt)) return;
  LevelDown(main);
  m_MatchedColor.push_back(bt);
}

// From 2 to 1 the cover breaks and the vase stays; from 1 to 0 the target is counted and the
// release queued.
void GameObstacleVase::LevelDown(MatchGameMain& main) {
  // OnSmashed tests no state, so this keeps hits during the release delay from taking the level
  // below 0 and finishing the vase twice.
  if (m_BrokeState < 1) return;
  // Compares the level before the decrement, so the cover breaks on the first hit only.
  if (m_BrokeState-- == 2) {
    main.PlaySound("Sfx_pot_2");
    PlayAni("Downgrade");
    CellEffect(main, *this, CoverEffect);
  }
  UpdateView();
  if (m_BrokeState != 0) return;
  TryFinishTarget(main);
  main.PlaySound("Sfx_pot_3");
  CurState = S::Disappearing;
  CellEffect(main, *this, DisappearEffect);
  Obstacle::ReleaseAfter(main, *this, ConstData::DisappearFrame);
}

void GameObstacleVase::ReleaseBoardBlocks(MatchGameMain& main) { ReleaseAndShow(*this, main); }

void GameObstacleVase::CacheRes(MatchGameMain& main, BlockType) {
  Obstacle::CacheEffects(main, {CoverEffect, DisappearEffect});
  Obstacle::CacheSounds(main, {"Sfx_pot_2", "Sfx_pot_3"});
}

// ---- pig ---------------------------------------------------------------------------------------------------

void GameObstaclePig::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameMoveableItemOne::Init(main, x, y, data, aps);
}

void GameObstaclePig::OnTapped(MatchGameMain& main) {
  GameMoveableItemOne::OnTapped(main);
  main.PlaySound("Sfx_pig_1");
}

// Neither the hitter's id nor its type matters: the first hit finishes the pig, and the state
// turns away the rest.
void GameObstaclePig::OnSmashed(MatchGameMain& main, int32_t, BlockType) {
  if (CurState == S::Disappearing) return;
  CurState = S::Disappearing;
  Hide(*this);
  CellEffect(main, *this, DisappearEffect);
  main.PlaySound("Sfx_pig_2");
  TryFinishTarget(main);
  Obstacle::ReleaseAfter(main, *this, ConstData::DisappearFrame);
}

void GameObstaclePig::ReleaseBoardBlocks(MatchGameMain& main) { ReleaseAndShow(*this, main); }

void GameObstaclePig::CacheRes(MatchGameMain& main, BlockType) {
  main.CacheSound("Sfx_pig_2");
  main.Factory().CacheRes(DisappearEffect);
}

// ---- ring box ----------------------------------------------------------------------------------------------

void GameObstacleRingBox::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                               GameBaseObjectAppearState aps) {
  GameMoveableItemOne::Init(main, x, y, data, aps);
  engine::GameObject* image = Obstacle::Node(*this, "image");
  m_BoxAni = Obstacle::AnimatorAt(image);
  Obstacle::Play(m_BoxAni.get(), "Non");
}

void GameObstacleRingBox::OnTapped(MatchGameMain& main) {
  GameMoveableItemOne::OnTapped(main);
  main.PlaySound("Sfx_ring_1");
}

void GameObstacleRingBox::SideMatched(MatchGameMain& main, BlockType bt) {
  // With no state test here, a box that is already going still gets to LevelDown, where the level
  // test stops it.
  if (Obstacle::Contains(m_Colors, bt)) return;
  m_Colors.push_back(bt);
  LevelDown(main);
}

void GameObstacleRingBox::LevelDown(MatchGameMain& main) {
  if (m_Level < 1) return;
  --m_Level;
  // The three hits run "Broken01" to "Broken03" with "Sfx_ring_2" to "Sfx_ring_4": at level 2
  // after the first hit, 3 - 2 gives clip 1 and 4 - 2 gives sound 2. "Sfx_ring_1" is the tap.
  Obstacle::Play(m_BoxAni.get(), fmt::format("Broken0{0}", 3 - m_Level));
  main.PlaySound(fmt::format("Sfx_ring_{0}", 4 - m_Level));
  if (m_Level != 0) return;
  // The target is counted at the last hit, while the box itself is released RingFrames later in
  // OnRing.
  TryFinishTarget(main);
  CurState = S::Disappearing;
  // "ring" follows at the clip's time in logic frames, whatever is drawn.
  Obstacle::After(main, *this, RingFrames, [&main](GameBaseObject& p) { static_cast<GameObstacleRingBox&>(p).OnRing(main); });
}

void GameObstacleRingBox::OnRing(MatchGameMain& main) {
  // Does nothing while levels remain, and m_Rung lets one call through, so a single ring flies
  // however often this is called.
  if (m_Level != 0 || m_Rung) return;
  m_Rung = true;
  main.ReleaseGameItem(this);
  // Shown leaving from the drawn ring; its course and landing, which count the shown goal, are the cell's.
  main.EffMng().CommonFlyTo(RingPath, WorldPos(*this), DrawnAt(*this, "image/1/ring"), BlockType::RingBox, 0.0f);
}

void GameObstacleRingBox::ReleaseBoardBlocks(MatchGameMain& main) {
  // ReleaseAndShow is not used here, because the landing ring updates the shown goal; using it as
  // well would show the box twice.
  GameMoveableItemOne::ReleaseBoardBlocks(main);
  if (engine::GameObject* image = Obstacle::Node(*this, "image"))
    if (auto receiver = image->GetComponent<CommonMessageReceiver>()) receiver->ClearAll();
}

void GameObstacleRingBox::CacheRes(MatchGameMain& main, BlockType) {
  main.Factory().CacheRes(RingPath);
  Obstacle::CacheSounds(main, {"Sfx_ring_1", "Sfx_ring_2", "Sfx_ring_3", "Sfx_ring_4"});
}

// ---- flower pot --------------------------------------------------------------------------------------------

void GameObstacleFlowerPot::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                 GameBaseObjectAppearState aps) {
  GameMoveableItemOne::Init(main, x, y, data, aps);
  m_OpenAni = Obstacle::AnimatorAt(Obstacle::Node(*this, "image"));
  Obstacle::Play(m_OpenAni.get(), "Non");
}

void GameObstacleFlowerPot::OnTapped(MatchGameMain& main) {
  GameMoveableItemOne::OnTapped(main);
  main.PlaySound("Sfx_flower_1");
}

void GameObstacleFlowerPot::SideMatched(MatchGameMain& main, BlockType bt) {
  // Matches count only at rest, whereas OnSmashed also accepts a falling pot.
  if (CurState != S::Normal || Obstacle::Contains(m_MatchedColor, bt)) return;
  m_MatchedColor.push_back(bt);
  LevelDown(main);
}

void GameObstacleFlowerPot::OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) {
  // Tested ahead of TakeSmashId, so a pot that is already going records no hitter.
  if (CurState == S::Disappearing || CurState == S::Smashing) return;
  if (!Obstacle::TakeSmashId(m_SmashedIds, smash_id)) return;
  LevelDown(main);
}

// The first hit, 2 to 1, only plays "Broken"; the second, 1 to 0, finishes the pot. The test for a
// level below 1 keeps that ending to a single run.
void GameObstacleFlowerPot::LevelDown(MatchGameMain& main) {
  if (m_BrokeState < 1) return;
  if (m_BrokeState-- == 2) {
    Obstacle::Play(m_OpenAni.get(), "Broken");
    main.PlaySound("Sfx_flower_2");
  }
  if (m_BrokeState != 0) return;
  main.PlaySound("Sfx_flower_3");
  CurState = S::Disappearing;
  CellEffect(main, *this, DisappearEffect);
  TryFinishTarget(main);
  MatchGameMain* board = &main;
  // The ground spreads after the delay and from the cell the pot holds by then, not the one where
  // it was hit. It comes before the release so that the position is read from a piece still on the
  // board.
  Obstacle::After(main, *this, ConstData::DisappearFrame, [board](GameBaseObject& p) {
    board->GenFlowerGroundFrom(p.BoardPosX, p.BoardPosY);
    board->ReleaseGameItem(&p);
  });
}

void GameObstacleFlowerPot::ReleaseBoardBlocks(MatchGameMain& main) { ReleaseAndShow(*this, main); }

void GameObstacleFlowerPot::CacheRes(MatchGameMain& main, BlockType) {
  main.Factory().CacheRes(DisappearEffect);
  Obstacle::CacheSounds(main, {"Sfx_flower_2", "Sfx_flower_3"});
}

}  // namespace MatchGame
