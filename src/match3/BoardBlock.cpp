// One board cell.
#include "match3/BoardBlock.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/utils/CommonUtilsLog.h"
#include "match3/BlockTypeTable.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/GameMoveableItemOne.h"

namespace MatchGame {

namespace {
// Start values of the layers, highest first. GetFilledObjectFromTop returns the first hit, so this
// order decides which piece counts as the top one.
constexpr int32_t kLayerOrderFromTop[] = {4001, 3001, 1501, 201, 10};

// Gives the key under which m_ObjectOnBlock files a piece. Tests against BlockType::MatchLayer and
// the other layer values rely on these keys being the layer starts.
int32_t LayerOf(BlockType bt) { return ConstData::ToLayerStart(bt); }

bool IsMovingState(GameBaseObjectCurrentState s) {
  return s == GameBaseObjectCurrentState::Moving || s == GameBaseObjectCurrentState::PendingMove;
}
}  // namespace

// Sets the cell up from its layout data. X and Y must be stored before the view is placed, the
// bounds are tested and the lock is named.
void BoardBlock::Init(const MatchBlockJson& data) {
  m_Data = data;
  IsHole = data.block_type == -1;
  NotInit = data.not_init;
  ForceGenerator = data.is_new_gate;
  X = data.x;
  Y = data.y;
  if (auto* go = View.get()) {
    go->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(X), static_cast<float>(Y), 0.0f));
    go->SetActive(!IsHole);
  }
  IsInBound = m_Main.IsInBound(X, Y);
  // The cell is no generator after this; EstablishConnectivity, which has to run later, creates
  // one where needed.
  m_Generator.reset();
  m_Lock = Framework::StackLock("BoardBlock_" + std::to_string(X) + "_" + std::to_string(Y));
}

// Works down the column from this cell, choosing for each one either a generator or the list of
// cells it pulls pieces from. Only the starting cell can become a registered gate, since the loop
// header clears is_generator after the first pass.
void BoardBlock::EstablishConnectivity(bool is_generator) {
  for (BoardBlock* cell = this; cell; is_generator = false) {
    cell->m_AskPriority.clear();
    if (is_generator) {
      cell->m_Generator = m_Main.GetGenerator(cell->m_Data);
      m_Main.RegisterGate(cell);
    } else if (cell->ForceGenerator && !cell->IsHole) {
      // A generator inside the column gets no ask list, so pulls coming from below end at it.
      cell->m_Generator = m_Main.GetGenerator(cell->m_Data);
    } else if (!cell->IsHole) {
      cell->BuildSearchDir();
      for (size_t i = 0; i < cell->m_SearchPriority.size(); ++i) {
        auto [dx, dy] = GetCoordDiffByDir(cell->m_SearchPriority[i]);
        int32_t x = cell->X + dx, y = cell->Y + dy;
        // With holes at (3,5) and (3,6), cell (3,4) asks (3,7). The last loop test keeps the walk
        // from stepping off the board; a hole reached at the edge is left out below.
        if (i == 0) {
          // The straight source looks past holes to the first real cell above.
          while (m_Main.IsInBound(x, y) && m_Main.GetBlock(x, y)->IsHole && m_Main.IsInBound(x + dx, y + dy)) {
            x += dx;
            y += dy;
          }
        }
        if (!m_Main.IsInBound(x, y)) continue;
        BoardBlock* asked = m_Main.GetBlock(x, y);
        if (!asked->IsHole) cell->m_AskPriority.push_back(asked);
      }
    }
    // Only generators show the mask, under which MakeGenerated places new pieces.
    if (auto* go = cell->View.get())
      if (auto* mask = go->transform()->Find("mask")) mask->gameObject()->SetActive(cell->IsGenerator());
    cell = m_Main.IsInBound(cell->X, cell->Y - 1) ? m_Main.GetBlock(cell->X, cell->Y - 1) : nullptr;
  }
}

