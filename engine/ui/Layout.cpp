// Layout sizes of elements and the placement of children by horizontal, vertical and grid groups.
#include "engine/ui/Layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Works out how much room elements ask for and places the children of groups accordingly. Sizes
// are gathered from the bottom up: a group asks LayoutUtility about its children, which in turn
// asks the groups on those children. Placement goes the other way, since SetLayout reads the
// group's own rectangle, so a nested group needs its parent placed first. Axis 0 is horizontal and
// axis 1 vertical, and the horizontal pass has to come first because a grid's row count depends on
// its final width. Enabled groups and fitters are counted as controllers, and changes mark the
// layout dirty.
ENGINE_REGISTER_COMPONENT(LayoutElement);
ENGINE_REGISTER_COMPONENT_BASE(LayoutGroup);
ENGINE_REGISTER_COMPONENT_BASE(HorizontalOrVerticalLayoutGroup, LayoutGroup);
ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup);
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup);
ENGINE_REGISTER_COMPONENT(GridLayoutGroup, LayoutGroup);
ENGINE_REGISTER_COMPONENT(ContentSizeFitter);

// ---- Sizes of elements

namespace {
enum class Property { Min, Preferred, Flexible };

// Picks one value among all the components of the object that offer one. The highest priority
// wins, and between equal priorities the larger value does. Groups, texts and images count as
// priority 0, so a LayoutElement at priority 1 asking for 50 beats a group asking for 80, while at
// priority 0 the result is 80.
float GetProperty(const RectTransform* rect, int axis, Property property, float fallback) {
  if (!rect) return fallback;
  float value = fallback;
  int best = INT_MIN;
  auto consider = [&](int priority, float v) {
    // A negative value means no opinion, so it must not raise the priority either: a LayoutElement
    // that leaves a size negative still lets lower priorities supply it.
    if (priority < best || v < 0.0f) return;
    if (priority > best) {
      value = v;
      best = priority;
    } else if (v > value) {
      value = v;
    }
  };
  for (auto& c : rect->gameObject()->components()) {
    Component* comp = c.get();
    if (comp->IsDestroyed()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(comp); b && !b->isActiveAndEnabled()) continue;
    if (auto* e = dynamic_cast<LayoutElement*>(comp)) {
      float v = property == Property::Min ? (axis == 0 ? e->minWidth : e->minHeight)
              : property == Property::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                                : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
      consider(e->layoutPriority, v);
    } else if (auto* g = dynamic_cast<LayoutGroup*>(comp)) {
      // This is where nested groups recurse: the group measures its own children, which come back
      // through this function.
      float v = property == Property::Min ? g->minSize(axis)
              : property == Property::Preferred ? g->preferredSize(axis) : g->flexibleSize(axis);
      consider(0, v);
    } else if (dynamic_cast<Text*>(comp) || dynamic_cast<Image*>(comp)) {
      auto* gr = static_cast<Graphic*>(dynamic_cast<Graphic*>(comp));
      float v = property == Property::Min ? 0.0f
              : property == Property::Preferred ? (axis == 0 ? gr->preferredWidth() : gr->preferredHeight())
                                                : -1.0f;
      consider(0, v);
    }
  }
  return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
  return GetProperty(rect, axis, Property::Min, 0.0f);
}
float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
  // Preferred is never below minimum, even when the two come from different components.
  // HorizontalOrVerticalLayoutGroup::SetLayout blends from one to the other and relies on that
  // order.
  return Mathf::Max(GetMinSize(rect, axis), GetProperty(rect, axis, Property::Preferred, 0.0f));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
  return GetProperty(rect, axis, Property::Flexible, 0.0f);
}

// The rectangle does not narrow the work. Marking first makes sure the flush finds something to do
// even if nothing had changed.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform*) {
  ui_detail::MarkLayoutDirty();
  ui_detail::FlushLayout();
}
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) { ui_detail::MarkLayoutDirty(); }

// ---- Controllers register so that layout runs only when there is some

void LayoutElement::OnEnable() { ui_detail::MarkLayoutDirty(); }
// Elements only supply sizes and place nothing, so they mark the layout dirty without counting as
// a controller.
void LayoutElement::OnDisable() { ui_detail::MarkLayoutDirty(); }

