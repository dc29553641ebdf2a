// The tool panel's ImGui frame: input and time in, draw data out as the draw list's triangles.
#include "engine/backends/imgui/ImGuiLayer.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/backends/DrawList.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/InputCapture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

// Feeds engine input and time into an ImGui frame and hands the resulting triangles to the
// engine's draw list. Install makes the context and font texture, then hooks Frame into input
// capture and Append into the draw list overlays. While the panel shows, Frame runs BeginFrame,
// the drawers and EndFrame; a later Append reads the draw data EndFrame left. They share one
// LayerState, whose flags turn calls made out of turn into no-ops. Drawers and extra glyphs can be
// registered before Install, but uninstalling drops them.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// CJK glyphs (Debian fonts-droid-fallback), merged into the panel's font for the characters its texts use.
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
constexpr ImWchar kLatinEnd = 0x024F;
constexpr float kFontSize = 22.0f;

// context doubles as the installed flag; frameOpen marks the span between ImGui's NewFrame and
// Render.
struct LayerState {
  ImGuiContext* context = nullptr;
  // ImGui holds only the raw address as its texture id; Append compares that with this pointer.
  std::shared_ptr<Texture2D> font;
  bool shown = false;
  bool frameOpen = false;
  bool rendered = false;  // a rendered frame waits to be drawn
  EventToken inputHook = 0;
  EventToken overlay = 0;
  Event<> drawers;
  Event<bool> changed;
  std::vector<DrawVertex> scratch;  // one command's triangles, reused
  ImFontGlyphRangesBuilder extra;   // the characters beyond Latin asked for
  ImVector<ImWchar> extraRanges;    // built from them; the atlas reads them when it builds
  bool hasExtra = false;
  bool fontDirty = false;
};

// Made on first use, so static initialisers can reach it in whatever order they run.
LayerState& layer() {
  static LayerState s;
  return s;
}

// Keys the panel's fields use, by the engine's key numbers (all below ImGui's 512 key slots).
constexpr KeyCode kKeys[] = {KeyCode::Tab,       KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow,
                             KeyCode::DownArrow, KeyCode::Delete,    KeyCode::Backspace,  KeyCode::Space,
                             KeyCode::Return,    KeyCode::Escape,    KeyCode::A,          KeyCode::C,
                             KeyCode::V,         KeyCode::X,         KeyCode::Y,          KeyCode::Z};

// Expects an atlas without fonts: Install passes a new context's, and BeginFrame clears the old
// one first.
void MakeFontTexture(ImGuiIO& io) {
  LayerState& s = layer();
  if (std::filesystem::exists(kFont)) {
    // First and last code point, ended by zero. Static because the atlas keeps the pointer and
    // reads it only when it builds.
    static const ImWchar ranges[] = {0x0020, kLatinEnd, 0};  // Latin with its accented letters
    ImFontConfig config;
    config.OversampleH = 1;
    io.Fonts->AddFontFromFileTTF(kFont, kFontSize, &config, ranges);
  } else {
    io.Fonts->AddFontDefault();
  }
  if (s.hasExtra && std::filesystem::exists(kCjkFont)) {
    s.extraRanges.clear();
    s.extra.BuildRanges(&s.extraRanges);
    ImFontConfig config;
    // Merging adds glyphs to the font added just before, so this face must come second.
    config.MergeMode = true;
    config.OversampleH = 1;
    io.Fonts->AddFontFromFileTTF(kCjkFont, kFontSize, &config, s.extraRanges.Data);
  }
  // Cleared even when the fallback face is absent, so the atlas is not rebuilt every frame.
  s.fontDirty = false;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // This call builds the atlas, so all fonts must have been added by now.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  s.font = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, false);
  std::vector<Color32> rows(static_cast<size_t>(width) * height);
  // The texture keeps its bottom row first; ImGui's atlas starts at the top.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Four bytes a pixel. In an atlas 64 rows high, row 0 lands in row 63.
      const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
      rows[static_cast<size_t>(height - 1 - y) * width + x] = Color32(p[0], p[1], p[2], p[3]);
    }
  s.font->SetPixels32(rows);
  s.font->Apply(false);
  io.Fonts->SetTexID(static_cast<ImTextureID>(s.font.get()));
}

