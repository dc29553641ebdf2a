// A decorative title of one or more rows, scaled to its text's length and revealed row after row.
#pragma once
#include <string>
#include <vector>

#include "engine/assets/Serialization.h"
#include "engine/core/Behaviour.h"
#include "ui/widgets/text/TMCompositeText.h"

class TMCompositeTitle : public engine::Behaviour {
 public:
  std::string TermKey;
  ENGINE_SERIALIZE(TMCompositeTitle, TermKey);

  void SetText(const std::string& text);
  int CurShowRow() const { return m_CurShowRow; }
  const std::vector<engine::Ref<TMCompositeText>>& Rows() const { return m_Texts; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowRow();

  engine::Ref<engine::GameObject> m_RowRaw;
  std::vector<engine::Ref<TMCompositeText>> m_Texts;
  int m_CurShowRow = 0;
};
