// The rocket: two halves racing apart along its row or column.
#include "match3/objects/GameItemRocket.h"

#include <cmath>

#include <fmt/format.h>

#include "services/HapticService.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/BoardBlock.h"
#include "match3/objects/GameItemCombine.h"
#include "match3/MatchSpriteView.h"
#include "match3/PosRenderer.h"

namespace MatchGame {

namespace {
// Rounds to the nearest cell centre, so a half counts as being in a cell while it is within half a
// cell of it: x 4.53 is column 5, x 3.47 is column 3.
std::pair<int32_t, int32_t> CellOf(engine::Vector3 p) {
  return {static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y))};
}

void SetShown(engine::GameObject* go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

// Null when the rocket has no view or the path is not in it; the callers here check for that, so a
// missing node costs its picture and not the hit logic.
engine::GameObject* GameItemRocket::Child(const char* path) const {
  engine::GameObject* root = View.get();
  if (!root) return nullptr;
  engine::Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

// Records where the four half nodes sit before a flight moves them; MoveHalf measures from these
// points and ReleaseBoardBlocks puts the nodes back there.
void GameItemRocket::_Awake() {
  GameItemBase::_Awake();
  auto local = [&](const char* path) {
    engine::GameObject* go = Child(path);
    return go ? go->transform()->localPosition() : engine::Vector3(0, 0, 0);
  };
  m_LeftOrg = local("H_Left");
  m_RightOrg = local("H_Right");
  m_UpOrg = local("V_Up");
  m_DownOrg = local("V_Down");
}

// A data_param of 1 makes the rocket vertical and any other value horizontal. The four halves stay
// hidden until Activate shows the two it needs.
void GameItemRocket::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameItemBase::Init(main, x, y, data, aps);
  m_IsVertical = data.data_param == 1;
  SetShown(Child("image/Vertical"), m_IsVertical);
  SetShown(Child("image/Horizon"), !m_IsVertical);
  for (const char* half : {"H_Left", "H_Right", "V_Up", "V_Down"}) SetShown(Child(half), false);
  m_IsAppearObj = aps == GameBaseObjectAppearState::Appear;
}

void GameItemRocket::GameUpdate(MatchGameMain& main) {
  GameItemBase::GameUpdate(main);
  if (CurState == GameBaseObjectCurrentState::Smashing) UpdateSmash(main);
}

void GameItemRocket::OnTapped(MatchGameMain& main) {
  if (CurState != GameBaseObjectCurrentState::Normal) return;
  HapticService::Vibrate();
  GameBaseObject* partner = GameItemCombine::GatherPartner(main, this);
  OnSelUse(main, partner ? partner : this);
}

// A rocket already firing, leaving or combining ignores the hit. Without this, two rockets on one
// line could set each other off again, and Activate would restart the flight from step 0.
void GameItemRocket::OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) {
  if (CurState == GameBaseObjectCurrentState::Disappearing || CurState == GameBaseObjectCurrentState::Smashing ||
      CurState == GameBaseObjectCurrentState::Combing)
    return;
  // Read before firing: firing leaves the cell.
  const int32_t x = BoardPosX, y = BoardPosY;
  Activate(main);
  // The board's own rockets (id 0) leave what lies under them alone.
  if (smash_id != 0)
    if (BoardBlock* bb = main.GetBlock(x, y))
      if (GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer)) under->CenterMatched(main, BlockType::Rocket);
}

void GameItemRocket::SetState(GameBaseObjectCurrentState s) { SetDisappearingOnly(s, "Rocket"); }

void GameItemRocket::ReleaseBoardBlocks(MatchGameMain& main) {
  // A rocket set off while falling still holds its path; its slot went when it fired.
  GameItemBase::ReleaseBoardBlocks(main);
  // Released before its last step (the board cleared under it): its locks go with it.
  UnlockCells(LockHolder);
  // Activate shows the halves one frame before MoveHalf first places them, so nodes left where the
  // last flight ended would be seen there if the view is used again.
  auto place = [&](const char* path, engine::Vector3 org) {
    if (engine::GameObject* go = Child(path)) go->transform()->SetLocalPosition(org);
  };
  place("H_Left", m_LeftOrg);
  place("H_Right", m_RightOrg);
  place("V_Up", m_UpOrg);
  place("V_Down", m_DownOrg);
}