// Lists the directions in order of preference. Up must stay first, because EstablishConnectivity
// skips holes only for entry 0.
void BoardBlock::BuildSearchDir() {
  if (m_Main.Layout().drop_dir != 0)
    throw std::logic_error("drop_dir " + std::to_string(m_Main.Layout().drop_dir) + " is not implemented");
  m_SearchPriority = {ConnectDirection::Up};
  if (ConstData::IsEightDir) {
    m_SearchPriority.push_back(ConnectDirection::UpperLeft);
    m_SearchPriority.push_back(ConnectDirection::UpperRight);
  }
}

// Does nothing on a cell without a generator, so the generators must be set up before any
// pre-edited pieces are handed over.
void BoardBlock::AddPreEditedGameObject(int32_t x, int32_t y, const MatchDataInBlockJson& data) {
  if (m_Generator) m_Generator->AddPreEditedGameObject(x, y, data);
}

void BoardBlock::ProcessPreEdit() {
  if (m_Generator) m_Generator->ProcessPreEdit();
}

// A layer holds one piece. A second one is turned away without a message, unless it is the piece
// this cell waits for: that one takes over the layer and ends the wait.
void BoardBlock::RegisterOnBlockObject(GameBaseObject* piece) {
  if (!ValidateObjectPut(piece) && piece != m_WaitingDropObject) return;
  m_ObjectOnBlock[LayerOf(piece->ObjectType)] = piece;
  if (piece == m_WaitingDropObject) m_WaitingDropObject = nullptr;
}

void BoardBlock::ReleaseFilledObject(BlockType bt, GameBaseObject* piece) {
  auto it = m_ObjectOnBlock.find(LayerOf(bt));
  // Erases only if the layer still holds this very piece, so a late release cannot remove its
  // successor.
  if (it != m_ObjectOnBlock.end() && it->second == piece) m_ObjectOnBlock.erase(it);
}

// Compares pointers only and never reads the piece. It searches all layers and the waiting slot,
// and returns true if either held it.
bool BoardBlock::ForgetPiece(const GameBaseObject* piece) {
  bool held = std::erase_if(m_ObjectOnBlock, [piece](const auto& entry) { return entry.second == piece; }) != 0;
  if (m_WaitingDropObject == piece) {
    m_WaitingDropObject = nullptr;
    held = true;
  }
  return held;
}

bool BoardBlock::ValidateObjectPut(GameBaseObject* piece) const {
  if (!piece) {
    engine::Debug::LogError("Register a null to " + std::to_string(X) + " " + std::to_string(Y) + " at frame " +
                            std::to_string(m_Main.Frame()));
    return false;
  }
  return !IsObjectLayerFilled(piece->ObjectType);
}

bool BoardBlock::IsObjectLayerFilled(BlockType bt) const { return m_ObjectOnBlock.count(LayerOf(bt)) != 0; }

// Any type of a layer finds that layer's piece: asking with MatchLayer returns whatever match
// piece lies here, not just type 201.
GameBaseObject* BoardBlock::GetObjectFillLayer(BlockType bt) const {
  auto it = m_ObjectOnBlock.find(LayerOf(bt));
  return it == m_ObjectOnBlock.end() ? nullptr : it->second;
}

GameBaseObject* BoardBlock::GetFilledObjectFromTop() const {
  for (int32_t layer : kLayerOrderFromTop)
    if (auto it = m_ObjectOnBlock.find(layer); it != m_ObjectOnBlock.end()) return it->second;
  return nullptr;
}

// Compares the exact type, unlike the layer lookups above.
bool BoardBlock::Contains(BlockType bt) const {
  for (const auto& [layer, piece] : m_ObjectOnBlock)
    if (piece->ObjectType == bt) return true;
  return false;
}

// A piece in the cover layer does not block; only the lock and top layers do.
bool BoardBlock::IsBlockedLayer() const {
  return m_ObjectOnBlock.count(static_cast<int32_t>(BlockType::LockLayer)) || m_ObjectOnBlock.count(static_cast<int32_t>(BlockType::TopLayer));
}

