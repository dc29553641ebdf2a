// The guide table "Configs/Home/guidedata".
#include "progress/guide/GuideDataConfigManager.h"

#include <stdexcept>
#include <string>

#include "framework/utils/CommonUtilsLog.h"

namespace Quenlow {

// Turns the "step" list of the guide table into shared step objects, found by id and listed in
// file order. OnDocument fills a local map and moves it into m_GuideSteps only after every row has
// bound and every id proved new, so a throw midway leaves the former steps untouched. Readers get
// shared pointers to the stored rows, so a change made through one is seen by all holders.
void GuideDataConfigManager::OnDocument(const nlohmann::json& document) {
  tsl::ordered_map<int32_t, std::shared_ptr<GuideStepJson>> steps;
  const auto& rows = document["step"];
  for (size_t i = 0; i < rows.size(); ++i) {
    auto step = std::make_shared<GuideStepJson>();
    try {
      Config::BindRow(rows[i], *step);
    } catch (const std::exception& e) {
      throw std::invalid_argument("guidedata: step " + std::to_string(i) + ": " + e.what());
    }
    if (!steps.emplace(step->id, step).second)
      throw std::invalid_argument("guidedata: step " + std::to_string(i) + ": id " + std::to_string(step->id) +
                                  " given twice");
  }
  m_GuideSteps = std::move(steps);
  CommonUtils::Log("guide data config read finished!", ColorOfLog::magenta);
}

std::vector<std::shared_ptr<GuideStepJson>> GuideDataConfigManager::AllGuideSteps() const {
  std::vector<std::shared_ptr<GuideStepJson>> all;
  all.reserve(m_GuideSteps.size());
  for (const auto& [id, step] : m_GuideSteps) all.push_back(step);
  return all;
}

std::shared_ptr<GuideStepJson> GuideDataConfigManager::GetGuideStep(int32_t id) const {
  auto it = m_GuideSteps.find(id);
  if (it != m_GuideSteps.end()) return it->second;
  CommonUtils::LogWarning("Can't find guide step " + std::to_string(id));
  return nullptr;
}

}  // namespace Quenlow
