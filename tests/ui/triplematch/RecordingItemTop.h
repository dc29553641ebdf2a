// A stand-in for the mode's top bar that records each flight it is asked for: the item, the count, where it
// leaves and lands, and what the player owned of it as it left. Flights land at once unless `hold` is set, when
// `Land` lands them in order.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "economy/ItemBarModel.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class RecordingItemTop : public engine::Behaviour, public IItemTop {
 public:
  struct Flight {
    int32_t id, count;
    engine::Transform *from, *to;
    int32_t owned;  // the item's count in the wallet as the flight left
  };
  void RefreshItemBar(const ItemBarModel::ItemBarData&) override {}
  void PlayItemFlyAnimation(int32_t id, int32_t count, engine::Transform* from, engine::Transform* to,
                            std::function<void()>, std::function<void()> onComplete) override {
    flights.push_back({id, count, from, to, ItemModel::Instance()->GetNum(id)});
    if (!hold) {
      if (onComplete) onComplete();
      return;
    }
    pending.push_back(std::move(onComplete));
  }
  void Land() {
    auto landing = std::move(pending);
    pending.clear();
    for (auto& done : landing)
      if (done) done();
  }
  // A recorder on an object of its own, standing in as the fly model's top bar.
  static engine::Ref<RecordingItemTop> OverTheFlyModel() {
    auto top = engine::GameObject::Create("UIItemTop")->AddComponent<RecordingItemTop>();
    ItemFlyModel::Instance()->UIItemTop = top;
    return top;
  }
  std::vector<Flight> flights;
  std::vector<std::function<void()>> pending;
  bool hold = false;
};
