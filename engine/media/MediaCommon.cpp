// A test reset turns the media request record off again.
#include "engine/media/MediaCommon.h"

#include "engine/core/Application.h"

namespace engine {

namespace {
const bool resetHooked = [] {
  Application::AddResetHook([] { MediaRequestLog::SetRecording(false); });
  return true;
}();
}  // namespace

}  // namespace engine
