// A counter of the triple-match screens: icon, count or remaining infinite time, optional add button.
// It follows its item through the event bus, counts towards a new value over a fixed time and takes
// part in item flights.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "config/tables/GameConfigManager.h"
#include "economy/ItemBarModel.h"

class ItemBar : public engine::Behaviour {
 public:
  static inline const std::string AssetPath = "Prefabs/UI/TMatch/UIItem/ItemBar";
  static constexpr int32_t kLives = 50002;
  static constexpr int32_t kCoins = 50001;
  static constexpr int32_t kInfiniteLives = 50029;
  static constexpr float kBarWidth = 315;

  using Data = ItemBarSlot;

  static ItemBar* LoadItemBar(engine::Transform* parent, std::shared_ptr<Data> record);

  void SetData(std::shared_ptr<Data> record);
  void Refresh();
  void SetNum(int32_t count);
  void SetTNum(int32_t target);
  void SetAddBtnShow(bool show);
  void DeleteDelayNum() {
    if (tDelayAddNum > 0) tDelayAddNum = 0;
  }
  void Clear();
  void OnAddClick();
  void OnItemBeforeFly(int32_t amount);
  void OnItemFly(int32_t delta);
  void OnItemArrive();
  void OnItemUpdate(Framework::BaseEvent& evt);
  void OnItemMaxUpdate(Framework::BaseEvent& evt);

  bool isTMEnergy() const;
  bool isShowMax() const { return isTMEnergy(); }
  bool isShort() const;

  std::shared_ptr<Data> data;
  const Quenlow::Config::Game::ItemConfig* cfg = nullptr;
  engine::Ref<engine::Image> imgIcon;
  engine::Ref<engine::Image> imgInfinity;
  engine::Ref<engine::GameObject> btnAdd;
  engine::Ref<engine::RectTransform> rectBg;
  engine::Ref<engine::Text> txtNum;
  int32_t num = 0;
  int32_t tNum = 0;
  int32_t tNumDelta = 0;
  float tCurNum = 0;
  float tNumTime = 0.5f;
  int32_t tDelayAddNum = 0;
  int32_t tTotalNum = 0;
  float infinityTime = 0;
  bool isInfinity = false;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override { Clear(); }

 private:
  // True when the infinite-lives display took this frame.
  bool UpdateInfinity(float dt);
  void ShowCount(int32_t count);
  void ShowTimeLeft(uint64_t countdown);
  // The unlimited time left as the bar shows it: without what is still on its way.
  uint64_t ShownCountdown();
  void PlaceText(bool timeLeft);
  static constexpr int32_t kMinTextSize = 20;
  static constexpr float kTimeLeftMargin = 12;
  std::pair<engine::Vector2, engine::Vector2> countBox_;  // the count's box as laid out: position, size
  std::vector<int32_t> FlyIds() const;

  bool bound_ = false;          // fly-model and event-bus registrations are held
  std::vector<int32_t> flyIds_;  // the ids registered with the fly model
  bool clickListener_ = false;  // the button's one listener is in place
  Framework::EventListener onUpdate_;
  Framework::EventListener onMaxUpdate_;
};
