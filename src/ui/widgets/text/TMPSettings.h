// A settings asset holding the per-locale text settings records.
#pragma once
#include <vector>

#include "ui/widgets/text/TMPSettingParam.h"

class TMPSettings {
 public:
  std::vector<TMPSettingParam>& List() { return m_list; }
  const std::vector<TMPSettingParam>& List() const { return m_list; }
  void SetList(std::vector<TMPSettingParam> list) { m_list = std::move(list); }

  std::vector<TMPSettingParam> m_list;
};
