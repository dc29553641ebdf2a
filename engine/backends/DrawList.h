// The frame as a list of textured, coloured, clipped triangles, built from the scene for every back end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Text.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class ParticleSystem;
class RenderTexture;
class Sprite;
class SpriteRenderer;
class Transform;

// Positions are in pixels of the command's target, (0, 0) at its top-left corner and y growing
// downwards; uv (0, 0) is the top-left of the texture as it is seen.
struct DrawVertex {
  Vector2 position;
  Vector2 uv;
  Color32 color;
};

// A clip rectangle in target pixels (top-left origin); `enabled` false draws unclipped. `cut` adds a hole, a
// rectangle in target pixels inside which nothing is drawn (a hole mask above the element).
struct DrawClip {
  bool enabled = false;
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool cut = false;
  int32_t cutX = 0, cutY = 0, cutWidth = 0, cutHeight = 0;
};

struct DrawCommand {
  enum class Kind { Clear, Triangles };
  // How triangles meet what is drawn beneath: blended by alpha, or their light added to it.
  enum class Blend : uint8_t { Alpha, Additive };
  Kind kind = Kind::Triangles;
  Blend blend = Blend::Alpha;
  // Null: the screen. Commands for one target come together, targets before the screen.
  const RenderTexture* target = nullptr;
  // Clear: the colour the target (inside `clip` when enabled) is filled with.
  Color clearColor;
  // Triangles: null texture draws the vertex colours alone. A RenderTexture here shows what
  // was drawn into it earlier in the list.
  std::shared_ptr<const Texture> texture;
  uint32_t firstVertex = 0;  // three vertices per triangle
  uint32_t vertexCount = 0;
  DrawClip clip;
};

// Glyphs packed on demand into one texture (white, coverage in alpha). When it is full it is
// emptied, the fonts' textureRebuilt event is raised and texts place their glyphs again.
class GlyphAtlas {
 public:
  static constexpr int32_t kSize = 1024;
  struct Entry {
    Rect uv;                    // top-left origin
    int32_t width = 0, height = 0, left = 0, top = 0;
    float advance = 0.0f;
  };
  GlyphAtlas();
  // The glyph, packed on first use; null when the font has none or the atlas is full (see full()).
  const Entry* Find(uint32_t codepoint, int32_t size, int32_t style);
  bool full() const { return full_; }
  // Empties the atlas (after it filled up); the fonts' textureRebuilt event is raised.
  void Rebuild();
  // Uploads what was added since the last call into the texture (one Apply per frame at most).
  void Flush();
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  int32_t rebuildCount() const { return rebuilds_; }

 private:
  std::shared_ptr<Texture2D> texture_;
  std::vector<Color32> pixels_;  // bottom row first, as the texture keeps them
  std::unordered_map<uint64_t, Entry> entries_;
  textmetrics::GlyphBitmap bitmap_;
  int32_t penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool dirty_ = false;
  bool full_ = false;
  int32_t rebuilds_ = 0;
};

class DrawList {
 public:
  // Rebuilds the list from the live cameras, sprite renderers and canvases.
  void Build();
  // Rebuilds it with what one camera sees alone (a render asked for outside the frame's drawing).
  void BuildCamera(const Camera& camera);
  void Clear();

  const std::vector<DrawCommand>& commands() const { return commands_; }
  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  // Render textures drawn into this frame, in the order their commands come.
  const std::vector<std::shared_ptr<const RenderTexture>>& targets() const { return targets_; }
  int32_t screenWidth() const { return screenWidth_; }
  int32_t screenHeight() const { return screenHeight_; }
  GlyphAtlas& glyphs() { return glyphs_; }
  // Appends triangles (three vertices each) of one texture on the screen, after what is already listed.
  void AppendTriangles(std::shared_ptr<const Texture> texture, const DrawClip& clip, const DrawVertex* vertices,
                       size_t count);
  // Drawers of layers over the whole frame (a tool panel): each runs after the scene of every full build.
  static EventToken AddOverlay(std::function<void(DrawList&)> drawer);
  static void RemoveOverlay(EventToken token);

  // Sprites without art carry their name in small text.
  bool showLabels = false;
  // Sorting layers in drawing order; a name not listed draws with "Default".
  std::vector<std::string> sortingLayers{"Default"};

  // The list the render phase builds while a back end wants one (Enable), else nothing is built.
  static DrawList& Main();
  static void Enable(bool enabled);
  static bool enabled();

