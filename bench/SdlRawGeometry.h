// The baseline of the drawn-frame benchmarks: SDL drawing a draw list's triangles in one untextured call.
#pragma once
#include <SDL.h>

#include "engine/backends/DrawList.h"

namespace bench {

inline void DrawRawGeometry(SDL_Renderer* renderer, const engine::DrawList& list) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const auto& v = list.vertices();
  if (v.empty()) return;
  constexpr int stride = static_cast<int>(sizeof(engine::DrawVertex));
  SDL_RenderGeometryRaw(renderer, nullptr, &v[0].position.x, stride, reinterpret_cast<const SDL_Color*>(&v[0].color),
                        stride, &v[0].uv.x, stride, static_cast<int>(v.size()), nullptr, 0, 0);
}

}  // namespace bench
