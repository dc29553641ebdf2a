// The subscriber lists of a sign-in service's answers.
#include "sdk/plugins/UserLoginDispatcher.h"

namespace Pluvex {

UserLoginCallbackList::Token UserLoginCallbackList::Add(UserLoginCallback callback) {
  Token token = next_.fetch_add(1);
  auto current = entries_.load();
  for (;;) {
    auto next = std::make_shared<Entries>(*current);
    next->emplace_back(token, callback);
    if (entries_.compare_exchange_weak(current, std::shared_ptr<const Entries>(std::move(next)))) return token;
  }
}

void UserLoginCallbackList::Remove(Token token) {
  auto current = entries_.load();
  for (;;) {
    auto next = std::make_shared<Entries>();
    for (const auto& e : *current)
      if (e.first != token) next->push_back(e);
    if (next->size() == current->size()) return;
    if (entries_.compare_exchange_weak(current, std::shared_ptr<const Entries>(std::move(next)))) return;
  }
}

void UserLoginCallbackList::Invoke(const std::string& pluginId,
                                   const std::shared_ptr<PluginStructs::UserInfo>& userInfo,
                                   const PluginStructs::SDKError& error) const {
  auto snapshot = entries_.load();
  for (const auto& e : *snapshot)
    if (e.second) e.second(pluginId, userInfo, error);
}

size_t UserLoginCallbackList::Count() const { return entries_.load()->size(); }

UserLoginDispatcher* UserLoginDispatcher::GetInstance() {
  static UserLoginDispatcher s_Instance;
  return &s_Instance;
}

}  // namespace Pluvex
