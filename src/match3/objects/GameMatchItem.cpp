// The colour piece the player taps.
#include "match3/objects/GameMatchItem.h"

#include <cstring>

#include <fmt/format.h>

#include "services/HapticService.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/BoardBlock.h"
#include "match3/BoardRandom.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "match3/effects/MatchItemFlyEffect.h"

namespace MatchGame {

namespace {
using S = GameBaseObjectCurrentState;

// Gives an empty Ref for a missing view or node. ShowNode skips those, so a view lacking one of
// the looks still works.
engine::Ref<engine::GameObject> Child(engine::GameObject* go, const std::string& path) {
  if (!go) return {};
  engine::Transform* t = go->transform()->Find(path);
  return t ? engine::Ref<engine::GameObject>(t->gameObject()) : engine::Ref<engine::GameObject>();
}
}  // namespace

// Needs a colour type, and needs the colours to follow one another in the enum: the type two
// places after ColorTypeA gives 'C' and so MatchItemC_Effect.
std::string GameMatchItem::DisappearEffectPath(BlockType bt) {
  const char letter = static_cast<char>('A' + (static_cast<int32_t>(bt) - static_cast<int32_t>(BlockType::ColorTypeA)));
  return GameResWrapper::GetSDModifiedRes(fmt::format("Prefabs/MatchEffect/MatchItem{0}_Effect", letter));
}

void GameMatchItem::CacheRes(MatchGameMain& main, BlockType bt) {
  main.Factory().CacheRes(DisappearEffectPath(bt));
  main.Factory().CacheRes(FlyItemPath);
  main.CacheSound("Sfx_tile_1");
  main.CacheSound("Sfx_tile_2");
}

void GameMatchItem::ShowNode(const engine::Ref<engine::GameObject>& node, bool show) {
  if (auto* go = node.get()) go->SetActive(show);
}

engine::Vector3 GameMatchItem::WorldPos() const {
  // Where the logic has the piece, placed as SetDrawn places the view: the flights that start here land on the
  // same logic frame whatever was drawn.
  engine::GameObject* go = View.get();
  // With no view there is no transform to go through, and the board coordinates are returned as
  // they are.
  if (!go) return m_NextPos;
  // In the mask the view's parent need not be the board root, so the board itself converts the
  // point. With no board at hand the parent is used after all.
  if (InMask)
    if (MatchGameMain* main = MatchGameMain::Instance(); main && main->GameBoard)
      return main->GameBoard->transform()->TransformPoint(m_NextPos);
  engine::Transform* parent = go->transform()->parent();
  return parent ? parent->TransformPoint(m_NextPos) : m_NextPos;
}

void GameMatchItem::_Awake() {
  GameMoveableItemOne::_Awake();
  engine::GameObject* go = View.get();
  m_Base = Child(go, "image/base");
  if (auto* base = m_Base.get()) base->transform()->SetLocalScale(engine::Vector3(ConstData::MatchItemScaleRatio, ConstData::MatchItemScaleRatio, 1.0f));
  // Filled in the order of Faces, so that one index serves both arrays in Init and UpdateAggView.
  for (size_t i = 0; i < m_FaceNodes.size(); ++i) m_FaceNodes[i] = Child(go, std::string("image/base/") + Faces[i]);
  objWhitegrasses = Child(go, "image/base/FlowerCrush_White");
  for (size_t i = 0; i < objGrassArr.size(); ++i) objGrassArr[i] = Child(go, fmt::format("image/base/FlowerCrush_White/{0}", i + 1));
  objGreengrasses = Child(go, "image/base/FlowerCrush_Green");
  // Nodes are named from 1, so entry 0 is "1". Entries 0 to 2 are the base look of the three
  // variants, and 3 to 5 are the additions for a higher level.
  for (size_t i = 0; i < objGreenGrassArr.size(); ++i)
    objGreenGrassArr[i] = Child(go, fmt::format("image/base/FlowerCrush_Green/{0}", i + 1));
  // -1 means no variant is chosen yet; the first Show call picks one and later calls keep it.
  grassIndex = -1;
}

void GameMatchItem::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameMoveableItemOne::Init(main, x, y, data, aps);
  m_Face = "2";
  // Entry 0 of Faces is "2", the look of m_Face set above.
  for (size_t i = 0; i < m_FaceNodes.size(); ++i) ShowNode(m_FaceNodes[i], i == 0);
  ShowNode(objWhitegrasses, false);
  ShowNode(objGreengrasses, false);
  GroundLook = "";
}

