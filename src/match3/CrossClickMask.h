// The cross-shaped overlay that lets the player pick one of five cells; a tap elsewhere cancels it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider.h"
#include "match3/InputData.h"

namespace MatchGame {

class GameBaseObject;

struct MaskShowParam {
  bool left_show = false, right_show = false, up_show = false, down_show = false;
};

class CrossClickMask : public engine::Behaviour {
 public:
  using Callback = std::function<void(GameBaseObject*)>;
  static constexpr float HitDistance = 9999.0f;

  static CrossClickMask* Instance() { return s_Instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  void ShowAt(int32_t x, int32_t y, MaskShowParam mp, Callback cb);
  void OnInput(const InputData& id);
  void OnLeftClicked();
  void OnRightClicked();
  void OnUpClicked();
  void OnDownClicked();
  void OnCenterClicked();
  void OnCancelClicked() { OnRet(nullptr); }
  void OnRet(GameBaseObject* r);
  void Cancel() { OnCancelClicked(); }
  bool IsShowAt(int32_t x, int32_t y) const;
  bool IsShown() const;

  int32_t ShowX() const { return m_ShowX; }
  void SetShowX(int32_t v) { m_ShowX = v; }
  int32_t ShowY() const { return m_ShowY; }
  void SetShowY(int32_t v) { m_ShowY = v; }

 private:
  // The match-layer piece next to the mask's cell, when the arm may be picked.
  GameBaseObject* PieceAt(int32_t dx, int32_t dy, bool selectable) const;
  void Hide();

  // Weak: reads null once the mask is gone, also after a reset that destroys it without callbacks.
  static inline engine::Ref<CrossClickMask> s_Instance;
  Callback m_CB;
  MaskShowParam m_Mp;
  std::vector<engine::Ref<engine::BoxCollider>> m_BCs;
  std::map<const engine::BoxCollider*, void (CrossClickMask::*)()> m_Triggers;
  int32_t m_ShowX = 0, m_ShowY = 0;
  bool m_Hooked = false;
};

}  // namespace MatchGame
