// Internal: the UI's frame work (canvas sizes, pending layout), the lazy layout flag and the
// registries of live canvases, graphics and layout controllers.
#pragma once
#include <cstddef>
#include <vector>

namespace engine::ui_detail {

// Installs the render hook and the screen listener once.
void Install();
// Some rectangle changed: layout controllers rebuild before the next rectangle read.
void MarkLayoutDirty();
// Rebuilds pending layout now, unless a rebuild is already running.
void FlushLayout();
bool LayoutRebuilding();
// Enabled layout controllers (the flush does nothing while there are none).
void AddLayoutController(int delta);
// Resizes every root canvas to the screen.
void UpdateCanvases();

// Every live instance of T (enabled or not), kept from construction to destruction in no
// particular order, so the UI finds its parts without searching the scene.
template <typename T>
class Registered {
 public:
  // Valid until the next instance is made or freed.
  static const std::vector<Registered*>& All() { return list(); }
  T* self() { return static_cast<T*>(this); }

 protected:
  Registered() : slot_(list().size()) { list().push_back(this); }
  Registered(const Registered&) = delete;
  Registered& operator=(const Registered&) = delete;
  ~Registered() {
    auto& l = list();
    l[slot_] = l.back();
    l[slot_]->slot_ = slot_;
    l.pop_back();
  }

 private:
  static std::vector<Registered*>& list() {
    // Never freed: objects may outlive it at exit.
    static auto* all = new std::vector<Registered*>();
    return *all;
  }
  size_t slot_;
};

}  // namespace engine::ui_detail
