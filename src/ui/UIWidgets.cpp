// Per-frame callbacks of a window element.
#include "ui/UIWidgets.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

void UIWidgets::UnregisterUpdate(const UpdateCall& call) {
  auto it = std::find(_onUpdateCalls.begin(), _onUpdateCalls.end(), call);
  if (it != _onUpdateCalls.end()) _onUpdateCalls.erase(it);
}

void UIWidgets::Update() {
  // Callbacks added during the walk run from the next frame; removed ones stop at once.
  const size_t count = _onUpdateCalls.size();
  for (size_t i = 0; i < count && i < _onUpdateCalls.size(); ++i) {
    UpdateCall call = _onUpdateCalls[i];
    if (call && *call) (*call)();
  }
}

ENGINE_REGISTER_COMPONENT(UIWidgets);