void LayoutGroup::OnEnable() {
  ui_detail::Install();
  ui_detail::AddLayoutController(1);
  ui_detail::MarkLayoutDirty();
}
void LayoutGroup::OnDisable() {
  // Has to balance the +1 of OnEnable(); a subclass that overrides one of the two must still call
  // the base, or the count drifts.
  ui_detail::AddLayoutController(-1);
  ui_detail::MarkLayoutDirty();
}
void ContentSizeFitter::OnEnable() {
  ui_detail::Install();
  ui_detail::AddLayoutController(1);
  ui_detail::MarkLayoutDirty();
}
void ContentSizeFitter::OnDisable() {
  ui_detail::AddLayoutController(-1);
  ui_detail::MarkLayoutDirty();
}

// ---- LayoutGroup

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

namespace {

void FillRectChildren(const Transform* parent, std::vector<RectTransform*>& out) {
  out.clear();
  for (Transform* child : parent->children()) {
    auto* rt = dynamic_cast<RectTransform*>(child);
    if (!rt || !rt->gameObject()->activeInHierarchy()) continue;
    bool ignored = false;
    // Any one enabled LayoutElement with ignoreLayout takes the child out, whatever other elements
    // on it say. Such a child is neither measured nor moved.
    for (const auto& c : rt->gameObject()->components())
      if (auto* e = dynamic_cast<LayoutElement*>(c.get()); e && !c->IsDestroyed() && e->enabled() && e->ignoreLayout)
        ignored = true;
    if (!ignored) out.push_back(rt);
  }
}

// A layout pass's list of children, lent from lists kept at their size, so a settled UI lays out without
// allocating; one list per nested use (a group asks its children's sizes while it places them).
class ChildList {
 public:
  explicit ChildList(const Transform* parent) {
    auto& kept = Kept();
    if (!kept.empty()) {
      // Moving the list out keeps its capacity, and popping the emptied slot means a nested
      // ChildList gets a different list. SetLayout relies on this when it calls Calc() while its
      // own list is still lent.
      list_ = std::move(kept.back());
      kept.pop_back();
    }
    FillRectChildren(parent, list_);
  }
  ~ChildList() {
    // Drops the child pointers but not the storage, so no pointer to a child outlives the pass.
    list_.clear();
    Kept().push_back(std::move(list_));
  }
  // A copy would hand back a second list on destruction and make the kept set grow.
  ChildList(const ChildList&) = delete;
  ChildList& operator=(const ChildList&) = delete;
  // The reference is good only while this ChildList lives; afterwards the storage is lent to the
  // next pass.
  std::vector<RectTransform*>& operator*() { return list_; }

 private:
  static std::vector<std::vector<RectTransform*>>& Kept() {
    thread_local std::vector<std::vector<RectTransform*>> kept;
    return kept;
  }
  std::vector<RectTransform*> list_;
};

}  // namespace

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
  std::vector<RectTransform*> out;
  FillRectChildren(transform(), out);
  return out;
}

// The alignment value counts through a 3 by 3 table row by row, and the result is 0, 0.5 or 1.
// Value 5 gives 5 % 3 = 2, so 1.0 across (right), and 5 / 3 = 1, so 0.5 down (middle). The integer
// division is intended.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Takes the content size without padding and adds the padding itself. In a width of 200 with
// padding 10 on each side and content of 100, the surplus is 80, so centred content starts at 10 +
// 40 = 50. Content that is too large gives a negative surplus and spills over according to the
// alignment.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  Rect r = rectTransform()->rect();
  float available = axis == 0 ? r.width : r.height;
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
  child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// For children whose size the group does not control: the present sizeDelta is passed back as the
// size, so only the position is meant to change.
void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

