// The guide table "Configs/Home/guidedata": an object whose "step" list holds the guide steps; checked and
// kept whole until the guides read their steps.
#pragma once
#include "config/tables/PackagedTableDocument.h"
#include "framework/core/Manager.h"

class GuideDataConfigManager : public Framework::Singleton<GuideDataConfigManager>,
                               public Quenlow::Config::PackagedTableDocument {
 public:
  static constexpr const char* kAssetPath = "Configs/Home/guidedata";
  GuideDataConfigManager() : PackagedTableDocument(kAssetPath, "guidedata", {"step"}) {}
};
