// Animator controllers read from JSON (".controller.json" assets), and the name hash.
//
// Controller file, "<resource path>.controller.json":
//   { "parameters": [ { "name": "open", "type": "trigger" },          types: trigger, bool, int, float
//                     { "name": "speed", "type": "float", "default": 1 } ],
//     "clips": [ { "name": "idle", "length": 1, "loop": true,          inline clips (AnimationClip.cpp form)
//                  "events": [ { "time": 0.5, "function": "OnHalf" } ] },
//                "Anim/Door/open" ],                                    or the resource path of an ".anim.json"
//     "layers": [ { "name": "Base Layer", "defaultState": "Idle",      default: the first state
//                   "states": [ { "name": "Idle", "clip": "idle",      no clip: an empty state of length 0
//                                 "speed": 1, "tag": "", "loop": true } ],   "loop" overrides the clip's
//                   "transitions": [ { "from": "Idle",                 a state name or "Any"
//                                      "to": "Open",
//                                      "conditions": [ { "param": "open", "mode": "if", "value": 0 } ],
//                                      "hasExitTime": false, "exitTime": 1,      normalised source time
//                                      "duration": 0, "fixedDuration": true,     seconds (else normalised)
//                                      "offset": 0, "canTransitionToSelf": true } ] } ] }
// Condition modes: "if" / "trigger" (bool or trigger set), "ifnot" (bool clear), "greater",
// "less" (int or float), "equals", "notequal" (int). A transition needs a condition or an
// exit time. Transitions are tried in file order, those from "Any" first; the first that
// holds is taken, and the triggers it tested are consumed.
#include "engine/media/RuntimeAnimatorController.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"

namespace engine {

namespace {
// Turns controller JSON into a RuntimeAnimatorController. A loader registered during static
// initialisation reads and parses the file, then hands it to FromJson. That reads parameters
// first, then clips, then layers, because states look up clips by name and conditions look up
// parameters. Helpers report bad data by throwing through Fail, and FromJson's handlers put the
// controller's name in front of the message.
[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

AnimatorControllerParameterType ParseType(const std::string& type) {
  if (type == "trigger") return AnimatorControllerParameterType::Trigger;
  if (type == "bool") return AnimatorControllerParameterType::Bool;
  if (type == "int") return AnimatorControllerParameterType::Int;
  if (type == "float") return AnimatorControllerParameterType::Float;
  Fail("unknown parameter type \"" + type + "\"");
}

AnimatorConditionMode ParseMode(const std::string& mode) {
  if (mode == "if" || mode == "trigger") return AnimatorConditionMode::If;
  if (mode == "ifnot") return AnimatorConditionMode::IfNot;
  if (mode == "greater") return AnimatorConditionMode::Greater;
  if (mode == "less") return AnimatorConditionMode::Less;
  if (mode == "equals") return AnimatorConditionMode::Equals;
  if (mode == "notequal") return AnimatorConditionMode::NotEqual;
  Fail("unknown condition mode \"" + mode + "\"");
}

// Decides whether a condition can test a parameter of this type. Floats have no equality modes,
// and a trigger cannot be tested for being clear, so "equals" on a float gives false and FromJson
// rejects the file.
bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
  using M = AnimatorConditionMode;
  using T = AnimatorControllerParameterType;
  switch (type) {
    case T::Trigger: return mode == M::If;
    case T::Bool: return mode == M::If || mode == M::IfNot;
    case T::Int: return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    case T::Float: return mode == M::Greater || mode == M::Less;
  }
  return false;
}

// Throws for an unknown name instead of returning -1, because -1 already means "any state" in a
// transition and "no default" in a layer.
int32_t StateIndex(const AnimatorLayerData& layer, const std::string& name) {
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name) return static_cast<int32_t>(i);
  Fail("layer \"" + layer.name + "\" has no state \"" + name + "\"");
}

std::shared_ptr<Asset> LoadControllerFile(const std::string& file, const std::string& resourcePath) {
  auto text = Resources::ReadFile(file);
  if (!text) return nullptr;
  nlohmann::json json = ParseJsonText(*text);
  // The last path segment becomes the fallback name: "Anim/Door/main" gives "main", and a path
  // without a slash is used whole.
  size_t slash = resourcePath.rfind('/');
  return RuntimeAnimatorController::FromJson(
      json, slash == std::string::npos ? resourcePath : resourcePath.substr(slash + 1));
}

// The variable exists only for its initialiser, which registers the loader as a side effect before
// any controller can be loaded through it.
const bool registered = [] {
  Resources::RegisterLoader<RuntimeAnimatorController>({".controller.json"}, LoadControllerFile);
  return true;
}();
}  // namespace

