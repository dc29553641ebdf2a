// The hierarchical machine's deferred and immediate switches.
#include "framework/core/HierarchicalStateMachine.h"

#include "sdk/util/DebugUtil.h"

using QuenlowSDK::DebugUtil;

// Cuts at the last dot before any template argument list, so dots inside the arguments don't
// count: "A.B<C.D>" gives "B<C.D>". A name without such a dot is returned whole.
std::string ShortClassName(const std::type_info& type) {
  std::string full = Framework::detail::TypeFullName(type);
  size_t lt = full.find('<');
  size_t dot = full.rfind('.', lt == std::string::npos ? std::string::npos : lt);
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::string HierarchicalStateMachine::OwnerText() const { return owner ? owner->name : std::string("null"); }

// Fills the name table, then enters the default state at once through Switch rather than waiting
// for Update. Null entries are skipped.
void HierarchicalStateMachine::Init(const std::vector<std::shared_ptr<ICustomState>>& states,
                                    const std::string& defaultState) {
  nameDictionary.clear();
  for (const auto& state : states) {
    if (!state) continue;
    // emplace leaves an existing entry alone, so the first state registered under a name is kept.
    if (!nameDictionary.emplace(state->Name(), state).second)
      DebugUtil::LogError("{0} Duplicate state name: {1}", OwnerText(), state->Name());
  }
  Switch(defaultState);
}

// Only records the request; Update carries it out. The flag says whether a later request may
// replace this one: after ChangeState("A", false), ChangeState("B", true) is rejected and "A"
// stays pending.
void HierarchicalStateMachine::ChangeState(const std::string& stateName, bool overwriteFlag) {
  if (currentOverwriteFlag) {
    if (!pendingStateChange.empty() && enableDebug)
      DebugUtil::LogWarning("{0} ChangeState will replace state {1} with {2}", OwnerText(), pendingStateChange,
                            stateName);
  } else if (!pendingStateChange.empty()) {
    if (enableDebug)
      DebugUtil::LogWarning("{0} Reject state changing from {1} to {2}", OwnerText(), pendingStateChange, stateName);
    return;
  }
  pendingStateChange = stateName;
  currentOverwriteFlag = overwriteFlag;
}

// Switches inside this call. The cleanup comes second, so it also drops a request made by OnExit
// or OnEnter during the switch.
void HierarchicalStateMachine::ForceChangeState(const std::string& stateName) {
  Switch(stateName);
  CleanPendingState();
}

void HierarchicalStateMachine::CleanPendingState() {
  pendingStateChange.clear();
  currentOverwriteFlag = true;
}

void HierarchicalStateMachine::Update() {
  if (!pendingStateChange.empty()) {
    std::string next = std::move(pendingStateChange);
    // A moved-from string has no guaranteed content, so it is cleared explicitly. This must
    // precede Switch, or a ChangeState called from OnEnter would be lost; as it is, that request
    // waits for the next Update.
    pendingStateChange.clear();
    Switch(next);
  }
  currentOverwriteFlag = true;
  if (currentState) currentState->Update();
}

void HierarchicalStateMachine::FixedUpdate() {
  if (currentState) currentState->FixedUpdate();
}

ICustomState* HierarchicalStateMachine::GetStateByName(const std::string& stateName) const {
  auto it = nameDictionary.find(stateName);
  return it == nameDictionary.end() ? nullptr : it->second.get();
}

// Splits the name at "::" and drops empty pieces. "A" switches the machine to state A; "A::B"
// hands "B" to state A through OnStateChange. No pieces, or three and more, is an error.
void HierarchicalStateMachine::Switch(const std::string& stateName) {
  std::vector<std::string> pieces;
  for (size_t at = 0;;) {
    size_t sep = stateName.find("::", at);
    std::string piece = stateName.substr(at, sep == std::string::npos ? std::string::npos : sep - at);
    if (!piece.empty()) pieces.push_back(std::move(piece));
    if (sep == std::string::npos) break;
    at = sep + 2;
  }
  if (pieces.size() == 1) {
    // An unknown name is refused before anything exits: the machine stays in a state it can run.
    ICustomState* next = GetStateByName(pieces[0]);
    if (!next) {
      DebugUtil::LogError("Invalid state name: {0}", pieces[0]);
      return;
    }
    // Set before OnExit runs, so during that call the current and previous state are the same
    // object.
    previousState = currentState;
    if (currentState) currentState->OnExit();
    if (enableDebug)
      DebugUtil::Log("{0} Change state from {1} to {2}", OwnerText(), previousState ? previousState->Name() : "null",
                     next->Name());
    currentState = next;
    currentState->OnEnter();
  } else if (pieces.size() == 2) {
    ICustomState* outer = GetStateByName(pieces[0]);
    if (!outer) {
      DebugUtil::LogError("Invalid state name: {0}", pieces[0]);
      return;
    }
    previousState = currentState;
    if (outer != currentState && currentState) {
      currentState->OnExit();
      DebugUtil::LogWarning("Transfer to internal state {0}", currentState->Name());
    }
    outer->OnStateChange(pieces[1]);
  } else {
    DebugUtil::LogError("{0} Invalid state name: {1}", OwnerText(), stateName);
    return;
  }
  // Listeners are told after the hooks have run; the refused names above return early and notify
  // nobody.
  if (StateChanged) StateChanged(PreviousStateName(), CurrentStateName());
  if (currentState) DebugUtil::LogWarning("{0}:{1}", currentState->OwnerName(), currentState->Name());
}
