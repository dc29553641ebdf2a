// A placeholder of a hand-built layout that borrows a cell from a shared pool while it lies inside a rectangle.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"

class UIReuseable : public engine::Behaviour {
 public:
  void Init(engine::GameObject* childTemplate, engine::Rect availableRect,
            std::function<void(engine::GameObject*)> initChildCallback);
  // A pooled cell under `parent`, or a new clone of the template; centred and sized to the parent.
  static engine::GameObject* GetReusedCell(engine::GameObject* templateGo, engine::GameObject* parent);
  // Forgets the pooled cells without destroying them (placeholders of another cell kind come next).
  static void ClearPool() { _cellPoolList.clear(); }
  static size_t PoolCount() { return _cellPoolList.size(); }
  engine::GameObject* Child() const { return _childGameObject.get(); }
  bool Using() const { return _using; }

 protected:
  void FixedUpdate() override;

 private:
  // Shared by every placeholder: the pool does not look at the template.
  static inline std::vector<engine::Ref<engine::GameObject>> _cellPoolList;
  engine::Ref<engine::GameObject> _childGameObject;
  engine::Ref<engine::GameObject> _childTemplateGameObject;
  engine::Rect _availableRect;
  bool _using = false;
  std::function<void(engine::GameObject*)> _initChildCallback;
  float _delayCheckDelta = 0.1f;
};
