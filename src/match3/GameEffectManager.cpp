// Every visual effect on the board.
#include "match3/GameEffectManager.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "match3/effects/CommonFlyEffect.h"

namespace MatchGame {

engine::Ref<engine::GameObject> GameEffectManager::GetEffect(const std::string& eff_path) {
  std::string path = eff_path.find("Prefabs") == std::string::npos ? fmt::format("Prefabs/Match/{0}", eff_path) : eff_path;
  auto go = m_Main.Factory().LoadGameObject(path);
  // LoadGameObject has already put the copy on the match layer, so the effect layer has to be set
  // after it.
  if (go) GameObjectFactory::SetLayerRecursively(*go, ConstData::EffectLayer);
  return go;
}

// A path that fails to load gives an empty reference and is not tracked.
engine::Ref<engine::GameObject> GameEffectManager::PlayEffect(const std::string& eff_path, engine::Vector3 pos, int32_t last_frame_count) {
  auto go = GetEffect(eff_path);
  if (!go) return go;
  go->transform()->SetPosition(pos);
  m_AutoEffects.push_back({go, last_frame_count});
  return go;
}

// One cell is one unit of position: cell (3, 4) plays at (3.0, 4.0, 0.0).
engine::Ref<engine::GameObject> GameEffectManager::PlayEffect(const std::string& eff_path, int32_t bx, int32_t by, int32_t last_frame_count) {
  return PlayEffect(eff_path, engine::Vector3(static_cast<float>(bx), static_cast<float>(by), 0.0f), last_frame_count);
}

void GameEffectManager::ReleaseEff(engine::Ref<engine::GameObject> eff) {
  if (auto* go = eff.get()) engine::Destroy(go);
}

void GameEffectManager::CommonFlyTo(const std::string& eff_path, engine::Vector3 start, BlockType bt, float start_vy) {
  CommonFlyTo(eff_path, start, start, bt, start_vy);
}

void GameEffectManager::CommonFlyTo(const std::string& eff_path, engine::Vector3 start, engine::Vector3 drawn_start, BlockType bt,
                                    float start_vy) {
  GoalStepManager& goals = m_Main.GoalStepMng();
  // Tested before loading, so a type without a goal costs no effect object.
  if (!goals.HasTarget(bt)) return;
  if (auto eff = GenManualEffect<CommonFlyEffect>(eff_path, start)) {
    eff->SeType(bt);
    eff->FlyTo(goals.GetTargetDestPos(bt), start_vy);
    eff->StartDrawnAt(drawn_start);
  }
}

void GameEffectManager::Update() {
  for (size_t i = 0; i < m_AutoEffects.size();) {
    AutoPlayEffect& e = m_AutoEffects[i];
    // Counted down before the test: a count of 100 lasts until the hundredth update, and 1, 0 or
    // less goes at the next one.
    if (--e.left_frame > 0) {
      ++i;
      continue;
    }
    ReleaseEff(e.eff);
    // The index stays put because the next entry has moved into this slot.
    m_AutoEffects.erase(m_AutoEffects.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Walked by index: an effect's update may start new ones, which wait for the next logic frame.
  const size_t n = m_ManualEffects.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy, not a reference into the vector: GameUpdate may add effects and make the vector
    // reallocate.
    engine::Ref<ManualEffect> e = m_ManualEffects[i];
    if (!e) {
      m_FinishedEffects.push_back(e);  // destroyed by someone else: dropped
      continue;
    }
    e->GameUpdate(m_Main);
    if (e->IsFinished) m_FinishedEffects.push_back(e);
  }
  // Removal waits until the walk is over, since erasing inside it would shift the indexes and
  // leave n too large.
  for (auto& done : m_FinishedEffects) {
    std::erase(m_ManualEffects, done);
    if (auto* eff = done.get()) engine::Destroy(eff->gameObject());
  }
  m_FinishedEffects.clear();
}

void GameEffectManager::Clear() {
  // Covers the two tracked lists; objects from GetEffectObject stay with their callers.
  for (auto& e : m_AutoEffects) ReleaseEff(e.eff);
  for (auto& e : m_ManualEffects)
    if (auto* eff = e.get()) engine::Destroy(eff->gameObject());
  m_AutoEffects.clear();
  m_ManualEffects.clear();
}

}  // namespace MatchGame