bool BoardBlock::CanDropIn() const { return !IsBlockedLayer() && !m_ObjectOnBlock.count(static_cast<int32_t>(BlockType::MatchLayer)); }

bool BoardBlock::IsWaiting4Drop() const {
  if (m_WaitingDropObject) return true;
  GameBaseObject* m = GetObjectFillLayer(BlockType::MatchLayer);
  return m && IsMovingState(m->CurState);
}

// Removes at most one queue entry per call. Pieces start at Y + 1, so for a generator at Y = 8 the
// oldest stays queued while it is alive and its BoardPosY is above 8; then the next one is shown.
void BoardBlock::GameUpdate() {
  while (!m_GeneratedObjs.empty()) {
    GameBaseObject* oldest = m_GeneratedObjs.front();
    if (oldest && oldest->IsAlive() && oldest->BoardPosY > Y) return;
    m_GeneratedObjs.erase(m_GeneratedObjs.begin());
    ShowOldestGenerated();
    return;
  }
}

void BoardBlock::ShowOldestGenerated() {
  if (m_GeneratedObjs.empty() || !m_GeneratedObjs.front()) return;
  GameBaseObject* next = m_GeneratedObjs.front();
  next->Visible = true;
  if (next->View) next->View->SetActive(true);
}

// Tells whether the cell should ask for a piece now. It is not const because it also clears a
// stale wait.
bool BoardBlock::NeedEmptyCall() {
  if (IsBlockedLayer()) return false;
  // A piece that died or stopped moving will not arrive; keeping it as awaited would stop this
  // cell from asking again.
  if (m_WaitingDropObject && (!m_WaitingDropObject->IsAlive() || !IsMovingState(m_WaitingDropObject->CurState)))
    m_WaitingDropObject = nullptr;
  // A generator makes nothing new for itself while earlier pieces are still queued.
  if (m_WaitingDropObject || (IsGenerator() && !m_GeneratedObjs.empty()) || m_Lock.IsLock()) return false;
  // An occupant in PendingMove is about to leave, so its successor may be called early. Any other
  // occupant means no call.
  if (GameBaseObject* m = GetObjectFillLayer(BlockType::MatchLayer)) return m->CurState == GameBaseObjectCurrentState::PendingMove;
  return !m_Main.GenerateLock().IsLock() && !m_SlopeLock.IsLock();
}

// Walks from this cell up through the first sources to the nearest piece that can drop, or to a
// generator. Returns that piece, null when there is nothing to take for now, or a dummy when the
// way is blocked. The caller must recycle a dummy. The guard bounds the walk.
GameBaseObject* BoardBlock::_CallDropStaight() {
  BoardBlock* c = this;
  for (int32_t guard = 0; c && guard <= ConstData::BoardMaxHeight + 1; ++guard) {
    if (c->m_Lock.IsLock()) return nullptr;
    if (c->IsBlockedLayer()) return m_Main.Factory().GenDummyObject();
    if (c->m_WaitingDropObject) return nullptr;
    if (GameBaseObject* p = c->GetObjectFillLayer(BlockType::MatchLayer)) {
      using S = GameBaseObjectCurrentState;
      if (p->CurState == S::Disappearing || p->CurState == S::Smashing) return nullptr;
      if (!p->IsMoveable()) return m_Main.Factory().GenDummyObject();
      auto* mv = static_cast<GameMoveableItemOne*>(p);
      if (IsMovingState(p->CurState)) {
        // A moving piece with path left is looked past, so the walk goes on above it; one whose
        // move is done ends the search.
        if (mv->IsMoveDone()) return nullptr;
      } else if (p->CurState == S::Normal) {
        mv->TryDrop(m_Main, true);
        return p;
      } else if (p->CurState == S::Wait || p->CurState == S::Combing) {
        // A special gliding into its partner still holds its cell: nothing above can pass it.
        return nullptr;
      }
    }
    // Tested after the occupant, so a piece lying in the generator's cell drops before a new one
    // is made.
    if (c->IsGenerator()) return c->m_WaitingDropObject ? nullptr : c->GenNewItem();
    c = c->m_AskPriority.empty() ? nullptr : c->m_AskPriority.front();
  }
  return nullptr;
}

