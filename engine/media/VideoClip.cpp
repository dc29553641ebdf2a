// Video clip descriptions read from JSON (".video.json" assets, or beside a video file named by URL).
//
// "<resource path>.video.json" or "<video file>.video.json":
//   { "length": 12.5, "frameRate": 30, "width": 1080, "height": 1920, "audio": "CG/CGVideoSound" }
//   ("frameCount" may replace "length"; "audio", the resource path of the sound track, is optional)
#include "engine/assets/JsonText.h"
#include "engine/media/VideoClip.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"

namespace engine {

namespace {
// FromFile passes no name on, so the clip is named here after the last path segment: "CG/CGVideo"
// gives "CGVideo".
std::shared_ptr<Asset> LoadVideoFile(const std::string& file, const std::string& resourcePath) {
  auto clip = VideoClip::FromFile(file);
  if (clip) {
    size_t slash = resourcePath.rfind('/');
    clip->name = slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1);
  }
  return clip;
}

// Initialising this constant runs the registration during static initialisation; its value carries
// no information.
const bool registered = [] {
  Resources::RegisterLoader<VideoClip>({".video.json"}, LoadVideoFile);
  return true;
}();
}  // namespace

// JSON type errors are rethrown as std::runtime_error with the clip's name in front; the runtime
// errors thrown inside the try block pass through unchanged.
std::shared_ptr<VideoClip> VideoClip::FromJson(const nlohmann::json& json, const std::string& name) {
  auto clip = std::make_shared<VideoClip>();
  clip->name = name;
  try {
    if (!json.is_object()) throw std::runtime_error("a video description must be a JSON object");
    clip->frameRate = json.value("frameRate", 30.0);
    // The negated comparison also rejects NaN. The check comes first because the rate is a divisor
    // below.
    if (!(clip->frameRate > 0.0) || !std::isfinite(clip->frameRate))
      throw std::runtime_error("frameRate must be above 0");
    // When both are given, both are kept as written and not compared. With only a length, 12.5 s
    // at 30 frames per second gives 375 frames.
    if (json.contains("length")) {
      clip->length = json["length"].get<double>();
      clip->frameCount = json.contains("frameCount") ? json["frameCount"].get<uint64_t>()
                                                     : static_cast<uint64_t>(std::llround(clip->length * clip->frameRate));
    } else if (json.contains("frameCount")) {
      clip->frameCount = json["frameCount"].get<uint64_t>();
      // The reverse derivation: 375 frames at 30 per second last 12.5 s.
      clip->length = static_cast<double>(clip->frameCount) / clip->frameRate;
    } else {
      throw std::runtime_error("a video description needs \"length\" or \"frameCount\"");
    }
    // Checks the given and the derived length alike; zero is accepted.
    if (!(clip->length >= 0.0) || !std::isfinite(clip->length)) throw std::runtime_error("length must not be negative");
    clip->width = json.value("width", 0u);
    clip->height = json.value("height", 0u);
    clip->originalPath = json.value("originalPath", std::string());
    clip->audio = json.value("audio", std::string());
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error("video clip \"" + name + "\": " + e.what());
  }
  return clip;
}

// Only a file that cannot be read gives null; one that opens but holds a bad description throws,
// so callers must handle both.
std::shared_ptr<VideoClip> VideoClip::FromFile(const std::string& file) {
  auto text = Resources::ReadFile(file);
  if (!text) return nullptr;
  return FromJson(ParseJsonText(*text));
}

}  // namespace engine
