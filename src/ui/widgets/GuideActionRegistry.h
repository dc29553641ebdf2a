// The operations a guide step may run on the real game, by the type and operation names its table uses.
// Guide tables name code; only what is registered here can run.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/core/Component.h"

class GuideActionRegistry {
 public:
  using Action = std::function<void(engine::Component& target, const std::string& argument)>;

  // `typeName` is the registered class name of the component or window ("UIHomeMainController").
  static void Register(const std::string& typeName, const std::string& method, Action action) {
    Actions()[{typeName, method}] = std::move(action);
  }
  static const Action* Find(const std::string& typeName, const std::string& method) {
    auto it = Actions().find({typeName, method});
    return it == Actions().end() ? nullptr : &it->second;
  }
  static void Clear() { Actions().clear(); }

 private:
  static std::map<std::pair<std::string, std::string>, Action>& Actions() {
    static std::map<std::pair<std::string, std::string>, Action> actions;
    return actions;
  }
};
