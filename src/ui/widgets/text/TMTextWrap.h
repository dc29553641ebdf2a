// Bends one line of text along a curve by moving and turning each glyph's four vertices.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/routines/AnimationCurve.h"
#include "engine/ui/Text.h"

class TMTextWrap : public engine::Behaviour {
 public:
  engine::AnimationCurve VertexCurve{{0.0f, 0.0f}, {0.25f, 2.0f}, {0.5f, 0.0f}, {0.75f, 2.0f}, {1.0f, 0.0f}};
  float AngleMultiplier = 1.0f;
  float SpeedMultiplier = 1.0f;
  float CurveScale = 1.0f;
  bool ForceChange = true;
  int32_t warpCount() const { return _warps; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  bool NeedsWarp();
  void Warp();

  engine::Ref<engine::Text> m_TextComponent;
  float m_OldCurveScale = 0.0f;
  engine::AnimationCurve m_OldCurve;
  int32_t _warps = 0;
  // A corner of the first glyph as the last warp left it: a mesh laid out again since (a new rectangle
  // relaid by the draw) no longer has it there.
  bool _warped = false;
  engine::Vector2 _warpedCorner;
};
