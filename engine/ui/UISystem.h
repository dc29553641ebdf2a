// Internal: the UI's frame work (canvas sizes, pending layout) and the lazy layout flag.
#pragma once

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

}  // namespace engine::ui_detail