// F1 falls through, so the panel is drawn in the frame that opens it; Escape returns before any
// ImGui frame starts.
void Frame() {
  LayerState& s = layer();
  // The frame's input is read before the panel captures it.
  if (!s.shown && Input::GetKeyDown(KeyCode::F1)) {
    ImGuiLayer::ShowPanel();
  } else if (s.shown && Input::GetKeyDown(KeyCode::Escape)) {
    ImGuiLayer::HidePanel();
    Input::SetCaptured(true);  // the back key closed the panel, and nothing else
    return;
  }
  if (!s.shown) return;
  ImGuiLayer::BeginFrame();
  try {
    s.drawers.Invoke();
  } catch (const std::exception& e) {
    // A drawer that threw left windows open: close them so the frame still renders; the panel stays usable.
    Debug::LogException(e);
    ImGui::ErrorCheckEndFrameRecover(nullptr);
  }
  // Also reached after a caught exception, so frameOpen is cleared and the next BeginFrame can
  // start.
  ImGuiLayer::EndFrame();
  Input::SetCaptured(true);
}

// The value is never read: initialising it registers the hook. Uninstall does nothing without a
// context, so a reset may come at any time.
const bool resetHooked = [] {
  Application::AddResetHook([] { ImGuiLayer::Uninstall(); });
  return true;
}();

}  // namespace

void ImGuiLayer::Install() {
  LayerState& s = layer();
  // Going on would lose the old context and hook everything twice.
  if (s.context) return;
  IMGUI_CHECKVERSION();
  s.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(s.context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no files: the panel keeps nothing between runs
  io.LogFilename = nullptr;
  io.BackendPlatformName = "engine";
  io.BackendRendererName = "engine-drawlist";
  // Each entry names the KeysDown slot ImGui reads for a key. BeginFrame fills those slots from
  // kKeys, so a new key needs an entry in both places.
  io.KeyMap[ImGuiKey_Tab] = static_cast<int>(KeyCode::Tab);
  io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(KeyCode::LeftArrow);
  io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(KeyCode::RightArrow);
  io.KeyMap[ImGuiKey_UpArrow] = static_cast<int>(KeyCode::UpArrow);
  io.KeyMap[ImGuiKey_DownArrow] = static_cast<int>(KeyCode::DownArrow);
  io.KeyMap[ImGuiKey_Delete] = static_cast<int>(KeyCode::Delete);
  io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(KeyCode::Backspace);
  io.KeyMap[ImGuiKey_Space] = static_cast<int>(KeyCode::Space);
  io.KeyMap[ImGuiKey_Enter] = static_cast<int>(KeyCode::Return);
  io.KeyMap[ImGuiKey_Escape] = static_cast<int>(KeyCode::Escape);
  io.KeyMap[ImGuiKey_A] = static_cast<int>(KeyCode::A);
  io.KeyMap[ImGuiKey_C] = static_cast<int>(KeyCode::C);
  io.KeyMap[ImGuiKey_V] = static_cast<int>(KeyCode::V);
  io.KeyMap[ImGuiKey_X] = static_cast<int>(KeyCode::X);
  io.KeyMap[ImGuiKey_Y] = static_cast<int>(KeyCode::Y);
  io.KeyMap[ImGuiKey_Z] = static_cast<int>(KeyCode::Z);
  ImGui::StyleColorsDark();
  // Scales paddings and spacings, not the text. It multiplies the current style, so apply it once
  // per context.
  ImGui::GetStyle().ScaleAllSizes(1.5f);  // rows a thumb can hit
  MakeFontTexture(io);
  // Hooked last, so Frame and Append find a finished context and font.
  s.inputHook = InputCapture::AddHook(Frame);
  s.overlay = DrawList::AddOverlay([](DrawList& list) { Append(list); });
}

// The hooks go first, so nothing can call into the context while it is torn down.
void ImGuiLayer::Uninstall() {
  LayerState& s = layer();
  if (!s.context) return;
  InputCapture::RemoveHook(s.inputHook);
  DrawList::RemoveOverlay(s.overlay);
  if (s.frameOpen) ImGui::EndFrame();
  ImGui::DestroyContext(s.context);
  s.context = nullptr;
  s.font.reset();
  s.extra.Clear();
  s.extraRanges.clear();
  s.hasExtra = s.fontDirty = false;
  s.shown = s.frameOpen = s.rendered = false;
  // Fresh events drop all drawers and listeners; panelChanged is not raised for this.
  s.drawers = Event<>();
  s.changed = Event<bool>();
}

bool ImGuiLayer::installed() { return layer().context != nullptr; }
bool ImGuiLayer::panelShown() { return layer().shown; }
ImGuiContext* ImGuiLayer::context() { return layer().context; }
Event<bool>& ImGuiLayer::panelChanged() { return layer().changed; }

// The flag changes before the event is raised, so a listener that asks panelShown gets the new
// state. Repeated calls raise nothing.
void ImGuiLayer::ShowPanel() {
  LayerState& s = layer();
  if (!s.context || s.shown) return;
  s.shown = true;
  s.changed.Invoke(true);
}

void ImGuiLayer::HidePanel() {
  LayerState& s = layer();
  if (!s.shown) return;
  s.shown = false;
  s.rendered = false;
  s.changed.Invoke(false);
}

// Only marks characters; the atlas takes them in at Install or the next BeginFrame. Text whose
// characters are already marked causes no rebuild.
void ImGuiLayer::AddGlyphs(const std::string& utf8) {
  LayerState& s = layer();
  const char* p = utf8.c_str();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned int c = 0;
    const int n = ImTextCharFromUtf8(&c, p, end);
    if (n <= 0) break;
    p += n;
    // 0x00E9 is skipped, being in the main font's range, while 0x4E2D is marked. The upper bound
    // keeps the index inside the builder's bit set.
    if (c <= kLatinEnd || c > IM_UNICODE_CODEPOINT_MAX || s.extra.GetBit(c)) continue;
    s.extra.SetBit(c);
    s.hasExtra = s.fontDirty = true;
  }
}

