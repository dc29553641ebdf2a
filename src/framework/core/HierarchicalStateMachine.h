// A small named-state machine with deferred switching, for windows that step through their own animations.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/core/Manager.h"

// The class name without its namespaces.
std::string ShortClassName(const std::type_info& type);

// What the machine calls on a state. It finds states by Name but reports changes with
// HierachicalName, so a state with inner states can report more than its lookup key.
class ICustomState {
 public:
  virtual ~ICustomState() = default;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
  // Receives the part after "::" of a two-part state name.
  virtual void OnStateChange(const std::string& newState) = 0;
  virtual void Update() = 0;
  virtual void FixedUpdate() = 0;
  virtual std::string Name() const = 0;
  virtual std::string HierachicalName() const = 0;
  virtual std::string OwnerName() const = 0;
};

class HierarchicalStateMachine;

// Base with empty hooks, so a concrete state overrides just the ones it needs. T may be a pointer
// or a value; OwnerName handles both.
template <typename T>
class CustomFSMState : public ICustomState {
 public:
  // Without a name the state goes by its own class name.
  CustomFSMState(T owner, HierarchicalStateMachine* hsm) : owner(std::move(owner)), hsm(hsm) {}
  CustomFSMState(T owner, HierarchicalStateMachine* hsm, std::string name)
      : name(std::move(name)), owner(std::move(owner)), hsm(hsm) {}
  void OnEnter() override {}
  void OnExit() override {}
  void OnStateChange(const std::string&) override {}
  void Update() override {}
  void FixedUpdate() override {}
  // The class name is looked up on the first call and cached. Calling this from a base constructor
  // would cache the base's name, since typeid sees only the part built so far.
  std::string Name() const override {
    if (name.empty()) name = ShortClassName(typeid(*this));
    return name;
  }
  std::string HierachicalName() const override { return Name(); }
  std::string OwnerName() const override {
    // Dereferencing gives the dynamic type when the class is polymorphic; a null pointer yields an
    // empty name.
    if constexpr (std::is_pointer_v<T>)
      return owner ? ShortClassName(typeid(*owner)) : std::string();
    else
      return ShortClassName(typeid(owner));
  }
  std::string ToString() const { return Name(); }

 protected:
  mutable std::string name;
  T owner;
  HierarchicalStateMachine* hsm = nullptr;
};

// Owns named states and runs one at a time. ChangeState queues a single request that the next
// Update performs before updating the current state; ForceChangeState and Init switch immediately.
// FixedUpdate never performs a switch.
class HierarchicalStateMachine {
 public:
  HierarchicalStateMachine(bool enableDebug, engine::Ref<engine::GameObject> owner)
      : enableDebug(enableDebug), owner(std::move(owner)) {}

  void Init(const std::vector<std::shared_ptr<ICustomState>>& states, const std::string& defaultState);
  void ChangeState(const std::string& stateName, bool overwriteFlag);
  void ForceChangeState(const std::string& stateName);
  void CleanPendingState();
  void Update();
  void FixedUpdate();
  ICustomState* GetStateByName(const std::string& stateName) const;

  ICustomState* CurrentState() const { return currentState; }
  ICustomState* PreviousState() const { return previousState; }
  std::string CurrentStateName() const { return currentState ? currentState->HierachicalName() : std::string(); }
  std::string PreviousStateName() const { return previousState ? previousState->HierachicalName() : std::string(); }

  // Called with the previous and then the current hierarchical name; may be left unset.
  std::function<void(const std::string&, const std::string&)> StateChanged;

 private:
  void Switch(const std::string& stateName);
  std::string OwnerText() const;

  bool enableDebug = false;
  engine::Ref<engine::GameObject> owner;
  // Both state pointers are non-owning; the objects live through the shared pointers in
  // nameDictionary.
  ICustomState* currentState = nullptr;
  ICustomState* previousState = nullptr;
  std::unordered_map<std::string, std::shared_ptr<ICustomState>> nameDictionary;
  // Empty means nothing is waiting.
  std::string pendingStateChange;
  // True while a waiting request may be replaced; Update and CleanPendingState set it back to
  // true.
  bool currentOverwriteFlag = true;
};
