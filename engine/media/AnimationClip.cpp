// Animation clips: reading them from JSON (".anim.json" assets) and raising their events.
//
// Clip file, "<resource path>.anim.json":
//   { "name": "open",            optional; defaults to the file name
//     "length": 1.0,             seconds
//     "frameRate": 60,           optional
//     "loop": false,             optional; the clip wraps instead of holding its end
//     "wrapMode": "Once",        optional, legacy animations: Default, Once, Clamp, Loop, PingPong, ClampForever
//     "events": [ { "time": 0.5, "function": "OnAnimationEvent",
//                   "string": "Hit", "int": 0, "float": 0 } ],   parameters optional
//     "tracks": [ { "path": "img",                               optional; the object itself when empty
//                   "sprite": [ { "time": 0, "sprite": "Atlas/name" } ],
//                   "color": [ { "time": 0, "color": "#RRGGBBAA" } ],
//                   "floats": [ { "field": "m_Location", "keys": [ { "time": 0, "value": 0.5 } ] } ] } ] }
#include "engine/media/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/ColorUtility.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// Frame deltas summed in floats land a hair either side of an event time; an event this
// close ahead counts as reached.
constexpr double kEventSlack = 1e-5;
// A very short looping clip under a long frame must not flood the log.
constexpr int kMaxEventsPerUpdate = 1000;

// Accepts either an integer, taken as the enumerator's value, or one of the listed names, matched
// with exact case. Any other type makes get<std::string>() throw, and FromJson adds the clip's
// name to that error.
WrapMode ParseWrapMode(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    auto v = JsonInt32(value);
    if (!v) throw std::runtime_error("wrapMode out of range");
    return static_cast<WrapMode>(*v);
  }
  std::string text = value.get<std::string>();
  if (text == "Default") return WrapMode::Default;
  if (text == "Once" || text == "Clamp") return WrapMode::Once;
  if (text == "Loop") return WrapMode::Loop;
  if (text == "PingPong") return WrapMode::PingPong;
  if (text == "ClampForever") return WrapMode::ClampForever;
  throw std::runtime_error("unknown wrapMode \"" + text + "\"");
}

std::shared_ptr<Asset> LoadClipFile(const std::string& file, const std::string& resourcePath) {
  auto text = Resources::ReadFile(file);
  if (!text) return nullptr;
  nlohmann::json json = ParseJsonText(*text);
  // The fallback name is the part after the last slash: "ui/open" gives "open", and a path without
  // a slash is used whole.
  size_t slash = resourcePath.rfind('/');
  return AnimationClip::FromJson(json, slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1));
}

// The variable exists so that its initializer runs during static initialization and registers the
// loader; nothing reads its value.
const bool registered = [] {
  Resources::RegisterLoader<AnimationClip>({".anim.json"}, LoadClipFile);
  return true;
}();
}  // namespace