// Asks the atlas as last built, so characters just given to AddGlyphs count only after the next
// BeginFrame. Empty text gives true once installed.
bool ImGuiLayer::CanDraw(const std::string& utf8) {
  LayerState& s = layer();
  if (!s.context) return false;
  ImGui::SetCurrentContext(s.context);
  const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (atlas->Fonts.empty()) return false;
  ImFont* font = atlas->Fonts[0];
  const char* p = utf8.c_str();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned int c = 0;
    const int n = ImTextCharFromUtf8(&c, p, end);
    if (n <= 0) return false;
    p += n;
    // The range test comes first because the cast could cut a larger value down to a different
    // character.
    if (c > IM_UNICODE_CODEPOINT_MAX || !font->FindGlyphNoFallback(static_cast<ImWchar>(c))) return false;
  }
  return true;
}

EventToken ImGuiLayer::AddDrawer(std::function<void()> drawer) { return layer().drawers.Add(std::move(drawer)); }
void ImGuiLayer::RemoveDrawer(EventToken token) { layer().drawers.Remove(token); }

void ImGuiLayer::BeginFrame() {
  LayerState& s = layer();
  if (!s.context || s.frameOpen) return;
  ImGui::SetCurrentContext(s.context);
  ImGuiIO& io = ImGui::GetIO();
  // ImGui locks the atlas during a frame, so a rebuild has to come before NewFrame.
  if (s.fontDirty) {
    io.Fonts->Clear();
    MakeFontTexture(io);
  }
  const float width = static_cast<float>(std::max(1, Camera::screenWidth()));
  const float height = static_cast<float>(std::max(1, Camera::screenHeight()));
  io.DisplaySize = ImVec2(width, height);
  // ImGui needs a positive step, so zero becomes one millisecond.
  io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1.0f / 1000.0f);
  // A finger is the pointer while one touches; else the mouse. Engine points grow upwards, ImGui's down.
  Vector2 pointer(Input::mousePosition().x, Input::mousePosition().y);
  bool down = Input::GetMouseButton(0);
  const int touches = Input::touchCount();
  for (int i = 0; i < touches; ++i) {
    const Touch t = Input::GetTouch(i);
    // Only the first touch counts. Its position is used even as it ends, so ImGui sees the release
    // where the finger was.
    pointer = t.position;
    down = down || (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled);
    break;
  }
  // At height 1280, the top pixel row's centre at 1279.5 becomes 0.5.
  io.MousePos = ImVec2(pointer.x, height - pointer.y);
  io.MouseDown[0] = down;
  io.MouseWheel = Input::mouseScrollDelta().y;
  io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
  for (KeyCode k : kKeys) io.KeysDown[static_cast<int>(k)] = Input::GetKey(k);
  // Typed characters: the keys the engine reports, upper case with shift.
  for (int c = static_cast<int>(KeyCode::A); c <= static_cast<int>(KeyCode::Z); ++c)
    if (Input::GetKeyDown(static_cast<KeyCode>(c))) io.AddInputCharacter(io.KeyShift ? c - 32 : c);
  for (int c = static_cast<int>(KeyCode::Alpha0); c <= static_cast<int>(KeyCode::Alpha9); ++c)
    if (Input::GetKeyDown(static_cast<KeyCode>(c))) io.AddInputCharacter(c);
  for (KeyCode k : {KeyCode::Space, KeyCode::Minus, KeyCode::Period})
    if (Input::GetKeyDown(k)) io.AddInputCharacter(static_cast<unsigned>(k));
  ImGui::NewFrame();
  s.frameOpen = true;
}

