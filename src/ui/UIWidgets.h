// Per-frame callbacks held by a window element, and the element lists its asset fills.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

class UIWidgets : public engine::Behaviour {
 public:
  // A callback has the identity of its handle, so it can be unregistered again.
  using UpdateCall = std::shared_ptr<std::function<void()>>;
  void RegisterUpdate(UpdateCall call) { _onUpdateCalls.push_back(std::move(call)); }
  void UnregisterUpdate(const UpdateCall& call);
  void UnregisterAllUpdate() { _onUpdateCalls.clear(); }

 protected:
  void Update() override;

 private:
  std::vector<UpdateCall> _onUpdateCalls;
};