// Creates a piece one cell above the generator without queueing it; the callers do that after
// setting its path or drop. Returns null if the factory makes none.
GameBaseObject* BoardBlock::MakeGenerated(const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameBaseObject* piece = m_Main.Factory().GetGameObject(data.data_content, X, Y + 1, data, aps);
  if (!piece) return nullptr;
  // A queued piece waits above its generator in no cell; a special made there would register in the cell above
  // when the generator is not at the top, and that cell would keep it after it dropped.
  if (BoardBlock* above = m_Main.GetBlock(X, Y + 1)) above->ForgetPiece(piece);
  if (auto* go = piece->View.get(); go && View)
    if (auto* mask = View->transform()->Find("mask")) go->transform()->SetParent(mask, true);
  piece->SetInMask(true);
  return piece;
}

void BoardBlock::QueueGenerated(GameBaseObject* piece) {
  m_GeneratedObjs.push_back(piece);
  // Only the oldest queued piece shows; GameUpdate shows the next one when it enters the board.
  if (m_GeneratedObjs.size() > 1) {
    piece->Visible = false;
    if (piece->View) piece->View->SetActive(false);
  }
}

// Needs a generator, so callers test IsGenerator() first. Plain match items are created with
// Appear and everything else with Hold.
GameBaseObject* BoardBlock::GenNewItem() {
  MatchDataInBlockJson data = m_Generator->Generate();
  bool plain = ConstData::IsMatchItem(static_cast<BlockType>(data.data_content));
  GameBaseObject* piece = MakeGenerated(data, plain ? GameBaseObjectAppearState::Appear : GameBaseObjectAppearState::Hold);
  if (!piece) return nullptr;
  if (auto* mv = dynamic_cast<GameMoveableItemOne*>(piece)) {
    mv->TryDrop(m_Main, true);
    mv->SetGenPos(X, Y + 1);
  }
  QueueGenerated(piece);
  return piece;
}

// Pulls pieces down the column until one is waiting for this cell. It also decides through
// m_SkipSlope whether CallSlope may act, so it must run before CallSlope.
void BoardBlock::CallStraight() {
  m_SkipSlope = true;
  if (!NeedEmptyCall()) return;
  m_SkipSlope = false;
  // One pull may move a piece that is still several cells up, so pulls repeat until this cell has
  // a waiting piece. The limit ends a loop that makes no progress.
  for (int32_t pulls = 0; !m_WaitingDropObject; ++pulls) {
    if (pulls >= kMaxStraightPulls) {
      engine::Debug::LogError(std::to_string(X) + " " + std::to_string(Y) + " CallStraight stopped after " +
                              std::to_string(pulls) + " pulls at frame " + std::to_string(m_Main.Frame()));
      return;
    }
    GameBaseObject* found = _CallDropStaight();
    if (!found) {
      // Null means the straight way may still deliver, so slopes stay off.
      m_SkipSlope = true;
      return;
    }
    // A dummy means the column is blocked. m_SkipSlope stays false here, which lets CallSlope try
    // the diagonals.
    if (found->ObjectType == BlockType::Dummy) {
      m_Main.Factory().RecycleDummy(found);
      return;
    }
    if (auto* mv = dynamic_cast<GameMoveableItemOne*>(found); mv && mv->IsMoveDone()) {
      engine::Debug::LogError(std::to_string(X) + " " + std::to_string(Y) + " CallStraight with 0 path object at frame " +
                              std::to_string(m_Main.Frame()));
      return;
    }
  }
}

