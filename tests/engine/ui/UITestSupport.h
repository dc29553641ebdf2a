// Helpers for UI tests: a screen, a scaled overlay canvas, rectangles and an event system.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "support/EngineTest.h"

namespace engine::testing {

class UITest : public EngineTest {
 protected:
  // Screen 1500 x 2668 with a 750 x 1334 reference: every canvas unit is two pixels.
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetResolution(1500, 2668);
    canvasGo = GameObject::Create("Canvas");
    canvas = canvasGo->AddComponent<Canvas>();
    scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(Vector2(750.0f, 1334.0f));
    auto esGo = GameObject::Create("EventSystem");
    events = esGo->AddComponent<EventSystem>();
  }

  static Ref<RectTransform> AddRect(const std::string& name, Transform* parent, Vector2 anchoredPosition,
                                    Vector2 size) {
    auto go = GameObject::Create(name);
    auto rt = go->AddComponent<RectTransform>();
    rt->SetParent(parent, false);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
  }

  // A button with an image, centred at `anchoredPosition` (canvas units) under `parent`.
  Ref<Button> AddButton(const std::string& name, Transform* parent, Vector2 anchoredPosition, Vector2 size,
                        int* clicks) {
    auto rt = AddRect(name, parent, anchoredPosition, size);
    rt->gameObject()->AddComponent<Image>();
    auto button = rt->gameObject()->AddComponent<Button>();
    if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }

  // The screen point of a canvas-space point (the canvas centre is the screen centre).
  static Vector2 ScreenOf(Vector2 canvasPoint) {
    return Vector2(750.0f + canvasPoint.x * 2.0f, 1334.0f + canvasPoint.y * 2.0f);
  }

  Ref<GameObject> canvasGo;
  Ref<Canvas> canvas;
  Ref<CanvasScaler> scaler;
  Ref<EventSystem> events;
};

}  // namespace engine::testing
