// A pass-through stencil mask: touches inside its rectangle go to what lies beneath.
#include "ui/guide/Hole.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "sdk/util/DebugUtil.h"

namespace {
// Stencil operation and comparison numbers as the UI shaders read them.
constexpr int32_t kOpReplace = 2, kOpZero = 1, kCompAlways = 8, kCompEqual = 3;

// Works on a copy, so the base material, which other graphics may share, keeps its own stencil
// settings. Without a base it starts from the default UI shader.
std::shared_ptr<engine::Material> Stencil(const std::shared_ptr<engine::Material>& base, int32_t ref, int32_t op,
                                          int32_t comp, int32_t colorMask, int32_t readMask, int32_t writeMask) {
  auto m = base ? std::make_shared<engine::Material>(*base)
                : std::make_shared<engine::Material>(engine::Shader::Find("UI/Default"));
  m->SetInt("_Stencil", ref);
  m->SetInt("_StencilOp", op);
  m->SetInt("_StencilComp", comp);
  m->SetInt("_ColorMask", colorMask);
  m->SetInt("_StencilReadMask", readMask);
  m->SetInt("_StencilWriteMask", writeMask);
  return m;
}
}  // namespace

engine::Graphic* Hole::graphic() const { return GetComponent<engine::Graphic>().get(); }

bool Hole::MaskEnabled() const { return isActiveAndEnabled() && graphic() != nullptr; }

// False inside the rectangle lets the touch fall through, true outside keeps it. A disabled hole
// claims its whole area again.
bool Hole::IsRaycastLocationValid(engine::Vector2 screenPoint, const engine::Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return true;
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  return !rt || !engine::RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

// Counting starts at the parent, so the element's own mask is left out; a graphic's depth of 0
// means no enabled mask above it.
int32_t Hole::StencilDepth() const {
  int32_t depth = 0;
  for (engine::Transform* t = transform()->parent(); t; t = t->parent()) {
    engine::GameObject* go = t->gameObject();
    for (auto& m : go->GetComponents<engine::Mask>())
      if (m->MaskEnabled()) ++depth;
    for (auto& h : go->GetComponents<Hole>())
      if (h->MaskEnabled()) ++depth;
    // Tested after the masks on the same object, so those still count before the walk stops.
    if (auto canvas = go->GetComponent<engine::Canvas>(); canvas && canvas->overrideSorting()) break;
  }
  return depth;
}

std::shared_ptr<engine::Material> Hole::GetModifiedMaterial(const std::shared_ptr<engine::Material>& baseMaterial) {
  if (!MaskEnabled()) return baseMaterial;
  const int32_t d = StencilDepth();
  // The stencil has eight bits, one for each depth from 0 to 7; deeper elements are drawn unmasked
  // with the base material.
  if (d >= kMaxStencilDepth) {
    QuenlowSDK::DebugUtil::LogError("Attempting to use a stencil mask with depth > 8 ({0})", gameObject()->name);
    return baseMaterial;
  }
  const int32_t colorMask = m_ShowMaskGraphic ? 15 : 0;
  if (d == 0) {
    m_MaskMaterial = Stencil(baseMaterial, 1, kOpReplace, kCompAlways, colorMask, 255, 255);
    m_UnmaskMaterial = Stencil(baseMaterial, 1, kOpZero, kCompAlways, 0, 255, 255);
  } else {
    // Each depth owns one bit and draws only where all lower bits are set. At depth 2 the bit is
    // 4: the mask compares against 3 and writes 7.
    const int32_t bit = 1 << d;
    m_MaskMaterial = Stencil(baseMaterial, bit | (bit - 1), kOpReplace, kCompEqual, colorMask, bit - 1, bit | (bit - 1));
    // Writing the lower bits through the wider mask clears this depth's bit alone: at depth 2, 7
    // goes back to 3.
    m_UnmaskMaterial = Stencil(baseMaterial, bit - 1, kOpReplace, kCompEqual, 0, bit - 1, bit | (bit - 1));
  }
  return m_MaskMaterial;
}

void Hole::RebuildMaterial() {
  m_MaskMaterial.reset();
  m_UnmaskMaterial.reset();
  // Called for its side effect of filling both members; they stay empty when there is no graphic
  // or the mask is off.
  if (engine::Graphic* g = graphic()) GetModifiedMaterial(g->material());
}

void Hole::AnnounceStencilChange() {
  // The search can return this hole too, hence the test against this.
  for (auto& h : gameObject()->GetComponentsInChildren<Hole>(false))
    if (h.get() != this && h->MaskEnabled()) h->RebuildMaterial();
}

void Hole::SetShowMaskGraphic(bool v) {
  if (m_ShowMaskGraphic == v) return;
  m_ShowMaskGraphic = v;
  // While the mask is off only the flag is stored; OnEnable builds the materials with it.
  if (MaskEnabled()) RebuildMaterial();
}

void Hole::OnEnable() {
  RebuildMaterial();
  AnnounceStencilChange();
}

void Hole::OnDisable() {
  m_MaskMaterial.reset();
  m_UnmaskMaterial.reset();
  AnnounceStencilChange();
}

ENGINE_REGISTER_COMPONENT(Hole);