void GameItemRocket::PlayAni(const char* name) {
  GameItemBase::PlayAni(name);
  if (std::string_view(name) == "Generate")
    if (m_Main) m_Main->PlaySound("Sfx_boosts_rocker_show");
}

void GameItemRocket::Wait2Active(MatchGameMain& main) {
  if (CurState == GameBaseObjectCurrentState::Wait) Activate(main);
}

void GameItemRocket::ManualActive(MatchGameMain& main) {
  GameItemBase::ManualActive(main);
  Activate(main);
}

std::shared_ptr<engine::Sprite> GameItemRocket::GetCurSprite() const {
  engine::GameObject* go = Child(m_IsVertical ? "image/Vertical/sample" : "image/Horizon/sample");
  if (!go) return nullptr;
  auto view = go->GetComponent<MatchSpriteView>();
  return view ? view->sprite : nullptr;
}

void GameItemRocket::CacheRes(MatchGameMain& main) {
  main.Factory().CacheRes("Prefabs/Match/CombineEffect");
  main.CacheSound("Sfx_boosts_rocker_show");
  main.CacheSound("Sfx_boosts_rocker");
}

// Picks the two halves with their directions and start points, resets the flight's records and
// locks the line. From then on GameUpdate runs UpdateSmash each logic frame until the rocket is
// released.
void GameItemRocket::Activate(MatchGameMain& main) {
  main.PlaySound("Sfx_boosts_rocker");
  CurState = GameBaseObjectCurrentState::Smashing;
  if (m_IsVertical) {
    m_Rocket1 = engine::Ref<engine::GameObject>(Child("V_Up"));
    m_Rocket2 = engine::Ref<engine::GameObject>(Child("V_Down"));
    m_Dir1 = engine::Vector3(0, 1, 0);
    m_Dir2 = engine::Vector3(0, -1, 0);
    m_Org1 = m_UpOrg;
    m_Org2 = m_DownOrg;
  } else {
    m_Rocket1 = engine::Ref<engine::GameObject>(Child("H_Left"));
    m_Rocket2 = engine::Ref<engine::GameObject>(Child("H_Right"));
    m_Dir1 = engine::Vector3(-1, 0, 0);
    m_Dir2 = engine::Vector3(1, 0, 0);
    m_Org1 = m_LeftOrg;
    m_Org2 = m_RightOrg;
  }
  m_SmashFrameCount = 0;
  SetShown(m_Rocket1.get(), true);
  SetShown(m_Rocket2.get(), true);
  m_FirstSmashFrame = true;
  SetShown(Child("image/Vertical"), false);
  SetShown(Child("image/Horizon"), false);
  UnlockCells(LockHolder);
  m_SmashItem.Clear();
  m_ForwardBlock.clear();
  m_Origin = LogicPos();
  m_Last1 = m_Last2 = m_Origin;
  // The rocket gives up its slot before the flight, so the first step at the origin finds whatever
  // else is in the cell and not the rocket itself.
  if (BoardBlock* own = main.GetBlock(BoardPosX, BoardPosY)) {
    FreeOwnSlot(main);
    LockCell(own, LockHolder);
  }
  // Both ends are included, so the whole row or column is locked at once. A piece pending a fall
  // through a locked cell waits in CheckNextMove, while one already moving goes on, which is why
  // SmashBack looks for late arrivals.
  const int32_t from = m_IsVertical ? main.yMin() : main.xMin(), to = m_IsVertical ? main.yMax() : main.xMax();
  for (int32_t i = from; i <= to; ++i) {
    BoardBlock* bb = m_IsVertical ? main.GetBlock(BoardPosX, i) : main.GetBlock(i, BoardPosY);
    if (bb && !bb->IsHole) LockCell(bb, LockHolder);
  }
}

