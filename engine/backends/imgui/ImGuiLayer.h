// The immediate-mode tool panel over the game (Dear ImGui): fed the engine's input and time once a frame,
// drawn into the engine's draw list as textured, clipped triangles, so it shows in the window and in
// off-screen renders alike. F1 shows the panel, Escape hides it; while it shows it takes all input.
// Built into a debug build's game only (the tests build it always).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"

struct ImGuiContext;

namespace engine {

class DrawList;

class ImGuiLayer {
 public:
  // Makes the context and its font texture and hooks the frame and the draw list; again does nothing.
  // A test reset uninstalls it.
  static void Install();
  static void Uninstall();
  static bool installed();

  // The panel: while shown, every frame runs the panel drawers between a new ImGui frame and its render,
  // and the game reads no input. Hidden, the layer costs nothing.
  static bool panelShown();
  static void ShowPanel();
  static void HidePanel();
  // Raised when the panel shows (true) or hides (false).
  static Event<bool>& panelChanged();

  // Drawers of the panel's widgets (ImGui calls), run in the order added.
  static EventToken AddDrawer(std::function<void()> drawer);
  static void RemoveDrawer(EventToken token);

  // The frame's steps, which the loop hooks run: BeginFrame feeds the input of this frame and the last
  // frame's time and starts an ImGui frame; EndFrame renders it; Append adds the rendered frame to a list.
  static void BeginFrame();
  static void EndFrame();
  static void Append(DrawList& list);

  // Characters beyond Latin that the panel's texts use (CJK names among them): the panel's font takes their
  // glyphs from a fallback face, only for these characters. New ones rebuild the font before the next frame.
  static void AddGlyphs(const std::string& utf8);
  // Whether the panel's font draws every character of the text (no "?" in its place).
  static bool CanDraw(const std::string& utf8);

  static ImGuiContext* context();
};

}  // namespace engine