// Render also closes the ImGui frame. The draw data belongs to the context and lasts until the
// next NewFrame.
void ImGuiLayer::EndFrame() {
  LayerState& s = layer();
  if (!s.frameOpen) return;
  ImGui::SetCurrentContext(s.context);
  ImGui::Render();
  s.frameOpen = false;
  // Append leaves this set, so more than one list can take the same frame.
  s.rendered = true;
}

void ImGuiLayer::Append(DrawList& list) {
  LayerState& s = layer();
  if (!s.context || !s.shown || !s.rendered) return;
  ImGui::SetCurrentContext(s.context);
  const ImDrawData* data = ImGui::GetDrawData();
  if (!data || !data->Valid) return;
  const ImVec2 origin = data->DisplayPos;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* cmds = data->CmdLists[n];
    for (const ImDrawCmd& cmd : cmds->CmdBuffer) {
      // Callback commands carry no triangles, and fewer than three indices make none.
      if (cmd.UserCallback || cmd.ElemCount < 3) continue;
      DrawClip clip;
      clip.enabled = true;
      // Rounds outwards to keep partly covered pixels: 10.4 to 20.2 gives x 10 and width 21 - 10 =
      // 11.
      clip.x = static_cast<int32_t>(std::floor(cmd.ClipRect.x - origin.x));
      clip.y = static_cast<int32_t>(std::floor(cmd.ClipRect.y - origin.y));
      clip.width = static_cast<int32_t>(std::ceil(cmd.ClipRect.z - origin.x)) - clip.x;
      clip.height = static_cast<int32_t>(std::ceil(cmd.ClipRect.w - origin.y)) - clip.y;
      if (clip.width <= 0 || clip.height <= 0) continue;
      s.scratch.clear();
      for (unsigned int i = 0; i < cmd.ElemCount; ++i) {
        // Unrolls the indices, which count from VtxOffset: a quad of four vertices and six indices
        // becomes six entries, three per triangle.
        const ImDrawVert& v = cmds->VtxBuffer[static_cast<int>(cmd.VtxOffset + cmds->IdxBuffer[cmd.IdxOffset + i])];
        // ImGui packs red in the lowest byte by default: 0xFF0000FF is opaque red.
        const ImU32 c = v.col;
        s.scratch.push_back(DrawVertex{Vector2(v.pos.x - origin.x, v.pos.y - origin.y), Vector2(v.uv.x, v.uv.y),
                                       Color32(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, (c >> 24) & 0xFF)});
      }
      std::shared_ptr<const Texture> texture;
      // Only the font atlas is known here; a command with another texture id goes on with a null
      // texture.
      if (cmd.TextureId == static_cast<ImTextureID>(s.font.get())) texture = s.font;
      list.AppendTriangles(std::move(texture), clip, s.scratch.data(), s.scratch.size());
    }
  }
}

}  // namespace engine