int32_t AnimatorStringToHash(const std::string& name) {
  uint32_t hash = 2166136261u;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended into the hash. The
  // unsigned multiply wraps by design, and the final cast may give a negative number: "a" hashes
  // to 0xE40C292C, returned as -468965076.
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

// Tests both hashes of each state in file order, so if two states share a hash value the earlier
// one is returned.
int32_t AnimatorLayerData::FindState(int32_t hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int32_t>(i);
  return -1;
}

std::shared_ptr<RuntimeAnimatorController> RuntimeAnimatorController::FromJson(const nlohmann::json& json,
                                                                               const std::string& fallbackName) {
  auto controller = std::make_shared<RuntimeAnimatorController>();
  // Set before parsing starts, so an error raised before the file's own name is read can still say
  // which controller failed.
  controller->name = fallbackName;
  try {
    if (!json.is_object()) Fail("a controller must be a JSON object");
    controller->name = json.value("name", fallbackName);
    for (const auto& p : json.value("parameters", nlohmann::json::array())) {
      AnimatorControllerParameter param;
      param.name = p.at("name").get<std::string>();
      param.nameHash = AnimatorStringToHash(param.name);
      param.type = ParseType(p.value("type", std::string("float")));
      if (p.contains("default")) {
        const auto& d = p["default"];
        // Only the field matching the declared type is filled; the others keep their zero or
        // false. A default given for a trigger is ignored.
        switch (param.type) {
          case AnimatorControllerParameterType::Float: param.defaultFloat = d.get<float>(); break;
          case AnimatorControllerParameterType::Int: {
            auto v = JsonInt32(d);
            if (!v) Fail("parameter \"" + param.name + "\": the default must be a 32-bit integer");
            param.defaultInt = *v;
            break;
          }
          case AnimatorControllerParameterType::Bool: param.defaultBool = d.get<bool>(); break;
          case AnimatorControllerParameterType::Trigger: break;
        }
      }
      // Names must be unique because conditions refer to parameters by name and findParam stops at
      // the first match.
      for (const auto& other : controller->parameters)
        if (other.name == param.name) Fail("parameter \"" + param.name + "\" is declared twice");
      controller->parameters.push_back(std::move(param));
    }
    for (const auto& c : json.value("clips", nlohmann::json::array())) {
      std::shared_ptr<AnimationClip> clip;
      // A string entry is a resource path to load; anything else is parsed as an inline clip.
      if (c.is_string()) {
        clip = Resources::Load<AnimationClip>(c.get<std::string>());
        if (!clip) Fail("clip \"" + c.get<std::string>() + "\" is missing");
      } else {
        clip = AnimationClip::FromJson(c);
        if (clip->name.empty()) Fail("an inline clip needs a name");
      }
      controller->animationClips.push_back(std::move(clip));
    }
    // Matches the clip's own name, not the resource path it was loaded from. Duplicate clip names
    // are accepted, and the first in file order wins. The state shares the returned clip with
    // animationClips.
    auto findClip = [&](const std::string& name) {
      for (auto& clip : controller->animationClips)
        if (clip->name == name) return clip;
      Fail("no clip named \"" + name + "\"");
    };
    // The explicit return type avoids copying the parameter. The reference stays valid because the
    // parameter list no longer grows at this point.
    auto findParam = [&](const std::string& name) -> const AnimatorControllerParameter& {
      for (auto& p : controller->parameters)
        if (p.name == name) return p;
      Fail("no parameter named \"" + name + "\"");
    };
    for (const auto& l : json.value("layers", nlohmann::json::array())) {
      AnimatorLayerData layer;
      // The number is the count of layers already read, so an unnamed second layer is called
      // "Layer 1".
      layer.name = l.value("name", controller->layers.empty() ? std::string("Base Layer")
                                                                : "Layer " + std::to_string(controller->layers.size()));
      // Without a "weight", the first layer gets full weight and later ones get zero.
      layer.defaultWeight = l.value("weight", controller->layers.empty() ? 1.0f : 0.0f);
      for (const auto& s : l.value("states", nlohmann::json::array())) {
        AnimatorStateData state;
        state.name = s.at("name").get<std::string>();
        state.nameHash = AnimatorStringToHash(state.name);
        // Needs the layer name settled first: state "Idle" in "Base Layer" hashes "Base
        // Layer.Idle".
        state.fullPathHash = AnimatorStringToHash(layer.name + "." + state.name);
        std::string clipName = s.value("clip", std::string());
        if (!clipName.empty()) state.motion = findClip(clipName);
        state.speed = s.value("speed", 1.0f);
        state.tag = s.value("tag", std::string());
        // Assigned only when the key is present, so an absent "loop" falls back to the clip while
        // an explicit false stops a looping clip from looping.
        if (s.contains("loop")) state.loopOverride = s["loop"].get<bool>();
        for (const auto& other : layer.states)
          if (other.name == state.name) Fail("layer \"" + layer.name + "\" has two states \"" + state.name + "\"");
        layer.states.push_back(std::move(state));
      }
      layer.defaultState = layer.states.empty() ? -1 : 0;
      // Resolved after all states are read, so it may name any of them. Naming one in a layer
      // without states throws.
      if (l.contains("defaultState")) layer.defaultState = StateIndex(layer, l["defaultState"].get<std::string>());
      for (const auto& t : l.value("transitions", nlohmann::json::array())) {
        AnimatorTransitionData tr;
        std::string from = t.at("from").get<std::string>();
        // "Any" is tested before state names, so a state with that name cannot be chosen as a
        // source, though "to" can still reach it.
        tr.from = from == "Any" ? -1 : StateIndex(layer, from);
        tr.to = StateIndex(layer, t.at("to").get<std::string>());
        tr.hasExitTime = t.value("hasExitTime", false);
        tr.exitTime = t.value("exitTime", 1.0f);
        tr.duration = t.value("duration", 0.0f);
        tr.hasFixedDuration = t.value("fixedDuration", true);
        tr.offset = t.value("offset", 0.0f);
        tr.canTransitionToSelf = t.value("canTransitionToSelf", true);
        for (const auto& c : t.value("conditions", nlohmann::json::array())) {
          AnimatorCondition cond;
          cond.parameter = c.at("param").get<std::string>();
          cond.mode = ParseMode(c.value("mode", std::string("if")));
          cond.threshold = c.value("value", 0.0f);
          // An undeclared parameter throws inside findParam. Since the mode defaults to "if", a
          // condition on an int or float must state its mode or it is rejected here.
          if (!ModeFits(cond.mode, findParam(cond.parameter).type))
            Fail("condition mode does not fit parameter \"" + cond.parameter + "\"");
          tr.conditions.push_back(std::move(cond));
        }
        // With neither, nothing would decide when the transition is taken. An exit time alone is
        // enough. Indexing by the destination is valid because StateIndex has already resolved it.
        if (tr.conditions.empty() && !tr.hasExitTime)
          Fail("a transition to \"" + layer.states[tr.to].name + "\" needs a condition or an exit time");
        if (tr.duration < 0.0f) Fail("a transition duration cannot be negative");
        layer.transitions.push_back(std::move(tr));
      }
      controller->layers.push_back(std::move(layer));
    }
  } catch (const nlohmann::json::exception& e) {
    // The JSON library's exceptions do not derive from std::runtime_error, so they need their own
    // handler to reach callers as the documented type.
    Fail("animator controller \"" + controller->name + "\": " + e.what());
  } catch (const std::runtime_error& e) {
    // A starts-with test: a message that already carries the prefix is rethrown unchanged, so it
    // is not added twice. Otherwise a missing clip "x" in controller "door" reads: animator
    // controller "door": no clip named "x".
    if (std::string(e.what()).rfind("animator controller", 0) == 0) throw;
    Fail("animator controller \"" + controller->name + "\": " + e.what());
  }
  return controller;
}

}  // namespace engine
