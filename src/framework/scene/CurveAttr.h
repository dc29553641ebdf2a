// Drives its object's position or scale from animation curves towards a destination object: each curve index is
// bound by its usage text ("x", "y", "y1", "z", "scale") to one driver.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/routines/AnimationCurve.h"

class CurveAttr : public engine::Behaviour {
 public:
  using CurveHandler = std::function<void(float, const engine::AnimationCurve&)>;

  std::vector<engine::AnimationCurve> Curves;
  std::vector<std::string> CurveUsage;
  engine::Ref<engine::GameObject> DestPoint;

  void DoCurve();
  // Drivers at time 0, play stopped, back at the recorded start, bound again.
  void Reset();
  void UpdateOrg();
  // An index outside the curves logs one error and binds nothing.
  void BindFunc(int index, CurveHandler ch);
  void PreBind();

  void XCurve(float t, const engine::AnimationCurve& ac);
  void YCurve(float t, const engine::AnimationCurve& ac);
  void YDiffCurve(float t, const engine::AnimationCurve& ac);
  void ZCurve(float t, const engine::AnimationCurve& ac);
  void ScaleCurve(float t, const engine::AnimationCurve& ac);

  bool m_Animate = false;
  float m_Time = 0;
  std::map<int, CurveHandler> m_BindFunc;
  engine::Vector3 m_OrgPos;
  float m_OrgScale = 1;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 Dest() const;
};
