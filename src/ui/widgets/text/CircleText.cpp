// Places the glyphs of a text around a circle arc.
#include "ui/widgets/text/CircleText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "ui/widgets/text/TextVertices.h"

void CircleText::Start() {
  rectTransform = GetComponent<engine::RectTransform>();
  _text = GetComponent<engine::Text>();
  PutAroundCircle(srcAngle);
}

void CircleText::Update() { PutAroundCircle(srcAngle); }

void CircleText::PutAroundCircle(float baseDegree) {
  if (!_text) return;
  // Laid out afresh every frame, so a change of the text's rectangle cannot leave the glyphs flat.
  std::vector<engine::TextGlyph>& glyphs = _text->ForceMeshUpdate();
  if (glyphs.empty()) return;
  const float step = totalDegree / static_cast<float>(glyphs.size());
  float a = baseDegree;
  for (auto& g : glyphs) {
    if (!g.visible) continue;
    const engine::Vector2 centre = (g.bottomLeft + g.topRight) * 0.5f;
    TextVertices::ForEachCorner(g, [&](engine::Vector2& v) {
      v = TextVertices::Rotate(v - centre + engine::Vector2(0.0f, radius), a);
    });
    a -= step;
  }
}

ENGINE_REGISTER_COMPONENT(CircleText);
