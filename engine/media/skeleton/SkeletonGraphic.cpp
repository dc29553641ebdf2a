// Registration of the UI skeleton component.
#include "engine/media/skeleton/SkeletonGraphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/media/MediaCommon.h"

namespace engine::skeleton {

ENGINE_REGISTER_COMPONENT(SkeletonGraphic, SkeletonComponent);
ENGINE_EXECUTION_ORDER(SkeletonGraphic, kMediaUpdateOrder);

}  // namespace engine::skeleton
