// The guide table "Configs/Home/guidedata": an object whose "step" list holds the guide steps, kept by id in
// file order.
#pragma once
#include <memory>
#include <vector>

#include <tsl/ordered_map.h>

#include "config/tables/PackagedTableDocument.h"
#include "framework/core/Manager.h"
#include "progress/guide/GuideStepJson.h"

namespace Quenlow {

class GuideDataConfigManager : public Framework::Singleton<GuideDataConfigManager>,
                               public Quenlow::Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/guidedata";
  GuideDataConfigManager() : PackagedTableDocument(kAssetPath, "guidedata", {"step"}) {}

  // A new list of all steps in table order; the rows themselves are shared with the running guide.
  std::vector<std::shared_ptr<GuideStepJson>> AllGuideSteps() const;
  // The step, or null after the warning "Can't find guide step {id}".
  std::shared_ptr<GuideStepJson> GetGuideStep(int32_t id) const;

 protected:
  // Throws, keeping the steps read before, for a row that is not a step or an id given twice.
  void OnDocument(const nlohmann::json& document) override;

 private:
  tsl::ordered_map<int32_t, std::shared_ptr<GuideStepJson>> m_GuideSteps;
};

}  // namespace Quenlow

using Quenlow::GuideDataConfigManager;
