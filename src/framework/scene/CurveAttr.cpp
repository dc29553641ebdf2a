// Curve-driven motion towards a destination.
#include "framework/scene/CurveAttr.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"

// Moves and scales an object by sampling curves at the elapsed time. Start records the origin and
// binds each curve to a driver through the usage text of the same index. DoCurve restarts the
// clock, then Update passes the time to the bound drivers each frame. Reaching the end of a curve
// does not stop this; Reset does. The destination is read anew on each call, so a moving target is
// followed.
ENGINE_REGISTER_COMPONENT(CurveAttr);

using engine::Vector3;

void CurveAttr::Start() {
  UpdateOrg();
  PreBind();
}

// Blends start from this position, so call it again after placing the object elsewhere and before
// DoCurve.
void CurveAttr::UpdateOrg() {
  m_OrgPos = transform()->position();
  m_OrgScale = transform()->localScale().x;
}

// Usage texts match in any letter case, and an empty or unknown one binds nothing. Note that "y"
// selects the offset from the destination, while "y1" selects the blend from the origin.
void CurveAttr::PreBind() {
  for (size_t k = 0; k < CurveUsage.size(); ++k) {
    std::string usage = CurveUsage[k];
    if (usage.empty()) continue;
    std::transform(usage.begin(), usage.end(), usage.begin(), [](unsigned char c) { return std::tolower(c); });
    void (CurveAttr::*driver)(float, const engine::AnimationCurve&) = nullptr;
    if (usage == "x") driver = &CurveAttr::XCurve;
    else if (usage == "y") driver = &CurveAttr::YDiffCurve;
    else if (usage == "y1") driver = &CurveAttr::YCurve;
    else if (usage == "z") driver = &CurveAttr::ZCurve;
    else if (usage == "scale") driver = &CurveAttr::ScaleCurve;
    if (driver)
      BindFunc(static_cast<int>(k), [this, driver](float t, const engine::AnimationCurve& ac) { (this->*driver)(t, ac); });
  }
}

// An index outside the curve array is logged and dropped, which happens when there are more usages
// than curves. Binding an index again replaces its handler.
void CurveAttr::BindFunc(int index, CurveHandler ch) {
  if (index < 0 || index >= static_cast<int>(Curves.size())) {
    CommonUtils::LogError(TextFormat::Format("bind curve index {0} exceed curve array len {1} on {2}", index,
                                             Curves.size(), gameObject()->GetName()),
                          true);
    return;
  }
  m_BindFunc[index] = std::move(ch);
}

void CurveAttr::DoCurve() {
  m_Time = 0;
  m_Animate = true;
}

// Drivers run at time 0 first, which brings the scale to its starting value. The position is
// restored after them, since a driver may leave it off the origin at time 0. The final PreBind
// replaces custom handlers at indices with a known usage.
void CurveAttr::Reset() {
  if (Curves.empty()) return;
  for (auto& [index, driver] : m_BindFunc) driver(0, Curves[static_cast<size_t>(index)]);
  m_Animate = false;
  m_Time = 0;
  transform()->SetPosition(m_OrgPos);
  PreBind();
}

void CurveAttr::Update() {
  if (!m_Animate || Curves.empty()) return;
  m_Time += engine::Time::deltaTime();
  for (auto& [index, driver] : m_BindFunc)
    if (index < static_cast<int>(Curves.size())) driver(m_Time, Curves[static_cast<size_t>(index)]);
}

// Without a target the origin is the destination, so the blending drivers cover no distance and
// hold their axis still.
Vector3 CurveAttr::Dest() const { return DestPoint ? DestPoint->transform()->position() : m_OrgPos; }

// From origin 2 to destination 10, a curve value of 0.25 gives 4 and 1.1 overshoots to 10.8. Just
// one axis is rewritten, so drivers for different axes combine.
void CurveAttr::XCurve(float t, const engine::AnimationCurve& ac) {
  Vector3 p = transform()->position();
  p.x = m_OrgPos.x + ac.Evaluate(t) * (Dest().x - m_OrgPos.x);
  transform()->SetPosition(p);
}

void CurveAttr::YCurve(float t, const engine::AnimationCurve& ac) {
  Vector3 p = transform()->position();
  p.y = m_OrgPos.y + ac.Evaluate(t) * (Dest().y - m_OrgPos.y);
  transform()->SetPosition(p);
}

void CurveAttr::YDiffCurve(float t, const engine::AnimationCurve& ac) {
  Vector3 p = transform()->position();
  p.y = Dest().y + ac.Evaluate(t);
  transform()->SetPosition(p);
}

void CurveAttr::ZCurve(float t, const engine::AnimationCurve& ac) {
  Vector3 p = transform()->position();
  p.z = m_OrgPos.z + ac.Evaluate(t) * (Dest().z - m_OrgPos.z);
  transform()->SetPosition(p);
}

// The value is the scale itself on all three axes, not a factor of the starting scale: 1 gives
// scale 1 even if the object began at 2.
void CurveAttr::ScaleCurve(float t, const engine::AnimationCurve& ac) {
  const float v = ac.Evaluate(t);
  transform()->SetLocalScale(Vector3(v, v, v));
}
