// The serialised fields of the UI components, so window prefabs can set them by name.
#include "engine/assets/Serialization.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {

// A plain public member read and written directly.
#define UI_FIELD(T, member)                                                             \
  Serialization::RegisterProperty<T>(                                                   \
      Serialization::MemberName(#member), [](const T& c) { return c.member; },          \
      [](T& c, const std::remove_cvref_t<decltype(std::declval<T&>().member)>& v) { c.member = v; })

// Fills the property registry that lets prefabs set UI fields by name. The work happens in the
// initializer of a namespace-level constant, so it runs during static initialization without being
// called. Properties with a setter go through it, so whatever the setter does beyond storing also
// happens on loading, while the rest are read and written as plain members.
const bool registered = [] {
  Serialization::RegisterProperty<RectTransform>("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
  Serialization::RegisterProperty<RectTransform>("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
  Serialization::RegisterProperty<RectTransform>("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
  Serialization::RegisterProperty<RectTransform>("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
  Serialization::RegisterProperty<RectTransform>("anchoredPosition", &RectTransform::anchoredPosition,
                                                 &RectTransform::SetAnchoredPosition);

  Serialization::RegisterProperty<Canvas>("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode);
  Serialization::RegisterProperty<Canvas>("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
  Serialization::RegisterProperty<Canvas>("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting);
  Serialization::RegisterProperty<Canvas>("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance);
  // The plain form takes the property's type from the member itself, so changing the member's type
  // needs no edit here.
  UI_FIELD(Canvas, sortingLayerName);

  Serialization::RegisterProperty<CanvasScaler>("uiScaleMode", &CanvasScaler::uiScaleMode, &CanvasScaler::SetUiScaleMode);
  Serialization::RegisterProperty<CanvasScaler>("referenceResolution", &CanvasScaler::referenceResolution,
                                                &CanvasScaler::SetReferenceResolution);
  Serialization::RegisterProperty<CanvasScaler>("screenMatchMode", &CanvasScaler::screenMatchMode,
                                                &CanvasScaler::SetScreenMatchMode);
  Serialization::RegisterProperty<CanvasScaler>("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight,
                                                &CanvasScaler::SetMatchWidthOrHeight);

  // Only the alpha has a setter here; the other group flags are stored directly.
  Serialization::RegisterProperty<CanvasGroup>("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha);
  UI_FIELD(CanvasGroup, interactable);
  UI_FIELD(CanvasGroup, blocksRaycasts);
  UI_FIELD(CanvasGroup, ignoreParentGroups);

  Serialization::RegisterProperty<Graphic>("color", &Graphic::color, &Graphic::SetColor);
  UI_FIELD(Graphic, raycastTarget);
  Serialization::RegisterProperty<Graphic>("material", &Graphic::material, &Graphic::SetMaterial);
  Serialization::RegisterProperty<Image>("sprite", &Image::sprite, &Image::SetSprite);
  // "type" names the component class in documents.
  Serialization::RegisterProperty<Image>(
      "imageType", [](const Image& c) { return c.type; }, [](Image& c, const Image::Type& v) { c.type = v; });
  UI_FIELD(Image, fillMethod);
  Serialization::RegisterProperty<Image>("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  UI_FIELD(Image, fillOrigin);
  UI_FIELD(Image, fillClockwise);
  UI_FIELD(Image, preserveAspect);
  UI_FIELD(RawImage, texture);

  // Loading goes through SetText, so a value with the resolver's prefix is replaced on the way in.
  // Reading the property back gives the resolved string, not the key.
  Serialization::RegisterProperty<Text>("text", &Text::text, &Text::SetText);
  // The setter clamps to 0 to 2048, so a stored 5000 loads as 2048, and it marks the layout dirty.
  Serialization::RegisterProperty<Text>("fontSize", &Text::fontSize, &Text::SetFontSize);
  // The nine names registered for Text match the list in its ENGINE_SERIALIZE declaration, so a
  // field added to one belongs in the other as well. The best-fit settings are in neither. Writing
  // these plain members does not raise the flag behind havePropertiesChanged.
  UI_FIELD(Text, font);
  UI_FIELD(Text, fontStyle);
  UI_FIELD(Text, alignment);
  UI_FIELD(Text, supportRichText);
  UI_FIELD(Text, horizontalOverflow);
  UI_FIELD(Text, verticalOverflow);
  UI_FIELD(Text, lineSpacing);

  Serialization::RegisterProperty<Selectable>("interactable", &Selectable::interactable, &Selectable::SetInteractable);
  UI_FIELD(Toggle, graphic);

  UI_FIELD(ScrollRect, content);
  UI_FIELD(ScrollRect, viewport);
  UI_FIELD(ScrollRect, horizontal);
  UI_FIELD(ScrollRect, vertical);
  UI_FIELD(ScrollRect, movementType);
  UI_FIELD(ScrollRect, inertia);

  UI_FIELD(LayoutGroup, childAlignment);
  UI_FIELD(HorizontalOrVerticalLayoutGroup, spacing);
  UI_FIELD(HorizontalOrVerticalLayoutGroup, childForceExpandWidth);
  UI_FIELD(HorizontalOrVerticalLayoutGroup, childForceExpandHeight);
  UI_FIELD(HorizontalOrVerticalLayoutGroup, childControlWidth);
  UI_FIELD(HorizontalOrVerticalLayoutGroup, childControlHeight);
  UI_FIELD(GridLayoutGroup, cellSize);
  // Registered apart from the spacing of the horizontal and vertical groups: properties are kept
  // per class, so the same name can stand for a member of another type.
  UI_FIELD(GridLayoutGroup, spacing);
  UI_FIELD(GridLayoutGroup, constraint);
  UI_FIELD(GridLayoutGroup, constraintCount);
  // The value carries no result. It only gives the constant something to be initialized with,
  // which is what makes the registrations run.
  return true;
}();

#undef UI_FIELD

}  // namespace

}  // namespace engine
