// Drawable UI elements: the Graphic base (colour, material, raycast target), Image and RawImage.
#pragma once
#include <memory>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UISystem.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Sprite;
class Texture;

// A component beside a graphic that changes the material the graphic draws with; asked each time that material
// is built.
class IMaterialModifier {
 public:
  virtual ~IMaterialModifier() = default;
  virtual std::shared_ptr<Material> GetModifiedMaterial(std::shared_ptr<Material> baseMaterial) = 0;
};

class Graphic : public Behaviour, public ui_detail::Registered<Graphic> {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool raycastTarget = true;
  // Null means the default UI material.
  std::shared_ptr<Material> material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    materialDirty_ = true;
  }
  ENGINE_SERIALIZE(Graphic, (color, SetColor), raycastTarget, (material, SetMaterial));
  // The material drawn with: the graphic's own passed through the enabled material modifiers of its object,
  // in component order. Built when first drawn and again after the material or a modifier changed.
  const std::shared_ptr<Material>& materialForRendering();
  void SetMaterialDirty() { materialDirty_ = true; }

  RectTransform* rectTransform() const;
  // The nearest enabled canvas at or above this element; null outside a canvas.
  Canvas* canvas() const;
  // Colour alpha times the alpha of the canvas groups above: what would be drawn.
  float inheritedAlpha() const;
  // Whether the screen point is on this element: inside its rectangle, not hidden by a canvas group
  // that stops raycasts, and inside every mask above it.
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  // Sizes the rectangle to the content's own size (no-op for graphics without one).
  virtual void SetNativeSize() {}
  // Preferred size for layout; -1 when the graphic has no opinion.
  virtual float preferredWidth() const { return -1.0f; }
  virtual float preferredHeight() const { return -1.0f; }

 private:
  Color color_ = Color::white();
  std::shared_ptr<Material> material_;
  std::shared_ptr<Material> materialForRendering_;
  bool materialDirty_ = true;
};

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  // Fill origins: horizontal Left/Right, vertical Bottom/Top, radial Bottom/Left/Top/Right (0..3).
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };

  std::shared_ptr<Sprite> sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  std::shared_ptr<Sprite> overrideSprite;
  std::shared_ptr<Sprite> activeSprite() const { return overrideSprite ? overrideSprite : sprite_; }

  Type type = Type::Simple;
  // Documents call it "imageType": "type" names the component class there.
  Type imageType() const { return type; }
  void SetImageType(Type value) { type = value; }
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float value);
  int32_t fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;
  bool preserveAspect = false;
  float alphaHitTestMinimumThreshold = 0.0f;
  // A hole the image is not drawn in, in its rectangle's local units: an ellipse of radii `cutoutExtents` (a
  // circle when they are equal) or a rectangle reaching `cutoutExtents` from `cutoutCenter` each way. Drawing
  // only; hits are unchanged.
  enum class Cutout { None = 0, Circle = 1, Rectangle = 2 };
  // A highlight band whose light is added over the image's picture (within the sprite's shape): across the
  // rectangle at `location` (0 its left edge, 1 its right), `width` wide as a share of the rectangle's width,
  // turned `rotation` degrees; `color` is its light, its alpha the strength. Drawn only while `on`.
  struct Shine {
    bool on = false;
    float location = 0.0f, width = 0.25f, rotation = 0.0f;
    Color color = Color::white();
  };
  Shine shine;
  Cutout cutout = Cutout::None;
  Vector2 cutoutCenter;
  Vector2 cutoutExtents;
  ENGINE_SERIALIZE(Image, (sprite, SetSprite), (imageType, SetImageType), fillMethod, (fillAmount, SetFillAmount),
                   fillOrigin, fillClockwise, preserveAspect);

  // Sprite pixels per canvas unit: the sprite's pixels per unit over the canvas's reference.
  float pixelsPerUnit() const;
  void SetNativeSize() override;
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  std::shared_ptr<Sprite> sprite_;
  float fillAmount_ = 1.0f;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
  ENGINE_SERIALIZE(RawImage, texture);
  void SetNativeSize() override;
  float preferredWidth() const override;
  float preferredHeight() const override;
};

}  // namespace engine
