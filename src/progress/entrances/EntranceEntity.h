// One entrance of the triple-match main screen's columns, as a feature registers it: its type, whether it
// may show now, the factory of its view, and the view once built.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/tables/ControlCenterConfigManager.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

using MainUIEntrance = Quenlow::Config::ControlCenter::MainUIEntrance;

// The entrance columns of the triple-match main screen.
enum class AreaType : int32_t { TMLeft = 0, TMRight = 1 };
const char* AreaTypeName(AreaType area);

using EntranceFuncIsShow = std::function<bool()>;
// Builds the view under the area's content `t`; returns its layout node, or null when none was made.
using EntranceFuncCreate = std::function<engine::Transform*(engine::Transform* t)>;

class EntranceEntity {
 public:
  EntranceEntity() = default;
  explicit EntranceEntity(std::string type) : t(std::move(type)) {}
  virtual ~EntranceEntity() = default;

  int32_t uid = 0;
  std::string t;
  std::shared_ptr<const MainUIEntrance> cfg;
  int32_t internalOrder = 0;
  bool IsRed = false;
  engine::Ref<engine::Transform> trans;
  EntranceFuncIsShow CanCreate;
  EntranceFuncCreate Create;

  // Destroys the view's scene object; the entity has no view afterwards.
  virtual void Hide();
};

// All entities of one entrance type in one area, by uid (so in the order of registration).
class EntranceProxy {
 public:
  explicit EntranceProxy(std::string type) : t(std::move(type)) {}
  virtual ~EntranceProxy() = default;

  std::string t;
  virtual std::map<int32_t, std::weak_ptr<EntranceEntity>>& Entities() { return entities; }
  // The entities of this proxy that show in `areaTag`, building the views not built yet.
  virtual std::vector<std::shared_ptr<EntranceEntity>> GetOrCreate(const std::string& areaTag);

 private:
  std::map<int32_t, std::weak_ptr<EntranceEntity>> entities;
};
