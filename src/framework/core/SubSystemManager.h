// Ordered named groups of sub-systems: set up on add, started forward, released backward.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/core/SubSystem.h"

namespace Framework {

// Creates sub-systems by type and hands each one to a named group, which ChooseGroup resolves from
// the given name. Groups sit behind unique_ptr, so a raw Group pointer, as held by the dictionary
// and the current-group field, stays valid when the vector reallocates; it dangles once that group
// is destroyed. Sub-systems are held by shared_ptr, so one object can be in its group and in the
// update and pause lists at once.
class SubSystemManager : public IUpdatable, public IInitable, public IStart, public IOnApplicationPause {
 public:
  static constexpr int defaultGroupCapacity = 4;

  struct Group {
    std::string name;
    std::vector<std::shared_ptr<SubSystem>> subSystems;
  };

  SubSystemManager();

  bool AddGroup(const std::string& name);

  template <typename T>
  bool AddSubSystem(const std::string& groupName = "") {
    static_assert(std::is_base_of_v<SubSystem, T>, "T must be a sub-system");
    Group* group = ChooseGroup(groupName);
    // Checked before T is built, so a failed call runs no constructor and changes no group.
    if (!group) return false;
    std::shared_ptr<SubSystem> subSystem = std::make_shared<T>();
    Add(*group, subSystem);
    return true;
  }

  void Init() override {}
  void Start() override;
  void Update(float deltaTime) override;
  void OnApplicationPause(bool pauseStatus) override;
  void Release() override;

  const std::vector<std::unique_ptr<Group>>& groups() const { return _groups; }

 private:
  Group* ChooseGroup(const std::string& groupName);
  void Add(Group& group, const std::shared_ptr<SubSystem>& subSystem);

  std::vector<std::unique_ptr<Group>> _groups;
  std::unordered_map<std::string, Group*> _groupDict;
  Group* _currentGroup = nullptr;
  std::vector<std::shared_ptr<SubSystem>> _updateList;
  std::vector<std::shared_ptr<SubSystem>> _appPauseList;
};

}  // namespace Framework
