// The current drawing device: one at a time, installed and removed by its back end.
#include "engine/backends/RenderDevice.h"

namespace engine {

namespace {
RenderDevice* current = nullptr;
}

RenderDevice* RenderDevice::Current() { return current; }

void RenderDevice::Install(RenderDevice* device) { current = device; }

void RenderDevice::Remove(RenderDevice* device) {
  if (current == device) current = nullptr;
}

}  // namespace engine
