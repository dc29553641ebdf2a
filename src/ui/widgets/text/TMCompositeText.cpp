// One row of a decorative title, glyph by glyph in four layers.
#include "ui/widgets/text/TMCompositeText.h"

#include <cmath>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/media/Animator.h"
#include "engine/routines/Wait.h"

namespace {
// Builds a curved row of text elements, one per character, and repeats it in three further layers.
// Awake stores each layer's root and hides its template; SetText clones the face template,
// measures and places the clones, then copies their text, position and rotation into layers 2 to
// 4. Show walks the stored glyphs and plays their animation one after another, so SetText has to
// run first. This table is indexed by layer number, 1 to 4.
constexpr const char* kParents[] = {"", "TitleText", "TitleOutline", "TitleShadowBottom", "TitleShadowTop"};

// The code points of UTF-8 text as separate UTF-8 strings: a glyph is one character, never half of one.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 shifted right by 5 is 6, so two bytes are taken. A
    // stray continuation byte matches no pattern and counts as one, which keeps the loop
    // advancing.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}
}  // namespace

void TMCompositeText::Awake() {
  for (int layer = 1; layer <= 4; ++layer) {
    const std::string parent = kParents[layer];
    if (engine::Transform* root = transform()->Find(parent))
      m_Roots[layer] = dynamic_cast<engine::RectTransform*>(root);
    if (engine::Transform* raw = transform()->Find(parent + "/Text")) {
      m_Raws[layer] = raw->gameObject();
      raw->gameObject()->SetActive(false);
    }
  }
}

void TMCompositeText::SetText(const std::string& text) {
  m_Texts = {};
  std::map<int, int> spaces;  // glyph index -> spaces before it
  auto& faces = m_Texts[1];
  for (const std::string& ch : Characters(text)) {
    if (ch == " ") {
      // Spaces make no glyph but are counted against the next one, so two spaces between A and B
      // store 2 under index 1. Trailing spaces fall past the last glyph and add no width.
      ++spaces[static_cast<int>(faces.size())];
      continue;
    }
    if (!m_Raws[1] || !m_Roots[1]) continue;
    auto go = engine::Instantiate(m_Raws[1].get(), m_Roots[1].get(), false);
    go->SetActive(true);
    auto glyph = go->GetComponent<engine::Text>();
    if (!glyph) continue;
    glyph->supportRichText = false;  // the character as it stands
    glyph->SetText(ch);
    faces.push_back(glyph);
    // Ends as the height of the last glyph; the title reads it as its row pitch.
    RowHeight = glyph->preferredHeight();
  }
  const int n = static_cast<int>(faces.size());
  float W = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float w = faces[static_cast<size_t>(i)]->preferredWidth();
    // The width runs from the first glyph's centre to the last one's, hence the half widths at the
    // ends. Widths 20, 30 and 20 with intervals of 10 give W = 70, and the centres fall at -35, 0
    // and 35.
    W += (i == 0 || i == n - 1) ? w * 0.5f : w;
    W += SpaceWidth * static_cast<float>(spaces[i]);
    if (i < n - 1) W += WordInterval;
  }
  float x = -W / 2.0f;
  for (int i = 0; i < n; ++i) {
    engine::Text* glyph = faces[static_cast<size_t>(i)].get();
    const float half = glyph->preferredWidth() * 0.5f;
    if (i > 0) x += half;
    x += SpaceWidth * static_cast<float>(spaces[i]);
    // A single glyph stands in the middle of the row, upright.
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
    const float c = ArrCurve.Evaluate(t * EvaluateLen);
    auto* rt = glyph->rectTransform();
    rt->SetAnchoredPosition(engine::Vector2(n > 1 ? x : 0.0f, W * c));
    // Samples forward in the first half and backward in the second, so the curve is not read past
    // either end; dividing by d keeps the slope's sign. A rise of 0.00005 over 0.0001 is a slope
    // of 0.5, about 26.6 degrees.
    const float d = t < 0.5f ? 0.0001f : -0.0001f;
    const float f = ArrCurve.Evaluate((t + d) * EvaluateLen);
    rt->SetLocalEulerAngles(engine::Vector3(0.0f, 0.0f, std::atan((f - c) / d) * engine::Mathf::Rad2Deg));
    x += half + WordInterval;
  }
  for (int layer = 2; layer <= 4; ++layer) {
    if (!m_Raws[layer] || !m_Roots[layer]) continue;
    auto& list = m_Texts[layer];
    for (auto& face : faces) {
      auto go = engine::Instantiate(m_Raws[layer].get(), m_Roots[layer].get(), false);
      go->SetActive(true);
      auto glyph = go->GetComponent<engine::Text>();
      if (!glyph) continue;
      glyph->supportRichText = false;
      glyph->SetText(face->text());
      glyph->rectTransform()->SetAnchoredPosition(face->rectTransform()->anchoredPosition());
      glyph->rectTransform()->SetLocalRotation(face->rectTransform()->localRotation());
      list.push_back(glyph);
    }
  }
}

void TMCompositeText::Show(std::function<void()> callback) { StartCoroutine(ShowRoutine(std::move(callback))); }

engine::Routine TMCompositeText::ShowRoutine(std::function<void()> callback) {
  for (size_t i = 0; i < m_Texts[1].size(); ++i) {
    for (int layer = 1; layer <= 4; ++layer) {
      auto& list = m_Texts[layer];
      if (i < list.size() && list[i])
        if (auto animator = list[i]->GetComponent<engine::Animator>()) animator->Play("Appear");
    }
    // The pause also follows the last glyph: four glyphs at 0.1 s call back after about 0.4 s, and
    // a row without glyphs does so with no wait.
    co_await engine::WaitForSeconds{ShowInterval};
  }
  if (callback) callback();
}

ENGINE_REGISTER_COMPONENT(TMCompositeText);