// Takes a piece from the first diagonal source that can give one, starting at entry 1 of the ask
// list. A list shorter than two has no such entry.
void BoardBlock::CallSlope() {
  if (m_SkipSlope || !NeedEmptyCall() || m_AskPriority.size() < 2 || m_SlopeLock.IsLock()) return;
  for (size_t i = 1; i < m_AskPriority.size(); ++i) {
    BoardBlock* source = m_AskPriority[i];
    if (source->IsBlockedLayer()) continue;
    GameBaseObject* p = source->GetObjectFillLayer(BlockType::MatchLayer);
    if (!p || !p->IsMoveable() || p->CurState != GameBaseObjectCurrentState::Normal) continue;
    // Other moveable pieces do not slide diagonally.
    if (!ConstData::IsItem(p->ObjectType) && !ConstData::IsMatchItem(p->ObjectType)) continue;
    static_cast<GameMoveableItemOne*>(p)->TryDrop(m_Main, false);
    return;
  }
}

// Follows the same way up as _CallDropStaight but changes nothing and ignores locks and waiting
// pieces. True only if a generator is reached with no blocked layer or immovable match piece on
// the way, this cell included.
bool BoardBlock::IsStaightGenerateable() const {
  const BoardBlock* c = this;
  for (int32_t guard = 0; c && guard <= ConstData::BoardMaxHeight + 1; ++guard) {
    if (c->IsBlockedLayer()) return false;
    if (GameBaseObject* m = c->GetObjectFillLayer(BlockType::MatchLayer); m && !m->IsMoveable()) return false;
    if (c->IsGenerator()) return true;
    c = c->m_AskPriority.empty() ? nullptr : c->m_AskPriority.front();
  }
  return false;
}

void BoardBlock::ClearGenerated() {
  // The queue is emptied before any release, so a call back into ForgetGenerated would not disturb
  // this loop.
  auto queued = std::move(m_GeneratedObjs);
  m_GeneratedObjs.clear();
  for (GameBaseObject* piece : queued) {
    // Visible pieces leave the queue but are not released here; only the hidden ones are.
    if (!piece || piece->Visible) continue;
    if (auto* mv = dynamic_cast<GameMoveableItemOne*>(piece)) mv->NotReleaseBlock();
    m_Main.ReleaseObject(piece);
  }
}

void BoardBlock::ForgetGenerated(GameBaseObject* piece) {
  // Must be read before the erase, which changes the front.
  const bool wasOldest = !m_GeneratedObjs.empty() && m_GeneratedObjs.front() == piece;
  std::erase(m_GeneratedObjs, piece);
  // Hidden pieces are not updated: the next one waits for its turn to show, or it waits for good.
  if (wasOldest) ShowOldestGenerated();
}

void BoardBlock::PrintDebugInfo() const {
  for (GameBaseObject* piece : m_GeneratedObjs)
    if (piece)
      CommonUtils::DelayLog("Block " + std::to_string(X) + "_" + std::to_string(Y) + " queued " + BlockTypeName(piece->ObjectType) +
                            " id " + std::to_string(piece->ID) + " at " + piece->BoardPosStr());
}

// Finds a piece together with its whole path and starts its move. A dummy only says "not now" and
// is recycled at once.
void BoardBlock::Check4Drop() {
  GameBaseObject* found = Call4Drop(true, true);
  if (!found) return;
  if (found->ObjectType == BlockType::Dummy) {
    m_Main.Factory().RecycleDummy(found);
    return;
  }
  found->BeginMove(m_Main);
  if (!IsGenerator()) SetWaitingObj(found);
}

