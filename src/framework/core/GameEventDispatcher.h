// A keyed dispatcher: callbacks of zero to four arguments registered under a text key, called in
// registration order when the key is dispatched with the same argument list.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/core/Manager.h"

class GameEventDispatcher : public Framework::Manager<GameEventDispatcher> {
 public:
  using ListenerId = uint64_t;
  struct Method {
    ListenerId id = 0;
    std::type_index signature = typeid(void);
    std::shared_ptr<void> callback;  // a std::function of that signature
  };

  // Registers under the key; 0 when the key's callbacks take another argument list (refused with one line).
  template <typename... A>
  ListenerId AddListener(const std::string& eventKey, std::type_identity_t<std::function<void(A...)>> callback) {
    if (!callback) return 0;
    return Add(eventKey, typeid(void(A...)), std::make_shared<std::function<void(A...)>>(std::move(callback)));
  }
  // Removes that registration; an absent key or id is ignored. The key goes when nothing is left under it.
  void RemoveListener(const std::string& eventKey, ListenerId id);

  // Calls each callback of the key with these arguments; a callback that throws, or takes another argument
  // list, is logged as an error and the next one is called.
  template <typename... A>
  void Dispatch(const std::string& eventKey, std::type_identity_t<A>... args) {
    for (const auto& method : GetMethods(eventKey)) {
      try {
        if (method.signature != typeid(void(A...))) {
          LogError("GameEventDispatcher: " + eventKey + " has a callback of another argument list");
          continue;
        }
        (*static_cast<std::function<void(A...)>*>(method.callback.get()))(args...);
      } catch (const std::exception& e) {
        LogError(e.what());
      }
    }
  }
  // The key's callbacks in registration order; empty when the key is absent.
  std::vector<Method> GetMethods(const std::string& eventKey) const;

 private:
  ListenerId Add(const std::string& key, std::type_index signature, std::shared_ptr<void> callback);
  static void LogError(const std::string& text);

  std::unordered_map<std::string, std::vector<Method>> ListenersMap;
  ListenerId nextId_ = 1;
};

struct GameEventConst {
  static inline const std::string C_ProvideFood = "ProvideFood";
  static inline const std::string C_Combo = "Combo";
  static inline const std::string C_GameStart = "GameStart";
  static inline const std::string C_GameEnd = "GameEnd";
  static inline const std::string C_GamePause = "GamePause";
  static inline const std::string C_GameResume = "GameResume";
  static inline const std::string C_OrderFinish = "OrderFinish";
  static inline const std::string C_UseBoost = "UseBoost";
  static inline const std::string C_UseVideoBoost = "UseVideoBoost";
  static inline const std::string C_OrderHalfDone = "OrderHalfDone";
  static inline const std::string C_GameReset = "GameReset";
  static inline const std::string C_AutomaticGetSmallFoodSwitch = "C_AutomaticGetSmallFoodSwitch";
};

struct RobotEventConst {
  static inline const std::string C_GameStart = "Robot_GameStart";
  static inline const std::string C_GameEnd = "Robot_GameEnd";
  static inline const std::string C_ProvideFood = "Robot_ProvideFood";
  static inline const std::string C_CustomerOrder = "Robot_CustomerOrder";
  static inline const std::string C_CustomerLeave = "Robot_CustomerLeave";
  static inline const std::string C_TarvPhaseUpdate = "Robot_TarvPhaseUpdate";
};

struct GameCommonConst {
  static constexpr int32_t C_SeatCount = 4;
  static constexpr int32_t C_EntranceCount = 2;
  static constexpr int32_t C_MaxCustomerCount = 4;
  static constexpr int32_t C_MaxUpgradeLevel = 2;
  static constexpr float C_TipRatio = 0.2f;
  static constexpr int32_t C_AddCustomerCountOnce = 3;
  static constexpr float C_ClickDeltaTimeDuration = 0.4f;
  static inline const std::string C_DoScaleTag = "DoScale";
  static inline const std::string C_ResetAnimTag = "ResetAnim";
  static constexpr int32_t C_MaxPhase = 2;
  static constexpr int32_t C_MaxSecondChanceBoostTime = 99;
  static constexpr int32_t C_GameWinParticalSystemCount = 4;
  static constexpr int32_t C_UseSecondChanceVideoLimit = 2;
  static constexpr float C_CustomerHappyDuration = 2.0f;
  static constexpr int32_t C_ShowCloseTime = 3;
  static constexpr int32_t C_ShowCloseCustomerCount = 1;
};

struct TimeoutConst {
  static constexpr int32_t C_GiveFoodTime = 200;
  static constexpr int32_t C_GatherTime = 200;
  static constexpr int32_t C_FoodFlyTime = 500;
};
