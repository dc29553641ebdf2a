// The keyed dispatcher's registrations.
#include "framework/core/GameEventDispatcher.h"

#include <algorithm>

#include "sdk/util/DebugUtil.h"

// Keeps callbacks under text keys, each key holding one argument list set by its first
// registration. Ids start at 1, so the 0 returned on refusal never matches a registration.
// Dispatching walks the list that GetMethods returns.
GameEventDispatcher::ListenerId GameEventDispatcher::Add(const std::string& key, std::type_index signature,
                                                         std::shared_ptr<void> callback) {
  auto& methods = ListenersMap[key];
  if (!methods.empty() && methods.front().signature != signature) {
    LogError("GameEventDispatcher: " + key + " refuses a callback of another argument list");
    return 0;
  }
  methods.push_back({nextId_, signature, std::move(callback)});
  return nextId_++;
}

void GameEventDispatcher::RemoveListener(const std::string& eventKey, ListenerId id) {
  auto it = ListenersMap.find(eventKey);
  if (it == ListenersMap.end()) return;
  auto& methods = it->second;
  auto found = std::find_if(methods.rbegin(), methods.rend(), [id](const Method& m) { return m.id == id; });
  // A reverse iterator's base is one element further on, hence the step first: for the last
  // element this erases end minus one.
  if (found != methods.rend()) methods.erase(std::next(found).base());
  if (methods.empty()) ListenersMap.erase(it);
}

// Returns a copy, so callbacks may add or remove listeners during a dispatch.
std::vector<GameEventDispatcher::Method> GameEventDispatcher::GetMethods(const std::string& eventKey) const {
  auto it = ListenersMap.find(eventKey);
  return it == ListenersMap.end() ? std::vector<Method>{} : it->second;
}

void GameEventDispatcher::LogError(const std::string& text) { QuenlowSDK::DebugUtil::LogError(text); }