// Asks the sources recursively; each cell adds itself after its source has answered, so the path
// runs from source to target. If (2,1) asks (2,2) and that asks (2,3), which holds the piece, the
// path becomes (2,2), (2,1). Null lets the caller try another source, while a dummy makes it wait.
// This differs from _CallDropStaight, where a blocked layer gives the dummy.
GameBaseObject* BoardBlock::Call4Drop(bool call_straight, bool call_slope) {
  if (m_Lock.IsLock()) return m_Main.Factory().GenDummyObject();
  if (IsBlockedLayer()) return nullptr;
  if (GameBaseObject* m = GetObjectFillLayer(BlockType::MatchLayer); m && m->CurState == GameBaseObjectCurrentState::Normal) {
    if (!m->IsMoveable()) return nullptr;
    m->ResetMoveDis();
    return m;
  }
  if (IsGenerator()) {
    GameBaseObject* piece = MakeGenerated(m_Generator->Generate(), GameBaseObjectAppearState::Appear);
    if (!piece) return nullptr;
    piece->AddMovePath(X, Y);
    // Counts the pieces ahead of this one, so it must come before QueueGenerated: the first gets
    // 0, the next 1.
    piece->AddExtraGenDis(static_cast<int32_t>(m_GeneratedObjs.size()));
    QueueGenerated(piece);
    return piece;
  }
  if (m_AskPriority.empty()) return nullptr;
  // The straight source is about to be filled, so the dummy keeps the diagonals from being used
  // too soon.
  if (m_AskPriority.front()->IsWaiting4Drop()) return m_Main.Factory().GenDummyObject();
  GameBaseObject* found = call_straight ? m_AskPriority.front()->Call4Drop(true, false) : nullptr;
  // Diagonal sources are asked with both flags false: they may give their own piece or a generated
  // one, but do not search further.
  for (size_t i = 1; !found && call_slope && i < m_AskPriority.size(); ++i) found = m_AskPriority[i]->Call4Drop(false, false);
  if (found) found->AddMovePath(X, Y);
  return found;
}

// Cells off the board count as empty, so the board's edge gets the same border as a hole.
bool BoardBlock::IsEmptyBlock(int32_t x, int32_t y) const {
  if (!m_Main.IsInBound(x, y)) return true;
  const BoardBlock* bb = m_Main.GetBlock(x, y);
  return !bb || bb->IsHole;
}

namespace {
// The eight neighbours as bits of one mask.
enum Side : uint8_t { U = 1, D = 2, L = 4, R = 8, UL = 16, UR = 32, DL = 64, DR = 128 };

// A border piece shows when all of `empty` are empty neighbours and none of `filled` is.
struct BorderRule {
  const char* name;
  // Sides named in neither mask do not affect the rule.
  uint8_t empty;
  uint8_t filled;
};

// The rules are independent and several may match. On a straight top edge U, UL and UR are empty,
// so the mask is 1 + 16 + 32 = 49, which shows top_middle, top_left and top_right together.
constexpr BorderRule kBorderRules[] = {
    {"top_middle", U | UL | UR, 0},           {"out_top_middle_middle", U, UL | UR},
    {"out_top_middle_left", U | UR, UL},      {"out_top_middle_right", U | UL, UR},
    {"inside_lt", U | L, 0},                  {"top_left", U | UL, L},
    {"inside_rt", U | R, 0},                  {"top_right", U | UR, R},
    {"outside_lt", UL, U | L},                {"outside_rt", UR, U | R},
    {"down_middle", D | DL | DR, 0},          {"out_down_middle_middle", D, DL | DR},
    {"out_down_middle_left", D | DR, DL},     {"out_down_middle_right", D | DL, DR},
    {"inside_lb", D | L, 0},                  {"down_left", D | DL, L},
    {"inside_rb", D | R, 0},                  {"down_right", D | DR, R},
    {"outside_lb", DL, D | L},                {"outside_rb", DR, D | R},
    {"left_middle", L | UL | DL, 0},          {"out_left_middle_middle", L, UL | DL},
    {"out_left_middle_down", L | UL, DL},     {"out_left_middle_top", L | DL, UL},
    {"left_up", L | UL, U},                   {"left_down", L | DL, D},
    {"right_middle", R | UR | DR, 0},         {"out_right_middle_middle", R, UR | DR},
    {"out_right_middle_top", R | DR, UR},     {"out_right_middle_down", R | UR, DR},
    {"right_up", R | UR, U},                  {"right_down", R | DR, D},
};

// Where two empty sides meet around a filled diagonal: the joint shown (or none) and the corners it replaces.
struct InnerCorner {
  uint8_t sides;
  uint8_t diagonal;
  // Null where no joint piece is shown, as for both upper corners; the listed corners are still
  // hidden.
  const char* shown;
  const char* hidden[2];
};

constexpr InnerCorner kInnerCorners[] = {
    {R | D, DR, "connect_rb", {"inside_rb", "outside_rb"}},
    {D | L, DL, "connect_lb", {"inside_lb", "outside_lb"}},
    {U | R, UR, nullptr, {"inside_rt", "outside_rt"}},
    {U | L, UL, nullptr, {"inside_lt", "outside_lt"}},
};

// A background without a child of this name is left as it is.
void ShowChild(engine::Transform* bg, const char* name, bool show) {
  if (engine::Transform* child = bg->Find(name)) child->gameObject()->SetActive(show);
}
}  // namespace