// ---- Horizontal and vertical groups

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand,
                                                 float& min, float& preferred, float& flexible) const {
  if (!control) {
    // An uncontrolled child reports its current size as both minimum and preferred, so it can
    // neither shrink nor grow.
    min = child->sizeDelta()[axis];
    preferred = min;
    flexible = 0.0f;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // Applies to uncontrolled children as well: their cell grows while they keep their size, and
  // SetLayout aligns them inside the cell.
  if (forceExpand) flexible = Mathf::Max(flexible, 1.0f);
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::Calc(int axis) const {
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  Totals t{combinedPadding, combinedPadding, 0.0f};
  // True when the axis runs across the group's direction, such as the width of a vertical group.
  // Children then share the same space, so the largest one counts; along the direction their sizes
  // add up.
  bool alongOther = vertical_ ^ (axis == 1);
  ChildList list(transform());
  auto& children = *list;
  for (RectTransform* child : children) {
    float mn, pref, flex;
    ChildSizes(child, axis, control, expand, mn, pref, flex);
    if (alongOther) {
      t.min = Mathf::Max(mn + combinedPadding, t.min);
      t.preferred = Mathf::Max(pref + combinedPadding, t.preferred);
      t.flexible = Mathf::Max(flex, t.flexible);
    } else {
      t.min += mn + spacing;
      t.preferred += pref + spacing;
      t.flexible += flex;
    }
  }
  // The loop added a gap after each child, one too many. Three children of 50 with spacing 10 and
  // padding 20 come to 20 + 180 - 10 = 190.
  if (!alongOther && !children.empty()) {
    t.min -= spacing;
    t.preferred -= spacing;
  }
  t.preferred = Mathf::Max(t.min, t.preferred);
  return t;
}

float HorizontalOrVerticalLayoutGroup::minSize(int axis) const { return Calc(axis).min; }
float HorizontalOrVerticalLayoutGroup::preferredSize(int axis) const { return Calc(axis).preferred; }
float HorizontalOrVerticalLayoutGroup::flexibleSize(int axis) const { return Calc(axis).flexible; }

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  RectTransform* self = rectTransform();
  if (!self) return;
  Rect r = self->rect();
  float size = axis == 0 ? r.width : r.height;
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignment = GetAlignmentOnAxis(axis);
  bool alongOther = vertical_ ^ (axis == 1);
  ChildList list(transform());
  auto& children = *list;
  // Turns round only this pass's list; the order of the children in the hierarchy stays as it is.
  if (reverseArrangement) std::reverse(children.begin(), children.end());
  float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());

  if (alongOther) {
    float inner = size - combinedPadding;
    for (RectTransform* child : children) {
      float mn, pref, flex;
      ChildSizes(child, axis, control, expand, mn, pref, flex);
      // A child with any flexibility fills the inner space, another stops at its preferred size.
      // With size 200 and padding 20 the inner space is 180: a child preferring 50 gets 50, or 180
      // once it is flexible.
      float required = Mathf::Clamp(inner, mn, flex > 0.0f ? size : pref);
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(child, axis, start, required);
      } else {
        // Nonzero when the cell is larger than the child: a fixed child of 50, centred in a forced
        // cell of 180, moves by 65.
        float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
        SetChildAlongAxis(child, axis, start + offsetInCell);
      }
    }
    return;
  }

  Totals totals = Calc(axis);
  float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexMultiplier = 0.0f;
  float surplus = size - totals.preferred;
  // Spare space either grows flexible children or, when there are none, shifts the whole run by
  // the alignment. A surplus of 60 over a total flexibility of 3 gives 20 a share, so a child of
  // weight 2 grows by 40. The padding is taken off for GetStartOffset() because that adds it
  // again.
  if (surplus > 0.0f) {
    if (totals.flexible == 0.0f)
      pos = GetStartOffset(axis, totals.preferred - combinedPadding);
    else if (totals.flexible > 0.0f)
      flexMultiplier = surplus / totals.flexible;
  }
  float minMaxLerp = 0.0f;
  // Shrinks all children by the same fraction when the preferred sizes do not fit: minimum 100,
  // preferred 200 and size 150 give 0.5, halfway for each child. The test for equal totals avoids
  // a division by zero, and the blend then stays at the minimum, which equals the preferred size.
  if (totals.min != totals.preferred) minMaxLerp = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
  for (RectTransform* child : children) {
    float mn, pref, flex;
    ChildSizes(child, axis, control, expand, mn, pref, flex);
    float childSize = Mathf::Lerp(mn, pref, minMaxLerp) + flex * flexMultiplier;
    if (control) {
      SetChildAlongAxis(child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
      SetChildAlongAxis(child, axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child in a larger cell
    // still keeps the next one clear of it.
    pos += childSize + spacing;
  }
}

// ---- Grid

int32_t GridLayoutGroup::Count(int axis, bool preferred) const {
  ChildList list(transform());
  const int32_t n = static_cast<int32_t>((*list).size());
  // A constraint count below 1 is treated as 1, which keeps the divisions below valid.
  int32_t k = std::max<int32_t>(1, constraintCount);
  if (axis == 0) {
    if (constraint == Constraint::FixedColumnCount) return k;
    // Rounds up so that a partly filled column counts: 7 children in 3 rows need (7 + 2) / 3 = 3
    // columns.
    if (constraint == Constraint::FixedRowCount) return (n + k - 1) / k;
    // Without a constraint the preferred shape is nearly square, 3 columns for 7 children, while
    // the minimum is a single column.
    return preferred ? static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(n)))) : 1;
  }
  if (constraint == Constraint::FixedColumnCount) return (n + k - 1) / k;
  if (constraint == Constraint::FixedRowCount) return k;
  // The row count comes from the current width, so it is right only after the horizontal pass has
  // settled that width.
  float width = rectTransform()->rect().width;
  int32_t perRow = std::max(1, static_cast<int32_t>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
  return (n + perRow - 1) / perRow;
}

