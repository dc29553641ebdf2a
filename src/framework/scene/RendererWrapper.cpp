// Renderer visibility, colour property and material swaps over the renderers of one instance.
#include "framework/scene/RendererWrapper.h"

#include "framework/scene/TransformUtil.h"
#include "sdk/util/DebugUtil.h"

namespace Framework::Wrapper {

using QuenlowSDK::DebugUtil;

// Applies visibility, colour and material changes to a fixed list of renderers and can put the
// first materials back. The constructor copies the list and saves each renderer's materials at the
// same index; the setters then walk the list and skip null entries. A null list leaves both
// members unset, which turns the other methods into no-ops.
RendererWrapper::RendererWrapper(const std::vector<engine::Ref<engine::Renderer>>* renderers) {
  if (!renderers) {
    DebugUtil::LogError("RendererWrapper: renderer is null");
    return;
  }
  _renderers = *renderers;
  if (renderers->empty()) return;
  _originalMaterials.emplace();
  // A null renderer still gets an empty entry, so that index i means the same renderer in both
  // lists.
  for (const auto& r : *renderers) _originalMaterials->push_back(r ? r->materials() : Materials{});
}

void RendererWrapper::SetVisible(bool visible) {
  if (!_renderers) return;
  // True enables every renderer in the list, including one that was disabled when wrapped.
  for (const auto& r : *_renderers)
    if (r) r->SetEnabled(visible);
}

void RendererWrapper::SetMaterialProperty(const std::string& name, engine::Color value) {
  if (!_renderers) return;
  for (const auto& r : *_renderers) {
    if (!r) continue;
    auto& block = MaterialPropertyBlockVisitor::Instance();
    block.SetColor(name, value);
    r->SetPropertyBlock(block);
  }
}

void RendererWrapper::SetMaterial(const std::shared_ptr<engine::Material>& material) {
  if (!_renderers) return;
  for (const auto& r : *_renderers) {
    if (!r) continue;
    // Keeps the slot count: a renderer with three materials gets the new one three times.
    size_t count = r->sharedMaterials().size();
    if (count == 0) continue;
    r->SetMaterials(Materials(count, material));
  }
}

void RendererWrapper::ResetMaterial() {
  if (!_renderers || !_originalMaterials) return;
  // The restore below indexes both lists with one counter, so unequal lengths would read out of
  // range.
  if (_originalMaterials->size() != _renderers->size()) {
    DebugUtil::LogError("{0}.ResetMaterial, _originalMaterials.Length {1} != _renderers.Length {2}",
                        "RendererWrapper", _originalMaterials->size(), _renderers->size());
    return;
  }
  for (size_t i = 0; i < _renderers->size(); ++i)
    if ((*_renderers)[i]) (*_renderers)[i]->SetMaterials((*_originalMaterials)[i]);
}

}  // namespace Framework::Wrapper
