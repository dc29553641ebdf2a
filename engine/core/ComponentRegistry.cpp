// Component classes by name and execution order per class.
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
struct Registry {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  std::unordered_map<std::type_index, std::string> names;
  std::unordered_map<std::type_index, int> orders;
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

void ComponentRegistry::Register(std::string_view name, std::type_index type, Factory factory) {
  auto& r = registry();
  std::string full(name);
  while (!full.empty() && full.front() == ':') full.erase(0, 1);
  auto pos = full.rfind("::");
  std::string shortName = pos == std::string::npos ? full : full.substr(pos + 2);
  r.factories[full] = factory;
  if (shortName != full && !r.factories.count(shortName)) r.factories[shortName] = factory;
  r.names[type] = shortName;
}

bool ComponentRegistry::Has(std::string_view name) {
  auto& f = registry().factories;
  return f.find(name) != f.end();
}

Component* ComponentRegistry::Create(std::string_view name, GameObject& owner) {
  auto& f = registry().factories;
  auto it = f.find(name);
  return it == f.end() ? nullptr : it->second(owner);
}

const std::string& ComponentRegistry::NameOf(std::type_index type) {
  static const std::string none;
  auto& n = registry().names;
  auto it = n.find(type);
  return it == n.end() ? none : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [name, f] : registry().factories) out.push_back(name);
  return out;
}

void ComponentRegistry::SetExecutionOrder(std::type_index type, int order) { registry().orders[type] = order; }

int ComponentRegistry::ExecutionOrderOf(std::type_index type) {
  auto& o = registry().orders;
  auto it = o.find(type);
  return it == o.end() ? 0 : it->second;
}

}  // namespace engine