// Splits the group into the specials a tap would make. The largest special takes LightBallSplit
// pieces and the loop goes on with the rest; a smaller one takes all that is left. A group of
// LightBallSplit + FlySplit pieces thus gives a LightBall (or ColorBall) followed by a Fly.
void GameMatchItem::OnAggregated(int32_t count, int32_t param) {
  AggCount = count;
  AggParam = param;
  m_GenTypes.clear();
  m_GenParam.clear();
  m_GenCounts.clear();
  for (int32_t n = count; n > 0;) {
    if (n < ConstData::FlySplit) {
      // A rest too small for a special is added to the last one, so the counts still sum to the
      // group. A group below FlySplit from the start leaves all three lists empty.
      if (!m_GenCounts.empty()) m_GenCounts.back() += n;
      break;
    }
    BlockType special;
    int32_t used = n;
    if (n < ConstData::RocketSplit) {
      special = BlockType::Fly;
    } else if (n < ConstData::BombSplit) {
      special = BlockType::Rocket;
    } else if (n < ConstData::LightBallSplit) {
      special = BlockType::Bomb;
    } else {
      special = ConstData::UseLightBall ? BlockType::LightBall : BlockType::ColorBall;
      used = ConstData::LightBallSplit;
    }
    m_GenTypes.push_back(special);
    m_GenParam.push_back(param);
    m_GenCounts.push_back(used);
    n -= used;
  }
  // Comes after the lists are built, because the face depends on how many specials they hold.
  UpdateAggView();
  UpdateGrassState();
}

void GameMatchItem::UpdateAggView() {
  if (m_GenTypes.size() > 1)
    m_Face = "10";
  else if (AggCount < ConstData::FlySplit)
    m_Face = "2";
  else if (AggCount < ConstData::RocketSplit)
    m_Face = "4";
  else if (AggCount < ConstData::BombSplit)
    m_Face = AggParam == 1 ? "5_v" : "5_h";
  else if (AggCount < ConstData::LightBallSplit)
    m_Face = "7";
  else
    m_Face = "9";
  // Compared by content. The names set above are all in Faces, so one node is shown and the others
  // are hidden.
  for (size_t i = 0; i < m_FaceNodes.size(); ++i) ShowNode(m_FaceNodes[i], std::strcmp(Faces[i], m_Face) == 0);
}

void GameMatchItem::UpdateGrassState() {
  BoardBlock* bb = m_Main ? Here(*m_Main) : nullptr;
  GameBaseObject* under = bb ? bb->GetObjectFillLayer(BlockType::UnderLayer) : nullptr;
  // With nothing in the under layer the overlay stays as last set; HideGrass and Init are what
  // take it down.
  if (!under) return;
  if (under->ObjectType == BlockType::Grass)
    ShowGreenGrass(under);
  else if (under->ObjectType == BlockType::FlowerGround)
    ShowWhiteGrass();
}

// Hides the variants and leaves their two parent nodes alone. grassIndex is kept, so the same
// variant comes back with the next Show call.
void GameMatchItem::HideGrass() {
  for (auto& n : objGrassArr) ShowNode(n, false);
  for (auto& n : objGreenGrassArr) ShowNode(n, false);
  GroundLook = "";
}

void GameMatchItem::ShowWhiteGrass() {
  if (grassIndex < 0) grassIndex = static_cast<int32_t>(BoardRandomIndex(objGrassArr.size()));
  ShowNode(objWhitegrasses, true);
  for (size_t i = 0; i < objGrassArr.size(); ++i) ShowNode(objGrassArr[i], static_cast<int32_t>(i) == grassIndex);
  GroundLook = "white";
}

void GameMatchItem::ShowGreenGrass(GameBaseObject* gog) {
  // Drawn from 3 although the array has 6, because the index is shared with the white grass and
  // the second half is reached by adding 3.
  if (grassIndex < 0) grassIndex = static_cast<int32_t>(BoardRandomIndex(3));
  const int32_t level = gog ? gog->GetCurSmashLevel() : 2;
  ShowNode(objGreengrasses, true);
  for (int32_t i = 0; i < 3; ++i) ShowNode(objGreenGrassArr[static_cast<size_t>(i)], i == grassIndex);
  // Variant 1 shows entry 1 at level 1, and entries 1 and 4 from level 2 up. Called without a
  // ground object, the level counts as 2.
  for (int32_t i = 0; i < 3; ++i) ShowNode(objGreenGrassArr[static_cast<size_t>(i + 3)], level >= 2 && i == grassIndex);
  GroundLook = "green";
}

