// Screen shape tests, notch offsets, canvas conversions, scroll alignment and small scene-object helpers.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace CommonUtils {

// Declares the screen and scene-object helpers and defines the templates that must be visible to
// their callers. ScrollVertically2Cell turns a target's place among the visible cells into a row
// and that row into a content position, which it sets at once or tweens to. The component
// templates look a component up and add it when it is absent. The constant is the width to height
// ratio above which IsPad answers true.
inline constexpr float padRatio = 0.62f;

bool IsWideScreenDevice();
bool IsLE_16_9();
bool IsPad();
bool IsFullScreenIOS();
// Height outside the safe area in reference-canvas units (1920 high).
float NotchSize();
float BottomUpSize();
float Px2Dp(float px);
float Dp2Px(float dp);

void AlignWithNotch(engine::RectTransform* rt);
void AddPos(engine::RectTransform* rt, engine::Vector2 pos);
void SetLeft(engine::RectTransform* rt, float left);
void SetRight(engine::RectTransform* rt, float right);
void SetTop(engine::RectTransform* rt, float top);
void SetBottom(engine::RectTransform* rt, float bottom);
// Through the UI camera; (0, 0) when the point is not on the rectangle's plane.
engine::Vector2 ScreenToCanvasPos(engine::RectTransform* parent, engine::Vector2 screenPos);
engine::Vector2 WorldToCanvasPos(engine::RectTransform* parent, engine::Vector3 world);
float CalculateHorizontalNormalizedPosition(engine::ScrollRect* scrollRect, engine::RectTransform* target,
                                            float alignment);
void HorizontallyAlign(engine::ScrollRect* scrollRect, engine::RectTransform* target, float alignment);

// Scrolls a vertical grid so that the target cell's row comes to the top.
template <typename T, typename Target>
void ScrollVertically2Cell(const std::vector<T>& controllers, const Target& target,
                           const std::function<bool(const T&)>& isCellVisible,
                           const std::function<bool(const T&, const Target&)>& isTargetCell,
                           engine::ScrollRect* scrollRect, engine::RectTransform* content, float viewportHeight,
                           int32_t colsPerRow, int32_t scrollFrames) {
  auto movementType = scrollRect->movementType;
  // Clamped only while the position is worked out and set. The break below still reaches the line
  // that restores the old type, and a tween started here runs on under the restored one.
  scrollRect->movementType = engine::ScrollRect::MovementType::Clamped;
  int32_t visible = 0;
  for (const T& c : controllers)
    if (isCellVisible(c)) ++visible;
  // Rounds up, so 10 visible cells in 3 columns make 4 rows. colsPerRow must be above 0.
  int32_t rows = (visible + colsPerRow - 1) / colsPerRow;
  auto grid = content->gameObject()->GetComponent<engine::GridLayoutGroup>();
  float cellHeight = grid ? grid->cellSize.y : 0.0f;
  float spacing = grid ? grid->spacing.y : 0.0f;
  // Whole rows that fit in the view, spacing left out: 650 / 200 gives 3. Without a grid the cell
  // height is 0 and the content goes to y = 0.
  int32_t viewRows = cellHeight > 0.0f ? static_cast<int32_t>(viewportHeight / cellHeight) : 0;
  int32_t number = 0;
  for (const T& c : controllers) {
    if (!isCellVisible(c)) continue;
    if (isTargetCell(c, target)) {
      int32_t row = number / colsPerRow;
      // A target near the end stops at the last full view: with 10 rows and 3 in view, row 8
      // becomes 7. The max keeps the row at 0 when everything fits.
      if (row >= rows - viewRows) row = std::max(rows - viewRows, 0);
      float height = content->rect().height;
      // A height of 1 or less can't hold the rows, so it is worked out from them, with one spacing
      // per row.
      if (height <= 1.0f) height = cellHeight * rows + spacing * rows;
      int32_t r = std::max(row, 0);
      // For row 7, cells of 200 and spacing 10 this is 1470, but a content height of 2100 and a
      // view of 650 allow at most 1450, so y is 1450.
      float y = std::min(cellHeight * r + spacing * r, std::max(0.0f, height - viewportHeight));
      engine::Vector3 p = content->localPosition();
      // Frames are counted at 60 per second: 30 frames make a tween of half a second, 0 moves at
      // once.
      if (scrollFrames != 0)
        engine::tween::DOLocalMove(content, {p.x, y, p.z}, scrollFrames / 60.0f);
      else
        content->SetLocalPosition({p.x, y, p.z});
      break;
    }
    // Counts visible cells only, so hidden ones take up no place in the grid. It is raised after
    // the test, which makes the target's number zero-based.
    ++number;
  }
  scrollRect->movementType = movementType;
}

// The child under the parent at local zero, no rotation, scale one.
void AddChild(engine::Transform* parent, engine::Transform* child);
void AddChildTo(engine::Transform* parent, engine::Transform* child);
void SetVisible(engine::Transform* node, bool visible);
void SetVisible(engine::GameObject* go, bool visible);
void DestroyAllChildren(engine::Transform* node);
engine::GameObject* Find(engine::GameObject* go, const std::string& path);
void OnlyShowChild(engine::GameObject* go, const std::string& childName);
void ChangeLayer(engine::GameObject* go, int32_t layer);

// Null in gives null out. The result is a plain pointer that keeps nothing alive, so don't hold it
// longer than the object.
template <typename T>
T* GetOrAddComponent(engine::GameObject* go) {
  if (!go) return nullptr;
  if (T* found = go->GetComponent<T>().get()) return found;
  return go->AddComponent<T>().get();
}
template <typename T>
T* GetOrAddComponent(engine::Transform* node) {
  return node ? GetOrAddComponent<T>(node->gameObject()) : nullptr;
}
// Adds the component when it is absent, just as GetOrAddComponent does; it doesn't fail.
template <typename T>
T* MustGetComponent(engine::GameObject* go) {
  return GetOrAddComponent<T>(go);
}

}  // namespace CommonUtils