 private:
  struct Projection {
    const Camera* camera = nullptr;  // null: the overlay, world units are screen pixels
    Matrix4x4 viewProjection;
    Rect pixelRect;
    float targetHeight = 0;
    Vector2 ToPixels(const Matrix4x4& model, Vector3 local) const;
  };
  struct Sorted {
    int32_t layer;
    int32_t order;
    float distance;
    int32_t id;
    const void* item;
    enum class Kind : uint8_t { Sprite, Canvas, Particles } kind;
  };

  static Event<DrawList&>& overlays();
  void Compose(const Camera* only);
  // Every camera, then the overlay canvases.
  void DrawScene();
  void DrawCamera(const Camera& camera);
  void DrawSprite(const SpriteRenderer& renderer, const Projection& p);
  void DrawCanvas(const Canvas& canvas, const Projection& p);
  // The system's particles as quads (sprite art, its placeholder shape, or plain squares).
  void DrawParticles(const ParticleSystem& system, const Projection& p, float alpha, const DrawClip& clip);
  void DrawGraphic(Graphic& graphic, const Projection& p, float alpha, const DrawClip& clip);
  // An image's shine band, added over what it drew.
  void DrawShine(const Image& image, const Projection& p, float alpha, const DrawClip& clip);
  void DrawText(Text& text, const Projection& p, const Matrix4x4& mvp, float alpha, const DrawClip& clip);
  void DrawPlaceholder(const Sprite& sprite, const Projection& p, const Matrix4x4& mvp, Rect local, Color tint,
                       const DrawClip& clip);
  // A sprite's name in small dark text centred on a pixel.
  void DrawLabel(const std::string& label, Vector2 centre, const DrawClip& clip);
  // Triangles of one texture; joins the previous command when texture, target, clip and blend match.
  DrawCommand& Begin(std::shared_ptr<const Texture> texture, const DrawClip& clip,
                     DrawCommand::Blend blend = DrawCommand::Blend::Alpha);
  void Quad(const Projection& p, const Matrix4x4& mvp, Rect local, Rect uv, Color32 color);
  // polygon_ as a fan around its first point, uv mapped linearly from `local` onto `uv`.
  void Fan(const Projection& p, const Matrix4x4& mvp, Rect local, Rect uv, Color32 color);
  // `local` without the image's cutout.
  void WithCutout(const Image& image, const Projection& p, const Matrix4x4& mvp, Rect local, Rect uv, Color32 color);
  // Nine quads; borders (left, bottom, right, top) in local units and in uv.
  void Sliced(const Projection& p, const Matrix4x4& mvp, Rect local, Vector4 border, Rect uv, Vector4 uvBorder,
              Color32 color, bool fillCenter);
  // The nine parts; the inner ones repeat every `tile` local units, or stretch when it is not positive.
  void NineParts(const Projection& p, const Matrix4x4& mvp, Rect local, Vector4 border, Rect uv, Vector4 uvBorder,
                 Color32 color, bool fillCenter, Vector2 tile);
  void Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
  int32_t SortingLayerIndex(const std::string& name) const;
  DrawClip ClipOf(const Transform& t, const Projection& p, const DrawClip& parent) const;
  // The rectangle `r` of a local space (`model` to world) as a pixel clip within `parent`.
  DrawClip ClipOf(const Matrix4x4& model, Rect r, const Projection& p, const DrawClip& parent) const;

  std::vector<DrawCommand> commands_;
  std::vector<DrawVertex> vertices_;
  std::vector<std::shared_ptr<const RenderTexture>> targets_;
  const RenderTexture* target_ = nullptr;
  int32_t screenWidth_ = 0, screenHeight_ = 0;
  GlyphAtlas glyphs_;
  // Reused each frame.
  std::vector<Camera*> cameras_;
  std::vector<Sorted> sorted_;
  std::vector<const Canvas*> overlays_;
  struct Visit {
    const Transform* transform;
    float alpha;
    DrawClip clip;
  };
  std::vector<Visit> stack_;
  std::vector<Vector2> polygon_;
  std::vector<Vector2> clipScratch_;
  // What each text's mesh was built for; rebuilt when that changes.
  struct TextState {
    Rect rect;
    Color builtColor;  // the element's colour when the mesh was laid out
    int32_t alignment = 0;
  };
  std::unordered_map<int32_t, TextState> textStates_;
  int32_t textsDrawn_ = 0;
};

}  // namespace engine
