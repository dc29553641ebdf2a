// A plain holder of a scene object and its transform.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

struct CodeGenView {
  engine::Ref<engine::GameObject> gameObject;
  engine::Ref<engine::Transform> transform;
};
