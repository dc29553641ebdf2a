// Bends a line of text along a curve, re-warping only when the text or the curve changed.
#include "ui/widgets/text/TMTextWrap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "ui/widgets/text/TextVertices.h"

namespace {
// Bends the text in LateUpdate, but only when NeedsWarp finds that the text, the curve or its
// scale differs from what the last Warp recorded. Warp moves the corners of the glyphs that
// ForceMeshUpdate returns, in place, so it has to ask for them before measuring. Curves are
// compared key by key and exactly, so an edited tangent counts as a change too.
bool SameKeys(const engine::AnimationCurve& a, const engine::AnimationCurve& b) {
  if (a.length() != b.length()) return false;
  for (int32_t i = 0; i < a.length(); ++i) {
    const engine::Keyframe &x = a[i], &y = b[i];
    if (x.time != y.time || x.value != y.value || x.inTangent != y.inTangent || x.outTangent != y.outTangent)
      return false;
  }
  return true;
}
}  // namespace

void TMTextWrap::Awake() { m_TextComponent = GetComponent<engine::Text>(); }

bool TMTextWrap::NeedsWarp() {
  if (ForceChange) {
    ForceChange = false;
    return true;
  }
  if (m_TextComponent && m_TextComponent->havePropertiesChanged()) return true;
  if (_warped && m_TextComponent && !m_TextComponent->mesh().empty() &&
      m_TextComponent->mesh().front().bottomLeft != _warpedCorner)
    return true;
  // Warp alone stores the old scale, so small steps add up: from 1.0, a change to 1.005 is ignored
  // and one to 1.02 bends the text again.
  if (std::fabs(CurveScale - m_OldCurveScale) > 0.01f) return true;
  return !SameKeys(VertexCurve, m_OldCurve);
}

void TMTextWrap::LateUpdate() {
  if (m_TextComponent && NeedsWarp()) Warp();
}

void TMTextWrap::Warp() {
  // The engine's curves hold their end values outside the keys already.
  m_OldCurve = engine::AnimationCurve(VertexCurve.keys());
  m_OldCurveScale = CurveScale;
  std::vector<engine::TextGlyph>& glyphs = m_TextComponent->ForceMeshUpdate();
  if (glyphs.empty()) return;
  ++_warps;
  float xMin = std::numeric_limits<float>::max(), xMax = std::numeric_limits<float>::lowest();
  for (auto& g : glyphs)
    TextVertices::ForEachCorner(g, [&](engine::Vector2& v) {
      xMin = std::min(xMin, v.x);
      xMax = std::max(xMax, v.x);
    });
  const float span = xMax - xMin;
  if (span <= 0.0f) return;
  for (auto& g : glyphs) {
    if (!g.visible) continue;
    const engine::Vector2 m((g.bottomLeft.x + g.topRight.x) * 0.5f, g.baseline);
    // With xMin -100 and span 200, a glyph centred at x = -50 gets u0 = 0.25, where the default
    // curve is 2, so a CurveScale of 1 lifts it by 2.
    const float u0 = (m.x - xMin) / span, u1 = u0 + 0.0001f;
    const float y0 = VertexCurve.Evaluate(u0) * CurveScale, y1 = VertexCurve.Evaluate(u1) * CurveScale;
    engine::Vector2 tangent(xMin + span * u1 - m.x, y1 - y0);
    const float length = tangent.magnitude();
    // acos carries no sign: a downward slope of 30 degrees gives 30 here and becomes 330 below.
    float angle = length > 0.0f ? std::acos(std::clamp(tangent.x / length, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg : 0.0f;
    // The z of (1, 0, 0) x tangent is tangent.y.
    if (tangent.y <= 0.0f) angle = 360.0f - angle;
    TextVertices::ForEachCorner(g, [&](engine::Vector2& v) {
      v = TextVertices::Rotate(v - m, angle) + engine::Vector2(0.0f, y0) + m;
    });
  }
  _warped = true;
  _warpedCorner = glyphs.front().bottomLeft;
}

ENGINE_REGISTER_COMPONENT(TMTextWrap);
