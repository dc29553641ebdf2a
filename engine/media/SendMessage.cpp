// The registry of functions reachable by name and delivery of messages to an object's behaviours.
#include "engine/media/SendMessage.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Entry {
  std::type_index type;
  size_t kind;  // index of the parameter type in MessageArg
  MessageReceivers::Caster caster;
  MessageReceivers::Invoker invoker;
};

// Filled by static initialisers only, so it is never reset.
std::unordered_map<std::string, std::vector<Entry>>& registry() {
  static std::unordered_map<std::string, std::vector<Entry>> r;
  return r;
}

const char* KindName(size_t kind) {
  static const char* names[] = {"no parameter", "int", "float", "string", "AnimationEvent"};
  return kind < 5 ? names[kind] : "?";
}

// The argument in the form the function takes; nothing when it does not fit.
std::optional<MessageArg> Adapt(const MessageArg& arg, size_t kind) {
  if (kind == 0 || arg.index() == kind) return arg;
  if (const auto* ev = std::get_if<AnimationEvent>(&arg)) {
    switch (kind) {
      case 1: return MessageArg(ev->intParameter);
      case 2: return MessageArg(ev->floatParameter);
      case 3: return MessageArg(ev->stringParameter);
      default: break;
    }
  }
  return std::nullopt;
}

std::string ClassName(Behaviour& b) {
  const std::string& n = b.GetTypeName();
  return n.empty() ? std::string(typeid(b).name()) : n;
}
}  // namespace

bool MessageReceivers::AddEntry(const std::string& name, std::type_index type, size_t kind, Caster caster,
                                Invoker invoker) {
  auto& list = registry()[name];
  for (auto& e : list) {
    if (e.type == type) {  // registered again: the later registration wins
      e = {type, kind, std::move(caster), std::move(invoker)};
      return true;
    }
  }
  list.push_back({type, kind, std::move(caster), std::move(invoker)});
  return true;
}

bool MessageReceivers::Has(const std::string& name) { return registry().count(name) > 0; }

bool MessageReceivers::Deliver(Behaviour& target, const std::string& name, const MessageArg& arg) {
  auto it = registry().find(name);
  if (it == registry().end()) return false;
  // One call per behaviour: the entry of its own class, else the first base class that
  // registered the name (a virtual function then still reaches the override).
  const Entry* chosen = nullptr;
  for (const auto& e : it->second) {
    if (e.type == std::type_index(typeid(target))) {
      chosen = &e;
      break;
    }
    if (!chosen && e.caster(target)) chosen = &e;
  }
  if (!chosen) return false;
  auto adapted = Adapt(arg, chosen->kind);
  if (!adapted) {
    Debug::LogError("Failed to call function " + name + " of class " + ClassName(target) + ": it takes " +
                    KindName(chosen->kind) + " but was sent " + KindName(arg.index()));
    return false;
  }
  auto invoker = chosen->invoker;  // the call may register more functions
  invoker(target, *adapted);
  return true;
}

bool SendMessage(GameObject* target, const std::string& name, const MessageArg& arg, SendMessageOptions options) {
  if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return false;
  bool received = false;
  // Behaviours added or removed by a receiver do not change this delivery.
  std::vector<Ref<Behaviour>> behaviours = target->GetComponents<Behaviour>();
  for (auto& ref : behaviours) {
    Behaviour* b = ref.get();
    if (!b) continue;
    if (MessageReceivers::Deliver(*b, name, arg)) received = true;
  }
  if (!received && options == SendMessageOptions::RequireReceiver)
    Debug::LogError("SendMessage " + name + " has no receiver!");
  return received;
}

bool SendMessage(GameObject* target, const std::string& name, SendMessageOptions options) {
  return SendMessage(target, name, MessageArg{}, options);
}
bool SendMessage(GameObject* target, const std::string& name, int32_t value, SendMessageOptions options) {
  return SendMessage(target, name, MessageArg(value), options);
}
bool SendMessage(GameObject* target, const std::string& name, float value, SendMessageOptions options) {
  return SendMessage(target, name, MessageArg(value), options);
}
bool SendMessage(GameObject* target, const std::string& name, const std::string& value, SendMessageOptions options) {
  return SendMessage(target, name, MessageArg(value), options);
}
bool SendMessage(GameObject* target, const std::string& name, const char* value, SendMessageOptions options) {
  return SendMessage(target, name, MessageArg(std::string(value ? value : "")), options);
}
bool SendMessage(GameObject* target, const std::string& name, const AnimationEvent& value,
                 SendMessageOptions options) {
  return SendMessage(target, name, MessageArg(value), options);
}

}  // namespace engine
