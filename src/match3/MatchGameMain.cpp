#include "match3/MatchGameMain.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "match3/MatchGameData.h"

namespace MatchGame {

MatchGameMain::MatchGameMain() : m_Factory(*this) {}

MatchGameMain::~MatchGameMain() = default;

BoardBlock* MatchGameMain::GetBlock(int32_t x, int32_t y) const {
  if (!IsInBound(x, y)) return nullptr;
  int32_t width = m_Layout.x_max - m_Layout.x_min + 1;
  return m_XY2Block[static_cast<size_t>((y - m_Layout.y_min) * width + (x - m_Layout.x_min))];
}

std::vector<BlockType> MatchGameMain::GetBaseBlocks() const {
  std::vector<BlockType> base;
  for (int32_t i = 0; i < m_Layout.color_count; ++i)
    base.push_back(static_cast<BlockType>(201 + ((m_Layout.color_index % 4) + i) % 4));
  return base;
}

std::shared_ptr<PoolRandomer> MatchGameMain::GetRandomPool(GeneratorParam gp) {
  std::string key = gp.ToString();
  auto& bag = m_Randomers[key];
  if (!bag) {
    bag = std::make_shared<PoolRandomer>(RandomerHost);
    std::vector<BlockType> colours;
    for (int32_t b : gp.base_blocks) colours.push_back(static_cast<BlockType>(b));
    bag->Init(colours);
    bag->SetExtraParam(gp);
    // Equal shares until the level's difficulty profile is applied.
    int32_t n = std::max<int32_t>(1, static_cast<int32_t>(colours.size()));
    std::vector<int32_t> shares(colours.size(), 100 / n);
    if (!shares.empty()) shares[0] += 100 - (100 / n) * n;
    bag->SetUpScale(1, false);
    bag->SetRefreshCount(50, false);
    bag->SetPercent(shares, true);
  }
  return bag;
}

std::unique_ptr<GameRuntimeObjectGenerator> MatchGameMain::GetGenerator(const MatchBlockJson& data) {
  GeneratorParam gp;
  for (BlockType b : GetBaseBlocks()) gp.base_blocks.push_back(static_cast<int32_t>(b));
  gp.ParseRandomObj(data.random_drop_data);
  return std::make_unique<GameRuntimeObjectGenerator>(GetRandomPool(gp));
}

GameBaseObject* MatchGameMain::AddObject(std::unique_ptr<GameBaseObject> gbo) {
  m_Objects.push_back(std::move(gbo));
  return m_Objects.back().get();
}

void MatchGameMain::ReleaseObject(GameBaseObject* gbo) {
  if (!gbo) return;
  for (auto& bb : m_Blocks) {
    bb->ReleaseFilledObject(gbo->ObjectType, gbo);
    if (bb->WaitingObject() == gbo) bb->SetWaitingObj(nullptr);
  }
  m_Factory.RecycleGameObject(gbo);
  auto it = std::find_if(m_Objects.begin(), m_Objects.end(), [&](const auto& p) { return p.get() == gbo; });
  if (it != m_Objects.end()) m_Objects.erase(it);
}

void MatchGameMain::BuildBoard(const MatchLayoutJson& layout) {
  m_Layout = layout;
  m_Blocks.clear();
  m_GateBlock.clear();
  m_Randomers.clear();
  m_Objects.clear();
  int32_t width = layout.x_max - layout.x_min + 1, height = layout.y_max - layout.y_min + 1;
  m_XY2Block.assign(static_cast<size_t>(width * height), nullptr);
  for (const auto& record : layout.blocks) {
    if (!layout.InBounds(record.x, record.y)) continue;
    m_Blocks.push_back(m_Factory.CreateBlock(record));
    m_XY2Block[static_cast<size_t>((record.y - layout.y_min) * width + (record.x - layout.x_min))] = m_Blocks.back().get();
  }
  std::stable_sort(m_Blocks.begin(), m_Blocks.end(),
                   [](const auto& l, const auto& r) { return l->Y != r->Y ? l->Y < r->Y : l->X < r->X; });
  for (int32_t x = layout.x_min; x <= layout.x_max; ++x)
    for (int32_t y = layout.y_max; y >= layout.y_min; --y)
      if (!GetBlock(x, y)->IsHole) {
        GetBlock(x, y)->EstablishConnectivity(true);
        break;
      }
  for (const auto& record : layout.blocks) {
    if (layout.InBounds(record.x, record.y) || record.block_type < 1) continue;
    auto gate = std::find_if(m_GateBlock.begin(), m_GateBlock.end(), [&](BoardBlock* g) { return g->X == record.x; });
    if (gate == m_GateBlock.end()) continue;
    for (const auto& d : record.datas) (*gate)->AddPreEditedGameObject(record.x, record.y, d);
  }
  for (BoardBlock* gate : m_GateBlock) gate->ProcessPreEdit();
  for (const auto& bb : m_Blocks)
    if (!bb->IsHole && bb->Data().block_type >= 1)
      for (const auto& d : bb->Data().datas)
        m_Factory.GetGameObject(d.data_content, bb->X, bb->Y, d, GameBaseObjectAppearState::Hold);
  GeneratorParam baseOnly;
  for (BlockType b : GetBaseBlocks()) baseOnly.base_blocks.push_back(static_cast<int32_t>(b));
  auto fill = GetRandomPool(baseOnly);
  for (const auto& bb : m_Blocks) {
    if (bb->IsHole || bb->NotInit || !bb->CanDropIn()) continue;
    auto drawn = fill->GenTypes(1);
    if (drawn.empty()) continue;
    m_Factory.GetGameObject(drawn[0].data_content, bb->X, bb->Y, drawn[0], GameBaseObjectAppearState::Hold);
  }
}

void MatchGameMain::LogicUpdate() {
  ++m_Frame;
  // A failure of one piece or cell is logged and the frame goes on with the others, as the player loop would.
  auto guarded = [this](const char* what, auto&& step) {
    try {
      step();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string(what) + " failed at frame " + std::to_string(m_Frame) + ": " + e.what());
    }
  };
  for (size_t i = 0; i < m_Objects.size(); ++i) guarded("Piece update", [&] { m_Objects[i]->GameUpdate(*this); });
  guarded("Factory update", [this] { m_Factory.Update(); });
  for (auto& bb : m_Blocks)
    if (!bb->IsHole) guarded("Cell update", [&] { bb->GameUpdate(); });
  for (auto& bb : m_Blocks)
    if (!bb->IsHole) guarded("Straight pull", [&] { bb->CallStraight(); });
  for (auto& bb : m_Blocks)
    if (!bb->IsHole) guarded("Slope pull", [&] { bb->CallSlope(); });
}

bool MatchGameMain::IsUnderDropableObject(int32_t x, int32_t y, bool restrict) const {
  for (const auto& p : m_Objects)
    if (p->IsAlive() && ConstData::IsDropEndTarget(p->ObjectType) && p->CurState != GameBaseObjectCurrentState::Disappearing &&
        p->BoardPosY > y && (!restrict || p->BoardPosX == x))
      return true;
  return false;
}

}  // namespace MatchGame