// A step is spent when MatchItem accepts the tap; a refused tap costs nothing and just plays the
// click.
void GameMatchItem::OnTapped(MatchGameMain& main) {
  if (main.MatchItem(this)) {
    HapticService::Vibrate();
    main.PlaySound("Sfx_tile_2");
    main.GoalStepMng().OneStepOp(true);
  } else {
    PlayAni("Click");
    main.PlaySound("Sfx_tile_1");
  }
}

// f receives the piece as found when the call comes due. Callbacks must work through self and not
// capture this, which may be gone by then.
template <typename F>
void GameMatchItem::After(MatchGameMain& main, int32_t n, F&& f) {
  // By id: the board may have released the piece (a retry) by then.
  MatchGameMain* board = &main;
  main.DelayCallOn(*this, n, [board, f = std::forward<F>(f)](GameBaseObject& p) {
    if (auto* self = dynamic_cast<GameMatchItem*>(&p)) f(*self, *board);
  });
}

// Call it once per successful TargetUpdate: that has counted the piece, and this makes the
// displayed count follow.
void GameMatchItem::FlyTarget(MatchGameMain& main) {
  GoalStepManager& goals = main.GoalStepMng();
  const engine::Vector3 to = goals.GetTargetDestPos(ObjectType);
  if (auto eff = main.EffMng().GenManualEffect<MatchItemFlyEffect>(FlyItemPath, WorldPos())) {
    eff->SetMatchType(ObjectType);
    eff->FlyTo(to);
    return;
  }
  // Without its flight the shown count would never catch up and the level could not be won.
  goals.TargetShowUpdate(ObjectType);
}

void GameMatchItem::CountOrCollect(MatchGameMain& main, bool show_effect) {
  GoalStepManager& goals = main.GoalStepMng();
  if (goals.TargetUpdate(ObjectType)) {
    FlyTarget(main);
    return;
  }
  // The collectors are asked first, so they get their offer even when no effect is wanted.
  if (goals.ObjectCollected(ObjectType, WorldPos()) || !show_effect) return;
  main.EffMng().PlayEffect(DisappearEffectPath(ObjectType), WorldPos(), 100);
}

// No collectors and no effect here, because Match has already offered the piece to the collectors
// when it began to compose.
void GameMatchItem::CountAndRelease(MatchGameMain& main) {
  if (main.GoalStepMng().TargetUpdate(ObjectType)) FlyTarget(main);
  main.ReleaseGameItem(this);
}

// Sides off the board and holes are skipped. Match calls this last, when the piece is already
// Disappearing, so a hit that comes back from a neighbour's reaction is ignored by OnSmashed.
void GameMatchItem::TellNeighbours(MatchGameMain& main) {
  static constexpr int32_t kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : kSides) {
    BoardBlock* bb = main.GetBlock(BoardPosX + d[0], BoardPosY + d[1]);
    if (!bb || bb->IsHole) continue;
    if (GameBaseObject* top = bb->GetFilledObjectFromTop()) top->SideMatched(main, ObjectType);
  }
  if (BoardBlock* own = Here(main))
    if (GameBaseObject* under = own->GetObjectFillLayer(BlockType::UnderLayer)) under->CenterMatched(main, ObjectType);
}

// Without a dest the piece shrinks; as the dest itself it stays in place; otherwise it glides to
// the dest's cell. Centre and gliders both take ComposeFrame frames.
void GameMatchItem::Match(MatchGameMain& main, GameBaseObject* dest) {
  CurState = S::Disappearing;
  if (!dest) {
    PlayAni("Shrink");
    // Counted one frame ahead of the release, as After does not reach a piece that has left the
    // board.
    After(main, ConstData::DisappearFrame - 1, [](GameMatchItem& self, MatchGameMain& board) { self.CountOrCollect(board, true); });
    After(main, ConstData::DisappearFrame, [](GameMatchItem& self, MatchGameMain& board) { board.ReleaseGameItem(&self); });
  } else if (dest == this) {
    main.GoalStepMng().ObjectCollected(ObjectType, WorldPos());
    After(main, ConstData::ComposeFrame, [](GameMatchItem& self, MatchGameMain& board) { self.CountAndRelease(board); });
  } else {
    main.GoalStepMng().ObjectCollected(ObjectType, WorldPos());
    m_IsAgg = true;
    m_AggFrameCount = 0;
    m_AggStart = engine::Vector3(static_cast<float>(BoardPosX), static_cast<float>(BoardPosY), 0.0f);
    m_AggEnd = engine::Vector3(static_cast<float>(dest->BoardPosX), static_cast<float>(dest->BoardPosY), 0.0f);
  }
  TellNeighbours(main);
}

