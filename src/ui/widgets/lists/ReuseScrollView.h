// A long scrolling list that makes `itemGenerate` objects from one template and moves them along as the list
// scrolls, renaming, placing and reloading each for the item whose place it takes.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

enum class ScrollType : int32_t { Vertical = 0, Horizontal = 1 };
enum class VerticalType : int32_t { TopToBottom = 0, BottomToTop = 1 };
enum class HorizontalType : int32_t { LeftToRight = 0, RigthToLeft = 1 };

class ReuseScrollView;

// The part of an item object that is told its index whenever the object is placed.
class ReuseItemBase : public engine::Behaviour {
 public:
  engine::Ref<ReuseScrollView> scrollview;
  std::string fbId;
  virtual void Reload(ReuseScrollView* sv, int32_t _index);
  virtual void SelfReload() {}
  int32_t Index() const { return index; }
  void SetIndex(int32_t value) { index = value; }
  ReuseScrollView* GetInfinityScrollView() const { return scrollview.get(); }

 protected:
  int32_t index = std::numeric_limits<int32_t>::min();
};

class ReuseScrollView : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> prefab;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> content;
  ScrollType type = ScrollType::Vertical;
  VerticalType verticalType = VerticalType::TopToBottom;
  HorizontalType horizontalType = HorizontalType::LeftToRight;
  float itemSize = 68;
  int32_t itemGenerate = 10;
  int32_t totalNumberItem = 100;
  // "type" names the component class in documents: an asset sets the axis under "scrollType".
  ScrollType scrollType() const { return type; }
  void SetScrollType(ScrollType value) { type = value; }
  ENGINE_SERIALIZE(ReuseScrollView, prefab, content, (scrollType, SetScrollType), verticalType, horizontalType,
                   itemSize, itemGenerate, totalNumberItem);

  std::vector<engine::Ref<engine::GameObject>> loopItemList;
  std::vector<engine::Ref<engine::GameObject>> arrayCurrent;
  int32_t cacheOld = -1;
  bool isInit = false;

  // A negative count counts as 0.
  void Setup(int32_t numberItem, engine::GameObject* templ);
  void Setup();
  virtual void Reload(engine::GameObject* obj, int32_t indexReload);
  int32_t GetCurrentIndex() const;
  engine::Vector3 GetLocationAppear(engine::Vector2 initVec, int32_t location) const;
  void OnScrollChange(engine::Vector2 vec);
  // When the slots after `index` do not hold their objects (a jump of several items), every object is placed anew.
  bool FixFastReload(int32_t index);
  void InternalReload();
  float GetContentSize() const;

 protected:
  void Awake() override;

 private:
  engine::GameObject* MakeItem(int32_t index);
  bool Horizontal() const { return type == ScrollType::Horizontal; }
};
