// The mode's cell for one item with a count: its icon, the count (or the duration of a timed item), and
// the tags of timed and unlimited items.
#pragma once
#include "config/tables/GameConfigManager.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "triplematch/level/TMatchItemSystem.h"
#include "ui/UIWindow.h"

struct TMatchItemViewParam : UIWindowData {
  TMatchItemData data;
};

class UITMatchItemView : public engine::Behaviour {
 public:
  void Awake() override { BindParts(); }
  virtual void BindParts();
  virtual void Refresh(const TMatchItemViewParam& param);
  void SetVisible();
  void RefreshData();
  // The economy's reward flight of the shown items from this cell; nothing flies for a count of 0.
  void Fly();

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> infiniteTag;
  engine::Ref<engine::Text> infiniteText;
  engine::Ref<engine::GameObject> tagImage;
  engine::Ref<engine::GameObject> countLess;
  engine::Ref<engine::GameObject> numBg;
  TMatchItemData ItemData;
  Quenlow::Config::Game::ItemConfig ItemCfg;
  bool hasCfg = false;
};
