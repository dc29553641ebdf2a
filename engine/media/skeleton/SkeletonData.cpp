// Skeleton data read from JSON (".skeleton.json" assets).
//
// Skeleton file, "<resource path>.skeleton.json":
//   { "skins": ["default"],                                       optional
//     "events": { "hit": { "int": 1, "float": 0, "string": "" } },  optional default values per event
//     "animations": {
//       "idle": { "duration": 1.0,
//                 "events": [ { "time": 0.5, "name": "hit", "int": 2, "float": 0.5, "string": "x" } ] } } }
// Without "duration", an animation lasts until the latest "time" found anywhere inside it
// (the key frames of an exported skeleton), so exported files read as they are.
#include "engine/assets/JsonText.h"
#include "engine/media/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"

namespace engine::skeleton {

namespace {
// Walks objects and arrays recursively and keeps the largest numeric "time". Scalars contribute 0,
// and the search starts at 0, so negative times never win. For {"bones": [{"time": 0.5}, {"time":
// 1.25}]} the result is 1.25.
float LatestTime(const nlohmann::json& node) {
  float latest = 0.0f;
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it.key() == "time" && it.value().is_number()) latest = std::max(latest, it.value().get<float>());
      else latest = std::max(latest, LatestTime(it.value()));
    }
  } else if (node.is_array()) {
    for (const auto& item : node) latest = std::max(latest, LatestTime(item));
  }
  return latest;
}

// A file that yields no text gives null, whereas a malformed skeleton throws from FromJson, so
// callers meet two kinds of failure.
std::shared_ptr<Asset> LoadSkeletonFile(const std::string& file, const std::string& resourcePath) {
  auto text = Resources::ReadFile(file);
  if (!text) return nullptr;
  nlohmann::json json = ParseJsonText(*text);
  // The last path segment becomes the asset's name: "ui/hero" gives "hero", and a path without a
  // slash is used whole.
  size_t slash = resourcePath.rfind('/');
  return SkeletonData::FromJson(json, slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1));
}

// The initialiser runs during static initialisation, which registers the loader without an
// explicit call; the bool exists only to have something to initialise.
const bool registered = [] {
  Resources::RegisterLoader<SkeletonData>({".skeleton.json"}, LoadSkeletonFile);
  return true;
}();
}  // namespace

// A linear scan by exact name. The returned pointer shares ownership with the skeleton, so the
// animation outlives it if still held.
std::shared_ptr<Animation> SkeletonData::FindAnimation(const std::string& animationName) const {
  for (const auto& a : animations)
    if (a->name == animationName) return a;
  return nullptr;
}

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const nlohmann::json& json, const std::string& fallbackName) {
  auto data = std::make_shared<SkeletonData>();
  data->name = fallbackName;
  // Everything that reads the JSON's contents sits inside this try, so each fault is rethrown with
  // the skeleton's name in front.
  try {
    if (!json.is_object()) throw std::runtime_error("a skeleton must be a JSON object");
    for (const auto& s : json.value("skins", nlohmann::json::array())) {
      // Exported files list skins as objects with a name.
      data->skins.push_back(s.is_string() ? s.get<std::string>() : s.value("name", std::string()));
    }
    nlohmann::json defaults = json.value("events", nlohmann::json::object());
    const nlohmann::json animations = json.value("animations", nlohmann::json::object());
    if (!animations.is_object()) throw std::runtime_error("\"animations\" must be an object");
    for (const auto& [animName, body] : animations.items()) {
      auto anim = std::make_shared<Animation>();
      anim->name = animName;
      // An explicit duration wins even when events lie later. Otherwise the whole body is
      // searched, so the event times count as well as the key frames.
      anim->duration = body.contains("duration") ? body["duration"].get<float>() : LatestTime(body);
      // The negated comparison also rejects NaN, which a plain "< 0" would let through.
      if (!(anim->duration >= 0.0f) || !std::isfinite(anim->duration))
        throw std::runtime_error("animation \"" + animName + "\" has a negative duration");
      for (const auto& e : body.value("events", nlohmann::json::array())) {
        Event ev;
        ev.name = e.at("name").get<std::string>();
        const nlohmann::json base = defaults.value(ev.name, nlohmann::json::object());
        ev.time = e.value("time", 0.0f);
        // The entry's own value comes first, then the event's default, then zero. With a default
        // int of 1, an entry with "int": 2 gives 2 and one without gives 1.
        ev.intValue = e.value("int", base.value("int", 0));
        ev.floatValue = e.value("float", base.value("float", 0.0f));
        ev.stringValue = e.value("string", base.value("string", std::string()));
        anim->events.push_back(std::move(ev));
      }
      // The file may list events in any order; the stable sort keeps events sharing a time in
      // their file order.
      std::stable_sort(anim->events.begin(), anim->events.end(),
                       [](const Event& a, const Event& b) { return a.time < b.time; });
      data->animations.push_back(std::move(anim));
    }
  } catch (const nlohmann::json::exception& e) {
    // The library's exceptions derive from std::exception, not std::runtime_error, so they need
    // their own handler to reach callers as the promised type.
    throw std::runtime_error("skeleton \"" + data->name + "\": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("skeleton \"" + data->name + "\": " + e.what());
  }
  return data;
}

}  // namespace engine::skeleton
