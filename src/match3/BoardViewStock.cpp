// Scene objects of the next board made ahead.
#include "match3/BoardViewStock.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Wait.h"
#include "match3/BlockTypeTable.h"
#include "match3/BoardBlock.h"
#include "match3/MatchLayoutJson.h"

namespace MatchGame {

std::vector<BlockType> BaseBlocksOf(const MatchLayoutJson& layout) {
  std::vector<BlockType> base;
  for (int32_t i = 0; i < layout.color_count; ++i)
    base.push_back(static_cast<BlockType>(201 + ((layout.color_index % 4) + i) % 4));
  return base;
}

namespace {

// A board copies no more of one template than this at its build.
constexpr int32_t kMostOfOne = 128;

struct Made {
  engine::Ref<engine::GameObject> go;
  bool active = true;  // the template's own flag
};

struct Stock {
  engine::Ref<engine::GameObject> root;
  std::map<std::string, std::deque<Made>> made;
  std::map<std::string, int32_t> wanted;  // copies still to make, by path
};

Stock& stock() {
  static Stock s;
  return s;
}

// A test's reset forgets the stock; the engine's reset has destroyed its objects already.
const bool resetHooked = [] {
  engine::Application::AddResetHook([] { stock() = Stock{}; });
  return true;
}();

engine::GameObject* Root() {
  Stock& s = stock();
  if (!s.root) {
    s.root = engine::GameObject::Create("[BoardViewStock]");
    engine::DontDestroyOnLoad(s.root.get());
  }
  return s.root.get();
}

bool MakeOne() {
  Stock& s = stock();
  for (auto it = s.wanted.begin(); it != s.wanted.end(); it = s.wanted.erase(it)) {
    if (it->second <= 0) continue;
    --it->second;
    auto prefab = GameResWrapper::LoadGameRes(it->first);
    if (!prefab) {
      it->second = 0;
      continue;
    }
    // Made under an active root, so that its components wake here rather than in the board's frame; then put
    // away inactive until a board takes it.
    engine::Ref<engine::GameObject> go = engine::Instantiate(prefab, Root()->transform(), false);
    if (!go) continue;
    const bool active = go->activeSelf();
    go->SetActive(false);
    s.made[it->first].push_back({go, active});
    return true;
  }
  return false;
}

engine::Routine MakeOverFrames(std::function<void()> then) {
  while (!BoardViewStock::MakeSome(BoardViewStock::kPerFrame)) co_await engine::NextFrame{};
  if (then) then();
}

}  // namespace

void BoardViewStock::Plan(const MatchLayoutJson& layout) {
  Stock& s = stock();
  std::map<std::string, int32_t> want;
  auto add = [&](const std::string& path, int32_t n) {
    if (!path.empty() && n > 0) want[path] = std::min(want[path] + n, kMostOfOne);
  };
  int32_t fill = 0;
  for (const auto& record : layout.blocks) {
    if (!layout.InBounds(record.x, record.y)) continue;
    add(BoardBlock::ResPath, 1);
    if (record.block_type == -1) continue;  // a hole
    bool placed = false;
    if (record.block_type > 0)
      for (const auto& d : record.datas) {
        const BlockTypeRow* row = FindBlockTypeRow(static_cast<BlockType>(d.data_content));
        if (row && *row->resPath) add(row->resPath, 1);
        placed = true;
      }
    if (!placed && !record.not_init) ++fill;
  }
  // The colours are drawn as the board is built; each gets its share and half as much again.
  const auto colours = BaseBlocksOf(layout);
  if (!colours.empty()) {
    const int32_t share = (fill + static_cast<int32_t>(colours.size()) - 1) / static_cast<int32_t>(colours.size());
    for (BlockType c : colours)
      if (const BlockTypeRow* row = FindBlockTypeRow(c); row && *row->resPath) add(row->resPath, share + share / 2);
  }
  // What the last plan made and this one does not want goes, so the stock never outgrows one board.
  for (auto it = s.made.begin(); it != s.made.end();) {
    if (want.contains(it->first)) {
      ++it;
      continue;
    }
    for (Made& m : it->second)
      if (m.go) engine::Destroy(m.go.get());
    it = s.made.erase(it);
  }
  s.wanted.clear();
  for (auto& [path, n] : want) {
    const int32_t have = static_cast<int32_t>(Count(path));
    if (n > have) s.wanted[path] = n - have;
  }
}

bool BoardViewStock::MakeSome(int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!MakeOne()) return true;
  return stock().wanted.empty();
}

void BoardViewStock::MakeThen(std::function<void()> then) {
  if (stock().wanted.empty()) {
    if (then) then();
    return;
  }
  engine::RoutineRunner::Start(MakeOverFrames(std::move(then)));
}

engine::Ref<engine::GameObject> BoardViewStock::Take(const std::string& res_path, engine::Transform* parent) {
  auto it = stock().made.find(res_path);
  if (it == stock().made.end()) return {};
  while (!it->second.empty()) {
    Made m = it->second.front();
    it->second.pop_front();
    if (!m.go) continue;  // destroyed meanwhile
    m.go->transform()->SetParent(parent, false);
    m.go->SetActive(m.active);
    return m.go;
  }
  return {};
}

size_t BoardViewStock::Count(const std::string& res_path) {
  auto it = stock().made.find(res_path);
  if (it == stock().made.end()) return 0;
  return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](const Made& m) { return bool(m.go); }));
}

size_t BoardViewStock::Planned() {
  size_t n = 0;
  for (const auto& [path, left] : stock().wanted) n += static_cast<size_t>(std::max(left, 0));
  return n;
}

}  // namespace MatchGame
