// Registration of the mesh holder and mesh renderer components.
#include "engine/media/Mesh.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter);
ENGINE_REGISTER_COMPONENT(MeshRenderer, Renderer);

}  // namespace engine
