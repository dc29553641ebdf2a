// Pop-in and pop-out tweens, press pulses, delays and progress routines, count-ups, animation playback, curve paths and flights.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/routines/Tween.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace CommonUtils {

// The tag of nodes that take part in a press pulse.
inline constexpr const char* C_DoScaleTag = "DoScale";

void TweenOpen(engine::Transform* t, bool adjustPad);
// A null callback closes without calling one.
void TweenClose(engine::Transform* t, std::function<void()> callback);
void TweenBuyBoost(engine::Transform* t);
// Every pulse starts from the scale the node had before the first one, so rapid presses never grow it.
void DoScale(engine::Transform* node, const std::string& doScaleKey, bool checkTag);
// The node and its tagged descendants, depth first, skipping inactive subtrees.
std::vector<engine::Transform*> FindDoScaleChildren(engine::Transform* node);
void TransformDelayWork(engine::Transform* node, float delayTime, std::function<void()> action);
// An exception from the callback is reported and the tween completes.
engine::TweenPtr DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

// Routines (not started).
engine::Routine DelayWork(float delayTime, std::function<void()> action);
engine::Routine DelayCall(float delay, std::function<void()> callback);
engine::Routine DelayWorkFrame(int32_t delayFrame, std::function<void()> action);
engine::Routine ProgressWork(float time, std::function<void(float)> time_cb, std::function<void()> finish_cb);
// 30 steps a second; a time shorter than one step lands on `to` at once.
engine::Routine DoProgressJump(engine::Slider* slider, float from, float to, float time,
                               std::function<void()> callBack);
engine::Routine DoNumberJump(engine::Text* text, int32_t from, int32_t to, float time, std::string suffix,
                             std::function<void()> action);
engine::Routine PlayAnimation(engine::Animator* animator, std::string playAnimName, std::string endAnimName,
                              std::function<void()> onEnd, float alter_time);
engine::Routine PlayAnimation(engine::Animator* animator, std::string playAnimName, std::string endAnimName,
                              std::function<void()> action);

// Length of the first clip of that name; 0 without a controller or such a clip.
float GetAnimTime(engine::Animator* animator, const std::string& clipName);
engine::Vector3 Bezier(engine::Vector3 startPos, engine::Vector3 controPos, engine::Vector3 endPos, float t);
// `count` points from t = 1/count to 1: the start is not included, the last is the end.
std::vector<engine::Vector3> Bezier2Path(engine::Vector3 startPos, engine::Vector3 controPos, engine::Vector3 endPos,
                                         int32_t count);
engine::TweenPtr FlyObj(engine::Transform* flyObj, engine::Vector3 destPos, float timer,
                        std::optional<engine::Vector2> controlPos = std::nullopt, bool isBezier = false,
                        std::function<void()> onFinish = nullptr);

}  // namespace CommonUtils