// Moves in equal parts: were ComposeFrame 4, k would be 0.25, 0.5, 0.75 and 1, ending exactly on
// the target. BoardPosX and BoardPosY do not change, so the piece still belongs to its old cell
// when released.
void GameMatchItem::AggUpdate(MatchGameMain& main) {
  ++m_AggFrameCount;
  const float k = static_cast<float>(m_AggFrameCount) / static_cast<float>(ConstData::ComposeFrame);
  SetPos(m_AggStart + (m_AggEnd - m_AggStart) * k);
  if (m_AggFrameCount < ConstData::ComposeFrame) return;
  // Cleared before the release, so that a further update cannot count the piece twice.
  m_IsAgg = false;
  CountAndRelease(main);
}

void GameMatchItem::GameUpdate(MatchGameMain& main) {
  GameMoveableItemOne::GameUpdate(main);
  if (CurState == S::Disappearing && m_IsAgg) AggUpdate(main);
}

// A piece in Wait is about to be replaced by one flying in, and ReplaceMatch will count it, so a
// hit must not count it as well. Unlike Match, a hit leaves the side neighbours untold.
void GameMatchItem::OnSmashed(MatchGameMain& main, int32_t, BlockType) {
  if (CurState == S::Disappearing || CurState == S::Wait || CurState == S::Appearing) return;
  HapticService::Vibrate();
  CurState = S::Disappearing;
  main.ReleaseGameItem(this);
  CountOrCollect(main, true);
  if (BoardBlock* own = Here(main))
    if (GameBaseObject* under = own->GetObjectFillLayer(BlockType::UnderLayer)) under->CenterMatched(main, ObjectType);
}

void GameMatchItem::ReplaceMatch(MatchGameMain& main) {
  // A falling piece ends its fall here: its next step would enter a cell that then holds a piece already freed.
  if (CurState == S::Moving || CurState == S::PendingMove) {
    ClearMove(main);
    CurState = S::Disappearing;
  }
  // The cell is emptied here because FinishAppear registers the arriving piece right after this
  // call; NotReleaseBlock keeps ReleaseBoardBlocks from freeing the cell again.
  if (BoardBlock* bb = Here(main)) bb->ReleaseFilledObject(ObjectType, this);
  main.ReleaseGameItem(this);
  NotReleaseBlock();
  if (main.GoalStepMng().TargetUpdate(ObjectType)) FlyTarget(main);
  main.GoalStepMng().ObjectCollected(ObjectType, WorldPos());
}

float GameMatchItem::SimItemResult(BlockType bt, int32_t ox, int32_t oy, int32_t param) const {
  if (CurState == S::Disappearing || !IsAffect(bt, ox, oy, param)) return 0.0f;
  return GoalStepManager::Instance()->IsCollectTarget(ObjectType) ? 0.1f : 1.0f;
}

// Lets others take over a piece that is at rest or falling, as FlyAppearTo does with Wait. A fall
// is given up along with its reservation and slope pauses; in any other state the request is
// logged and dropped.
void GameMatchItem::SetState(GameBaseObjectCurrentState s) {
  if (CurState == S::Moving || CurState == S::PendingMove) {
    CurState = s;
    if (!m_Main) return;
    ClearMove(*m_Main);
    // Still above its generator, the piece never took a cell, so it is released without freeing
    // one.
    if (IsAtGenPos()) {
      m_Main->ReleaseGameItem(this);
      NotReleaseBlock();
    } else if (BoardBlock* here = Here(*m_Main); here && here->IsGenerator()) {
      here->ClearGenerated();
    }
    return;
  }
  if (CurState == S::Normal) {
    CurState = s;
    return;
  }
  engine::Debug::LogError(fmt::format("Can't set {0} state {1} from external when {2} at frame {3}", Name(), static_cast<int32_t>(s),
                                      static_cast<int32_t>(CurState), m_Main ? m_Main->CurFrameCount() : 0));
}

}  // namespace MatchGame
