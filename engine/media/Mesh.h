// Mesh data (vertices and triangle indices) and the components that hold and draw one; data only, nothing is drawn.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Serialization.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/media/Renderer.h"

namespace engine {

class Mesh : public Asset {
 public:
  std::vector<Vector3> vertices;
  std::vector<int32_t> triangles;  // three vertex indices per triangle
  ENGINE_ASSET_CLONE(Mesh)
};

// The mesh of an object, read by its MeshRenderer.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  ENGINE_SERIALIZE(MeshFilter, sharedMesh);
};

class MeshRenderer : public Renderer {};

}  // namespace engine
