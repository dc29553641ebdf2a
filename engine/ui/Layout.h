// Automatic layout: layout elements, horizontal, vertical and grid groups, the content size fitter
// and the rebuilder. Layout runs before any rectangle is read after a change, and every frame.
#pragma once
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Declares the pieces of automatic layout: size overrides for single elements, groups that place
// their children, a fitter, and static helpers that read sizes or force a rebuild. Sizes are asked
// for per axis, 0 for horizontal and 1 for vertical, as a minimum, a preferred and a flexible
// amount. Groups answer through virtual calls and place their children in SetLayout, which runs
// for axis 0 on every group before axis 1, so the vertical pass can rely on widths already set.
class RectTransform;

// Sums of opposite sides give what padding takes from each axis: left 10 and right 20 make
// horizontal() 30.
struct RectOffset {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  int32_t horizontal() const { return left + right; }
  int32_t vertical() const { return top + bottom; }
};

// Overrides the sizes layout reads from an element; negative values mean "not set".
class LayoutElement : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
  bool ignoreLayout = false;
  // The -1 defaults leave every size unset, so a new element overrides nothing. Zero counts as
  // set: minWidth = 0 asks for a minimum of 0 instead of leaving the choice to other sources.
  float minWidth = -1.0f, minHeight = -1.0f;
  float preferredWidth = -1.0f, preferredHeight = -1.0f;
  float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
  // Settles which source wins when several on one element set the same size. A source that leaves
  // that size negative does not compete, however high its priority.
  int32_t layoutPriority = 1;
};

class LayoutGroup : public Behaviour, public ui_detail::Registered<LayoutGroup> {
 public:
  void OnEnable() override;
  void OnDisable() override;

  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  ENGINE_SERIALIZE(LayoutGroup, childAlignment);

  // Sizes this group asks for along an axis (0 horizontal, 1 vertical).
  virtual float minSize(int axis) const = 0;
  virtual float preferredSize(int axis) const = 0;
  virtual float flexibleSize(int axis) const = 0;
  // Places the children along one axis (the engine runs 0 for every group, then 1).
  virtual void SetLayout(int axis) = 0;

  RectTransform* rectTransform() const;
  // Active children that take part in layout, in child order.
  std::vector<RectTransform*> rectChildren() const;

 protected:
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform* child, int axis, float pos);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool reverseArrangement = false;
  ENGINE_SERIALIZE(HorizontalOrVerticalLayoutGroup, spacing, childForceExpandWidth, childForceExpandHeight,
                   childControlWidth, childControlHeight);

  float minSize(int axis) const override;
  float preferredSize(int axis) const override;
  float flexibleSize(int axis) const override;
  void SetLayout(int axis) override;

 protected:
  // vertical_ has no default, so this constructor is what fixes the direction; being protected, it
  // leaves the choice to derived classes.
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  struct Totals {
    float min = 0.0f, preferred = 0.0f, flexible = 0.0f;
  };
  Totals Calc(int axis) const;
  // The control and expand flags come in as arguments because they differ per axis:
  // childControlWidth belongs to axis 0, childControlHeight to axis 1. Results return through the
  // three references.
  void ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min, float& preferred,
                  float& flexible) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  // The values split into two bits: 1 means right and 2 means lower, so LowerRight is 1 + 2 = 3.
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 cellSize = Vector2(100.0f, 100.0f);
  Vector2 spacing = Vector2(0.0f, 0.0f);
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int32_t constraintCount = 2;
  ENGINE_SERIALIZE(GridLayoutGroup, cellSize, spacing, constraint, constraintCount);

  float minSize(int axis) const override;
  float preferredSize(int axis) const override;
  // Negative is the "not set" value, so on both axes a grid makes no claim to spare space.
  float flexibleSize(int) const override { return -1.0f; }
  void SetLayout(int axis) override;

 private:
  int32_t Count(int axis, bool preferred) const;
};

class ContentSizeFitter : public Behaviour, public ui_detail::Registered<ContentSizeFitter> {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  void OnEnable() override;
  void OnDisable() override;
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  // Not an override: the fitter does not derive from LayoutGroup, so code that runs groups through
  // that base class does not reach it.
  void SetLayout(int axis);
  ENGINE_SERIALIZE(ContentSizeFitter, horizontalFit, verticalFit);
};

class LayoutUtility {
 public:
  // What layout reads from an element: the highest-priority source that sets the value wins.
  static float GetMinSize(const RectTransform* rect, int axis);
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  static float GetMinWidth(const RectTransform* rect) { return GetMinSize(rect, 0); }
  static float GetMinHeight(const RectTransform* rect) { return GetMinSize(rect, 1); }
  static float GetPreferredWidth(const RectTransform* rect) { return GetPreferredSize(rect, 0); }
  static float GetPreferredHeight(const RectTransform* rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleWidth(const RectTransform* rect) { return GetFlexibleSize(rect, 0); }
  static float GetFlexibleHeight(const RectTransform* rect) { return GetFlexibleSize(rect, 1); }
};

class LayoutRebuilder {
 public:
  // Lays out every layout group and fitter now.
  static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
  static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace engine
