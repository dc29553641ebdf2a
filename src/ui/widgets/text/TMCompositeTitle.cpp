// A decorative title: rows stacked one glyph height apart, revealed one after another.
#include "ui/widgets/text/TMCompositeTitle.h"

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "services/LocalizationManager.h"

namespace {
// Text length as the title counts it: 16-bit units (characters beyond the basic plane count two).
size_t Utf16Length(const std::string& text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Continuation bytes have 10 as their top bits and add nothing, so a one-byte, a two-byte and
    // a four-byte character together count 1 + 1 + 2 = 4.
    if ((c & 0xC0) == 0x80) continue;
    units += (c >> 3) == 0x1E ? 2 : 1;
  }
  return units;
}
}  // namespace

void TMCompositeTitle::Awake() {
  if (engine::Transform* row = transform()->Find("Row")) {
    m_RowRaw = row->gameObject();
    m_RowRaw->SetActive(false);
  }
}

void TMCompositeTitle::Start() {
  if (!TermKey.empty()) SetText(LocalizationManager::Instance()->GetLocalizedString(TermKey));
}

void TMCompositeTitle::SetText(const std::string& text) {
  if (!m_RowRaw) return;
  std::vector<std::string> rows;
  for (size_t start = 0;;) {
    const size_t end = text.find('\n', start);
    // A trailing line break leaves one last empty row, and an empty text gives a single empty row.
    rows.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // An empty title keeps its scale: there is no length to fit.
  if (const size_t length = Utf16Length(text); length > 0)
    transform()->SetLocalScale(engine::Vector3::one() * (7.0f / static_cast<float>(length)));
  if (rows.size() == 1) {
    // One row needs no clone: the template itself is shown and m_Texts is left alone.
    m_RowRaw->SetActive(true);
    auto row = m_RowRaw->GetComponent<TMCompositeText>();
    if (!row) return;
    row->SetText(rows[0]);
    row->Show();
    return;
  }
  float pitch = 0.0f;
  for (size_t i = 0; i < rows.size(); ++i) {
    auto go = engine::Instantiate(m_RowRaw.get(), transform(), false);
    go->SetActive(true);
    auto row = go->GetComponent<TMCompositeText>();
    if (!row) continue;
    row->SetText(rows[i]);
    m_Texts.push_back(row);
    if (i == 0) {
      // The first row's height spaces the later ones: with 40, rows 1 and 2 sit at -40 and -80.
      pitch = row->RowHeight;
    } else if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) {
      rt->SetAnchoredPosition(engine::Vector2(0.0f, -pitch * static_cast<float>(i)));
    }
  }
  // Starts only once the rows are in m_Texts, since ShowRow ends the chain when it runs out of
  // them.
  ShowRow();
}

// Shows the row at m_CurShowRow and lets its end callback advance the index and call this again,
// so one row finishes before the next begins. The chain ends past the last row or at a row that is
// gone.
void TMCompositeTitle::ShowRow() {
  if (m_CurShowRow >= static_cast<int>(m_Texts.size()) || !m_Texts[static_cast<size_t>(m_CurShowRow)]) return;
  m_Texts[static_cast<size_t>(m_CurShowRow)]->Show([this] {
    ++m_CurShowRow;
    ShowRow();
  });
}

ENGINE_REGISTER_COMPONENT(TMCompositeTitle);