// One flight step: hit the cells the halves are in now, then the cells they were in a step ago,
// then send the nodes onward. The first call after Activate just clears the flag, so the hits
// begin a frame later.
void GameItemRocket::UpdateSmash(MatchGameMain& main) {
  if (m_FirstSmashFrame) {
    m_FirstSmashFrame = false;
    return;
  }
  // The halves' logic positions after the moves made so far.
  const float way = Speed * static_cast<float>(m_SmashFrameCount);
  // From x = 4 the right half stands at 4, 4.53, 5.06 and 5.59, that is in cells 4, 5, 5 and 6.
  // Speed must stay below 1 or cells would be jumped over.
  const engine::Vector3 p1 = m_Origin + m_Dir1 * way, p2 = m_Origin + m_Dir2 * way;
  ++m_SmashFrameCount;
  auto [x1, y1] = CellOf(p1);
  auto [x2, y2] = CellOf(p2);
  SmashFoward(main, x1, y1);
  SmashFoward(main, x2, y2);
  auto [bx1, by1] = CellOf(m_Last1);
  auto [bx2, by2] = CellOf(m_Last2);
  SmashBack(main, bx1, by1);
  SmashBack(main, bx2, by2);
  // The count was already raised above, so the halves move on steps 1 to RocketAliveFrame, and the
  // step after those still hits before it ends the flight. The board's size plays no part.
  if (m_SmashFrameCount > ConstData::RocketAliveFrame) {
    main.ReleaseGameItem(this);
    UnlockCells(LockHolder);
    return;
  }
  // Stored after the backward hits, so the next step looks behind at the cells of this one.
  m_Last1 = p1;
  m_Last2 = p2;
  MoveHalf(main, m_Rocket1.get(), m_Org1, m_Dir1);
  MoveHalf(main, m_Rocket2.get(), m_Org2, m_Dir2);
}

void GameItemRocket::MoveHalf(MatchGameMain& main, engine::GameObject* half, engine::Vector3 org, engine::Vector3 dir) {
  if (!half) return;
  const float done = Speed * static_cast<float>(m_SmashFrameCount - 1);
  PosRenderer pr;
  pr.Init(half->transform(), org + dir * done, org + dir * (done + Speed), true);
  main.AddPosRenderer(pr);
}

// Type and position are read before OnSmashed, which may release the piece or change it.
void GameItemRocket::HitCell(MatchGameMain& main, GameBaseObject* piece) {
  const BlockType type = piece->ObjectType;
  const engine::Vector3 at(static_cast<float>(piece->BoardPosX), static_cast<float>(piece->BoardPosY), 0.0f);
  piece->OnSmashed(main, SmashUseID(), BlockType::Rocket);
  if (ConstData::IsMatchItem(type)) main.GoalStepMng().Collect(type, 1, at);
}

// Hits each cell once per flight, however many steps a half spends in it; on the first step both
// halves are in the same cell and the second call ends at the list.
void GameItemRocket::SmashFoward(MatchGameMain& main, int32_t x, int32_t y) {
  if (!main.IsXYInBound(x, y)) return;
  BoardBlock* bb = main.GetBlock(x, y);
  if (!bb || bb->IsHole) return;
  for (auto& c : m_ForwardBlock)
    if (c.first == x && c.second == y) return;
  // Entered before the look for a piece, so a cell found empty counts as visited too.
  m_ForwardBlock.emplace_back(x, y);
  GameBaseObject* top = bb->GetFilledObjectFromTop();
  if (!top) return;
  // Read before the hit for the record, since the piece may be gone afterwards.
  const int32_t id = top->ID;
  const BlockType type = top->ObjectType;
  HitCell(main, top);
  m_SmashItem.AddHit(x, y, id, type);
}

void GameItemRocket::SmashBack(MatchGameMain& main, int32_t x, int32_t y) {
  if (GameBaseObject* m = m_SmashItem.NewcomerAt(main, x, y)) HitCell(main, m);
}

}  // namespace MatchGame
