// Every visual effect on the board: automatic ones live a fixed number of logic frames, manual ones are advanced
// each logic frame until they finish; plain effect objects are handed to callers that drive them themselves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "match3/BlockType.h"
#include "match3/effects/ManualEffect.h"

namespace MatchGame {

class MatchGameMain;

struct AutoPlayEffect {
  engine::Ref<engine::GameObject> eff;
  int32_t left_frame = 0;
};

class GameEffectManager {
 public:
  explicit GameEffectManager(MatchGameMain& main) : m_Main(main) {
    m_AutoEffects.reserve(64);
    m_ManualEffects.reserve(64);
    m_FinishedEffects.reserve(64);
  }

  // A path without "Prefabs" is read as "Prefabs/Match/{path}"; the copy goes under the board on the effect layer.
  engine::Ref<engine::GameObject> GetEffect(const std::string& eff_path);
  // Not tracked: the caller gives it back with ReleaseEff.
  template <typename T>
  engine::Ref<T> GetEffectObject(const std::string& eff_path) {
    auto go = GetEffect(eff_path);
    if (!go) return {};
    if (auto t = go->GetComponent<T>()) return t;
    return go->AddComponent<T>();
  }
  template <typename T>
  engine::Ref<T> GenManualEffect(const std::string& eff_path, engine::Vector3 pos) {
    auto go = GetEffect(eff_path);
    if (!go) return {};
    auto t = go->AddComponent<T>();
    go->transform()->SetPosition(pos);
    m_ManualEffects.push_back(engine::Ref<ManualEffect>(t));
    return t;
  }
  engine::Ref<engine::GameObject> PlayEffect(const std::string& eff_path, engine::Vector3 pos, int32_t last_frame_count = 100);
  engine::Ref<engine::GameObject> PlayEffect(const std::string& eff_path, int32_t bx, int32_t by, int32_t last_frame_count = 100);
  void ReleaseEff(engine::Ref<engine::GameObject> eff);
  // Only for a type the goals have: a common fly from start to that target's icon.
  void CommonFlyTo(const std::string& eff_path, engine::Vector3 start, BlockType bt, float start_vy = -10.0f);
  // The same flight from the logic's `start`, shown leaving from `drawn_start` (a node drawn off that point).
  void CommonFlyTo(const std::string& eff_path, engine::Vector3 start, engine::Vector3 drawn_start, BlockType bt, float start_vy);
  // Once per logic frame.
  void Update();
  // Every live effect goes (the board released).
  void Clear();

  size_t AutoCount() const { return m_AutoEffects.size(); }
  size_t ManualCount() const { return m_ManualEffects.size(); }

 private:
  MatchGameMain& m_Main;
  std::vector<AutoPlayEffect> m_AutoEffects;
  std::vector<engine::Ref<ManualEffect>> m_ManualEffects;
  std::vector<engine::Ref<ManualEffect>> m_FinishedEffects;
};

}  // namespace MatchGame
