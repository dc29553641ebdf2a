// Canvases (render mode, sorting, scale), the canvas scaler, and the raycaster marker component.
#pragma once
#include <string>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UISystem.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour, public ui_detail::Registered<Canvas> {
 public:
  void Awake() override;
  void OnEnable() override;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  int32_t sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int32_t order) { sortingOrder_ = order; }
  // A nested canvas draws in its parent's order unless it overrides sorting.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  std::string sortingLayerName = "Default";
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float value);
  // Null acts as the overlay. The camera belongs to its own object; this is a plain view of it.
  const Camera* worldCamera() const { return worldCamera_; }
  void SetWorldCamera(const Camera* camera);
  ENGINE_SERIALIZE(Canvas, (renderMode, SetRenderMode), (sortingOrder, SetSortingOrder),
                   (overrideSorting, SetOverrideSorting), (planeDistance, SetPlaneDistance), sortingLayerName);

  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float value);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float value) { referencePixelsPerUnit_ = value; }

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The canvas whose sorting order this one draws with (itself when root or overriding).
  const Canvas* sortingCanvas() const;
  // The camera the canvas is seen through for screen conversions; null for the overlay.
  const Camera* eventCamera() const;
  RectTransform* rectTransform() const;

  // Sizes a root screen-space canvas to the screen (the engine calls this when anything changes).
  void UpdateRootRect();

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int32_t sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float planeDistance_ = 100.0f;
  const Camera* worldCamera_ = nullptr;
  float scaleFactor_ = 1.0f;
  float referencePixelsPerUnit_ = 100.0f;
};

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
  enum class Unit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

  void OnEnable() override;
  void OnDisable() override;

  ScaleMode uiScaleMode() const { return scaleMode_; }
  void SetUiScaleMode(ScaleMode mode);
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 value);
  ScreenMatchMode screenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode mode);
  // 0 matches the width, 1 the height; between them the scales blend logarithmically.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float value);
  ENGINE_SERIALIZE(CanvasScaler, (uiScaleMode, SetUiScaleMode), (referenceResolution, SetReferenceResolution),
                   (screenMatchMode, SetScreenMatchMode), (matchWidthOrHeight, SetMatchWidthOrHeight));
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float value);
  // The scale of ConstantPixelSize.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float value);
  Unit physicalUnit() const { return physicalUnit_; }
  void SetPhysicalUnit(Unit unit);
  float fallbackScreenDPI = 96.0f;
  float defaultSpriteDPI = 96.0f;
  float dynamicPixelsPerUnit = 1.0f;

  // Recomputes the canvas scale from the screen.
  void Handle();

 private:
  ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution_ = Vector2(800.0f, 600.0f);
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0.0f;
  float referencePixelsPerUnit_ = 100.0f;
  float scaleFactor_ = 1.0f;
  Unit physicalUnit_ = Unit::Points;
};

// Lets pointer events reach a canvas's graphics; a canvas whose raycaster is disabled gets none.
class GraphicRaycaster : public Behaviour {
 public:
  bool ignoreReversedGraphics = true;
};

}  // namespace engine