void BoardBlock::UpdateBG(const BoardBlockGroup&) {
  if (IsHole || !View) return;
  engine::Transform* bg = View->transform()->Find("bg");
  if (!bg) return;
  // Everything is switched off first, so the result depends only on the present neighbours and the
  // update can be repeated.
  for (int32_t i = 0; i < bg->childCount(); ++i) bg->GetChild(i)->gameObject()->SetActive(false);
  struct Offset {
    Side side;
    int32_t dx, dy;
  };
  constexpr Offset kOffsets[] = {{U, 0, 1},   {D, 0, -1},  {L, -1, 0}, {R, 1, 0},
                                 {UL, -1, 1}, {UR, 1, 1}, {DL, -1, -1}, {DR, 1, -1}};
  uint8_t empty = 0;
  for (const Offset& o : kOffsets)
    if (IsEmptyBlock(X + o.dx, Y + o.dy)) empty |= o.side;
  for (const BorderRule& rule : kBorderRules)
    if ((empty & rule.empty) == rule.empty && (empty & rule.filled) == 0) ShowChild(bg, rule.name, true);
  // Must follow the border rules, since it hides corners they may have shown. With R and D empty
  // and DR filled, connect_rb replaces inside_rb.
  for (const InnerCorner& corner : kInnerCorners) {
    bool joint = (empty & corner.sides) == corner.sides && (empty & corner.diagonal) == 0;
    if (corner.shown) ShowChild(bg, corner.shown, joint);
    if (joint)
      for (const char* hidden : corner.hidden) ShowChild(bg, hidden, false);
  }
}

// Checks the pieces on the cell first, if there are goals, then whether the cell lies under a
// dropable object. A drop-end target does not count as a piece here, and in the match layer it
// also rules out the second check.
bool BoardBlock::ContainsTarget(bool restrict) const {
  if (const PoolRandomerHost* goals = m_Main.RandomerHost) {
    for (const auto& [layer, piece] : m_ObjectOnBlock)
      if (goals->HasTarget(piece->ObjectType) && !ConstData::IsDropEndTarget(piece->ObjectType)) return true;
    // A gramophone counts in place of ColorTypeE while the object count is below what is left to
    // collect: 3 against 5 gives true, 5 against 5 does not.
    if (Contains(BlockType::Gramophone) && goals->HasTarget(BlockType::ColorTypeE) &&
        goals->GetObjectCount(BlockType::ColorTypeE) < goals->LeftTargetCollect(BlockType::ColorTypeE))
      return true;
  }
  if (!m_Main.IsUnderDropableObject(X, Y, restrict)) return false;
  GameBaseObject* m = GetObjectFillLayer(BlockType::MatchLayer);
  return !(m && ConstData::IsDropEndTarget(m->ObjectType));
}

}  // namespace MatchGame