void AnimationClip::AddEvent(AnimationEvent ev) {
  // upper_bound finds the first event with a later time, so a new event goes after those with an
  // equal time and keeps insertion order. The list must already be sorted, so add events through
  // here and not by pushing to the vector.
  auto pos = std::upper_bound(events.begin(), events.end(), ev.time,
                              [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(pos, std::move(ev));
}

// Builds a clip in one pass and either returns it complete or throws; a partly read clip is never
// returned. Times are validated as they are read, events and keys end up sorted by time, and
// sprites are resolved here so that playback needs no lookup.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, const std::string& fallbackName) {
  if (!json.is_object()) throw std::runtime_error("an animation clip must be a JSON object");
  auto clip = std::make_shared<AnimationClip>();
  try {
    // Read first so that errors from later fields can name the clip.
    clip->name = json.value("name", fallbackName);
    clip->length = json.value("length", 0.0f);
    clip->frameRate = json.value("frameRate", 60.0f);
    clip->isLooping = json.value("loop", false);
    // An explicit wrapMode wins over "loop"; without one, a looping clip gets Loop and others keep
    // the default.
    if (json.contains("wrapMode")) clip->wrapMode = ParseWrapMode(json["wrapMode"]);
    else if (clip->isLooping) clip->wrapMode = WrapMode::Loop;
    // Written as a negated comparison so that NaN is rejected too; isfinite then catches infinity.
    if (!(clip->length >= 0.0f) || !std::isfinite(clip->length))
      throw std::runtime_error("length must be a number of seconds, not negative");
    if (json.contains("events")) {
      for (const auto& e : json.at("events")) {
        AnimationEvent ev;
        ev.time = e.at("time").get<float>();
        ev.functionName = e.at("function").get<std::string>();
        ev.stringParameter = e.value("string", std::string());
        // Looked up by hand instead of with value(), so that an integer outside 32 bits is an
        // error and not silently narrowed.
        if (auto it = e.find("int"); it != e.end()) {
          auto v = JsonInt32(*it);
          if (!v) throw std::runtime_error("event \"int\" must be a 32-bit integer");
          ev.intParameter = *v;
        }
        ev.floatParameter = e.value("float", 0.0f);
        if (!(ev.time >= 0.0f) || !std::isfinite(ev.time))
          throw std::runtime_error("event time must be a number of seconds, not negative");
        clip->AddEvent(std::move(ev));
      }
    }
    if (json.contains("tracks")) {
      for (const auto& t : json.at("tracks")) {
        AnimationTrack track;
        track.path = t.value("path", std::string());
        // An empty path is accepted whatever IsSafePath says of it, since it addresses the
        // animated object itself.
        if (!Resources::IsSafePath(track.path) && !track.path.empty())
          throw std::runtime_error("track path \"" + track.path + "\" is not a node path");
        auto keyTime = [](const nlohmann::json& k) {
          float time = k.at("time").get<float>();
          if (!(time >= 0.0f) || !std::isfinite(time)) throw std::runtime_error("key time must be a number of seconds, not negative");
          return time;
        };
        if (auto it = t.find("sprite"); it != t.end())
          for (const auto& k : *it) {
            const std::string path = k.at("sprite").get<std::string>();
            // The path is checked before the lookup, and a refused path is reported in the same
            // way as a missing sprite. Either one fails the whole clip at load time.
            auto sprite = Resources::IsSafePath(path) ? FindSprite(path) : nullptr;
            if (!sprite) throw std::runtime_error("no sprite at \"" + path + "\"");
            track.sprites.push_back({keyTime(k), std::move(sprite)});
          }
        if (auto it = t.find("color"); it != t.end())
          for (const auto& k : *it) {
            Color c;
            if (!ColorUtility::TryParseHtmlString(k.at("color").get<std::string>(), c))
              throw std::runtime_error("a key colour must be \"#RRGGBB\" or \"#RRGGBBAA\"");
            track.colors.push_back({keyTime(k), c});
          }
        if (auto it = t.find("floats"); it != t.end())
          for (const auto& f : *it) {
            AnimationTrack::FloatCurve curve;
            curve.field = f.at("field").get<std::string>();
            if (curve.field.empty()) throw std::runtime_error("a float curve must name its field");
            for (const auto& k : f.at("keys")) {
              const float value = k.at("value").get<float>();
              if (!std::isfinite(value)) throw std::runtime_error("a key value must be a number");
              curve.keys.push_back({keyTime(k), value});
            }
            std::stable_sort(curve.keys.begin(), curve.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
            // A curve without keys is dropped because Blended reads the first key without
            // checking.
            if (!curve.keys.empty()) track.floats.push_back(std::move(curve));
          }
        // Keys may be listed in any order in the file. The stable sort keeps file order for equal
        // times, so of two sprite keys at the same time the later one in the file is shown.
        std::stable_sort(track.sprites.begin(), track.sprites.end(), [](auto& a, auto& b) { return a.time < b.time; });
        std::stable_sort(track.colors.begin(), track.colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
        clip->tracks.push_back(std::move(track));
      }
    }
  } catch (const nlohmann::json::exception& e) {
    // The JSON library's exceptions do not derive from std::runtime_error, so they need their own
    // handler to get the same prefix and leave as the same type.
    throw std::runtime_error("animation clip \"" + clip->name + "\": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("animation clip \"" + clip->name + "\": " + e.what());
  }
  return clip;
}

// Collects the event occurrences inside the span from `from` to `to`, sorts them by time and sends
// each to the target. The times count on over loops, so for a looping clip of length 1, an event
// at 0.25 and a span from 0.9 to 1.3 give one occurrence at 1.25.
void AnimationClip::RaiseEvents(GameObject* target, double from, double to, bool includeStart, bool loop) const {
  if (events.empty() || !target || to < from) return;
  double len = length;
  // Occurrences of one event: at its time, and for a looping clip once more every length.
  // Successive updates cover (from + slack, to + slack], so none is raised twice.
  struct Hit {
    double at;
    const AnimationEvent* ev;
  };
  std::vector<Hit> hits;
  // A looping clip of zero length is handled as non-looping, which avoids dividing by zero below
  // and a loop that never advances.
  bool wraps = loop && len > 0.0;
  if (!wraps) {
    // Once playback is past the end, both limits equal the length. The lower one then gains the
    // slack and lies beyond every event time, so nothing fires again.
    from = std::min(from, len);
    to = std::min(to, len);
  }
  // A fresh start includes `from` itself, so an event at time 0 fires; later updates begin just
  // past what the previous one covered.
  double low = includeStart ? from : from + kEventSlack;
  auto reached = [&](double at) { return (includeStart ? at >= low : at > low) && at <= to + kEventSlack; };
  for (const auto& ev : events) {
    // An event placed after the clip's end fires at the end instead of being lost.
    double t = std::min<double>(ev.time, len);
    if (!wraps) {
      if (reached(t)) hits.push_back({t, &ev});
      continue;
    }
    // Jumps straight to the loop near `from` instead of counting up from the first: with length 1,
    // event time 0.25 and low at 100.2, k is 99, so the scan starts at 99.25, rejects it and
    // accepts 100.25. The max keeps k from going negative before the first occurrence.
    double k = std::max(0.0, std::floor((low - t) / len));
    // The limit counts the hits of all events together, not of each one.
    for (double at = t + k * len; at <= to + kEventSlack && hits.size() < kMaxEventsPerUpdate; at += len)
      if (reached(at)) hits.push_back({at, &ev});
  }
  // Hits were gathered event by event, so they must be merged into time order. Those at the same
  // moment keep the order of the event list.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
  Ref<GameObject> alive(target);
  for (const auto& hit : hits) {
    // An earlier receiver may have destroyed the target, in which case the remaining events are
    // dropped.
    if (!alive) return;
    const AnimationEvent& ev = *hit.ev;
    if (ev.functionName.empty()) {
      Debug::LogError("AnimationEvent on animation '" + name + "' has no function name specified!");
      continue;
    }
    // An exception from one receiver is logged here, so the remaining events still go out and the
    // caller's update continues.
    try {
      if (!SendMessage(alive.get(), ev.functionName, MessageArg(ev), SendMessageOptions::DontRequireReceiver))
        Debug::LogError("AnimationEvent '" + ev.functionName + "' on animation '" + name +
                        "' has no receiver! Are you missing a component?");
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
}

}  // namespace engine

namespace engine {

namespace {
// The value of keys sorted by time at `at`: held before the first and after the last, blended between.
template <typename Key, typename V, typename Blend>
V Blended(const std::vector<Key>& keys, V Key::*member, float at, Blend blend) {
  // Needs at least one key, because front() on an empty vector is undefined; callers check this or
  // drop empty curves beforehand.
  if (at <= keys.front().time) return keys.front().*member;
  for (size_t i = 1; i < keys.size(); ++i)
    if (at <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // For keys 10 at time 1 and 20 at time 3, time 1.5 gives the fraction 0.25 and a float value
      // of 12.5. Two keys at the same time form a step: the earlier value holds at that exact
      // time, and blending goes on from the later one.
      return blend(keys[i - 1].*member, keys[i].*member, span > 0.0f ? (at - keys[i - 1].time) / span : 1.0f);
    }
  return keys.back().*member;
}
}  // namespace

// Applies the pose for one moment to the target and the nodes below it, writing sprites, colours
// and float properties directly. It keeps no playback state, so the same time can be sampled
// repeatedly and in any order.
void AnimationClip::Sample(GameObject* target, double time, bool loop) const {
  if (tracks.empty() || !target) return;
  double t = std::max(0.0, time);
  // With length 1, time 2.5 samples 0.5 when looping and 1 when not. A looping clip at exactly its
  // length samples 0. Zero length is skipped because fmod by zero gives NaN.
  if (length > 0.0f) t = loop ? std::fmod(t, static_cast<double>(length)) : std::min(t, static_cast<double>(length));
  const float at = static_cast<float>(t);
  for (const AnimationTrack& track : tracks) {
    Transform* node = track.path.empty() ? target->transform() : target->transform()->Find(track.path);
    // A node that is missing from this object is skipped, and the other tracks still apply.
    if (!node) continue;
    GameObject* go = node->gameObject();
    SpriteRenderer* sr = go->GetComponent<SpriteRenderer>().get();
    // A SpriteRenderer takes precedence, so a Graphic on the same object is left alone.
    Graphic* graphic = sr ? nullptr : go->GetComponent<Graphic>().get();
    if (!track.sprites.empty()) {
      // The last key at or before the time; before the first key, the first.
      const AnimationTrack::SpriteKey* key = &track.sprites.front();
      // Sprites switch without blending. Keys are sorted, so the last match is the latest key
      // reached.
      for (const auto& k : track.sprites)
        if (k.time <= at) key = &k;
      if (sr) sr->sprite = key->sprite;
      else if (auto* image = dynamic_cast<Image*>(graphic)) image->SetSprite(key->sprite);
    }
    if (!track.colors.empty()) {
      const Color c = Blended(track.colors, &AnimationTrack::ColorKey::color, at,
                              [](const Color& a, const Color& b, float f) { return Color::Lerp(a, b, f); });
      if (sr) sr->color = c;
      else if (graphic) graphic->SetColor(c);
    }
    if (!track.floats.empty())
      for (const auto& comp : go->components()) {
        auto* animated = dynamic_cast<IAnimatedProperties*>(comp.get());
        // Other component types are passed over, and so are components already destroyed but still
        // in the list.
        if (!animated || comp->IsDestroyed()) continue;
        bool changed = false;
        for (const auto& curve : track.floats) {
          const float v = Blended(curve.keys, &AnimationTrack::FloatKey::value, at,
                                  [](float a, float b, float f) { return a + (b - a) * f; });
          // The call stands before the || so that every curve is applied; the other way round, the
          // first success would short-circuit the rest.
          changed = animated->SetAnimatedFloat(curve.field, v) || changed;
        }
        // Sent once per component after all its curves, and skipped when it accepted none of them.
        if (changed) animated->OnDidApplyAnimationProperties();
      }
  }
}

}  // namespace engine
