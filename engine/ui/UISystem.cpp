// The UI's per-frame work and lazy layout: canvases follow the screen, layout runs before reads.
#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Screen.h"

namespace engine::ui_detail {

namespace {
// Shared by the functions below. The flag dirty starts true so that the first flush does a full
// pass, and rebuilding marks the time in which SetLayout calls are moving rectangles themselves.
struct LayoutState {
  bool dirty = true;
  bool rebuilding = false;
  int controllers = 0;
};
LayoutState& state() {
  static LayoutState s;
  return s;
}
struct Hooks {
  bool installed = false;
  EventToken render = 0;
  EventToken screen = 0;
};
Hooks& hooks() {
  static Hooks h;
  return h;
}
const bool registered = [] {
  Application::AddResetHook([] {
    state() = LayoutState{};
    Hooks& h = hooks();
    // Both tokens are real only after Install, so removal is tied to the flag. Clearing the hooks
    // afterwards lets Install register again after a reset.
    if (h.installed) {
      Application::RemoveLoopHook(LoopPhase::Render, h.render);
      Screen::changed().Remove(h.screen);
    }
    h = Hooks{};
  });
  return true;
}();

struct LayoutEntry {
  int depth;
  int kind;  // the fitter sizes its object before the group places the children
  size_t order;
  Behaviour* controller;
};

// Counts the transform itself: a root gives 1, its child 2, and null 0.
int Depth(const Transform* t) {
  int d = 0;
  for (; t; t = t->parent()) ++d;
  return d;
}
}  // namespace

void Install() {
  Hooks& h = hooks();
  if (h.installed) return;
  h.installed = true;
  // Layout runs here only when something changed since the last rebuild.
  h.render = Application::AddLoopHook(LoopPhase::Render, [] {
    ProfileScope scope("canvases and layout");
    UpdateCanvases();
    FlushLayout();
  });
  h.screen = Screen::changed().Add([] { UpdateCanvases(); });
}

void MarkLayoutDirty() {
  // Changes made by the rebuild itself are ignored; otherwise each pass would leave the flag set
  // and layout would run again on every flush.
  if (!state().rebuilding) state().dirty = true;
}

bool LayoutRebuilding() { return state().rebuilding; }

void AddLayoutController(int delta) { state().controllers = std::max(0, state().controllers + delta); }

void FlushLayout() {
  LayoutState& s = state();
  if (!s.dirty || s.rebuilding) return;
  // Cleared even when there are no controllers, so enabling one later has to mark layout dirty
  // again to get a pass.
  s.dirty = false;
  if (s.controllers == 0) return;
  s.rebuilding = true;
  // Kept between rebuilds so a rebuild allocates nothing once the UI has settled.
  static std::vector<LayoutEntry> entries;
  entries.clear();
  for (auto* f : Registered<ContentSizeFitter>::All())
    if (f->self()->isActiveAndEnabled())
      entries.push_back({Depth(f->self()->transform()), 0, entries.size(), f->self()});
  for (auto* g : Registered<LayoutGroup>::All())
    if (g->self()->isActiveAndEnabled())
      entries.push_back({Depth(g->self()->transform()), 1, entries.size(), g->self()});
  // Parents come before children because a child is placed inside a rectangle its parent has
  // already settled. The order field breaks the remaining ties, since std::sort is not stable.
  std::sort(entries.begin(), entries.end(), [](const LayoutEntry& a, const LayoutEntry& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.kind != b.kind ? a.kind < b.kind : a.order < b.order;
  });
  // Axis 0 is finished for the whole tree before axis 1 starts, so sizes on the second axis can
  // depend on final sizes on the first.
  for (int axis = 0; axis < 2; ++axis)
    for (auto& e : entries) {
      // Checked again on each axis, as an earlier SetLayout may have disabled or destroyed a
      // controller collected above.
      if (e.controller->IsDestroyed() || !e.controller->isActiveAndEnabled()) continue;
      if (e.kind == 0)
        static_cast<ContentSizeFitter*>(e.controller)->SetLayout(axis);
      else
        static_cast<LayoutGroup*>(e.controller)->SetLayout(axis);
    }
  s.rebuilding = false;
}

void UpdateCanvases() {
  const auto& canvases = Registered<Canvas>::All();
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* canvas = canvases[i]->self();
    if (!canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) continue;
    auto scaler = canvas->GetComponent<CanvasScaler>();
    if (scaler && scaler->isActiveAndEnabled())
      scaler->Handle();
    else
      canvas->UpdateRootRect();
  }
}

}  // namespace engine::ui_detail