float GridLayoutGroup::minSize(int axis) const {
  int32_t cells = Count(axis, false);
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // One gap fewer than cells: 3 cells of 100 with spacing 10 and padding 20 give 20 + 330 - 10 =
  // 340.
  return pad + (cellSize[axis] + spacing[axis]) * cells - spacing[axis];
}

float GridLayoutGroup::preferredSize(int axis) const {
  int32_t cells = Count(axis, true);
  float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  return pad + (cellSize[axis] + spacing[axis]) * cells - spacing[axis];
}

void GridLayoutGroup::SetLayout(int axis) {
  ChildList list(transform());
  auto& children = *list;
  if (axis == 0) {
    // Cells are anchored at the top left; positions follow in the vertical pass.
    for (RectTransform* child : children) {
      // Both anchors at one point make sizeDelta the exact cell size.
      child->SetAnchorMin(Vector2(0.0f, 1.0f));
      child->SetAnchorMax(Vector2(0.0f, 1.0f));
      child->SetSizeDelta(cellSize);
    }
    return;
  }
  int32_t count = static_cast<int32_t>(children.size());
  if (count == 0) return;
  Rect r = rectTransform()->rect();
  int32_t cellCountX = 1, cellCountY = 1;
  int32_t k = std::max<int32_t>(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = k;
    if (count > cellCountX) cellCountY = (count + cellCountX - 1) / cellCountX;
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = k;
    if (count > cellCountY) cellCountX = (count + cellCountY - 1) / cellCountY;
  } else {
    // The last column needs no gap after it, so one spacing is added before dividing: width 320,
    // padding 20, cells of 90 and spacing 10 give 310 / 100, so 3 columns. The 0.001 keeps a width
    // that fits exactly from losing a column to rounding.
    cellCountX = cellSize.x + spacing.x <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int32_t>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0.0f
                     ? INT_MAX
                     : std::max(1, static_cast<int32_t>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                                   (cellSize.y + spacing.y))));
  }
  // The corner value holds the right side in its remainder by 2 and the bottom in its quotient: 3
  // gives 1 and 1, the lower right.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int32_t perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = cellCountX;
    // Counts only the cells in use, so that alignment centres what is really there: 5 children
    // with room for 3 columns and 4 rows take 3 by 2.
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, (count + perMain - 1) / perMain);
  } else {
    perMain = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, (count + perMain - 1) / perMain);
  }
  Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
  Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int32_t i = 0; i < count; ++i) {
    int32_t x, y;
    if (startAxis == Axis::Horizontal) {
      x = i % perMain;
      y = i / perMain;
    } else {
      x = i / perMain;
      y = i % perMain;
    }
    // Mirrors the column within the used ones: with 3 in use, the first child goes to column 2 and
    // the run continues leftwards.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

// ---- ContentSizeFitter

void ContentSizeFitter::SetLayout(int axis) {
  // Resizes the object's own rectangle from what its own components ask for, such as a layout
  // group beside the fitter. An unconstrained axis is left untouched.
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  if (mode == FitMode::Unconstrained) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
