// How well a label reads over what is drawn under it, measured off-screen: the strongest contrast between a
// pixel of its box drawn with its words and without them, against what a reader needs (3:1 for type 24 px or
// larger on the screen, 4.5:1 for smaller), and every label of a window measured that way.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/BoardPixels.h"
#include "engine/backends/DrawList.h"
#include "engine/backends/sdl2/SdlOffscreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/utils/TextFormat.h"
#include "ui/UIWindow.h"

namespace halvory::testing {

class TextContrast {
 public:
  TextContrast(engine::testing::SdlOffscreen& screen, int width, int height) : screen_(screen), w_(width), h_(height) {}

  // The strongest contrast between a pixel of the text's box drawn with its words and without them.
  double StrokeContrast(engine::Text* text) {
    const auto box = ScreenRect(text->transform());
    const auto with = Drawn(box);
    const engine::Color colour = text->color();
    text->SetColor(engine::Color(colour.r, colour.g, colour.b, 0.0f));
    const auto without = Drawn(box);
    text->SetColor(colour);
    double best = 1.0;
    for (size_t k = 0; k < with.size() && k < without.size(); ++k) {
      const double a = Luminance(with[k]), b = Luminance(without[k]);
      best = std::max(best, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
    }
    return best;
  }
  // The size of the text's type on the screen, in pixels.
  float OnScreen(engine::Text* text) const {
    const auto box = ScreenRect(text->transform());
    const float width = text->rectTransform()->rect().width;
    return width > 0 ? text->fontSizeUsedForBestFit() * (box[2] - box[0]) / width : 0.0f;
  }
  static double Needed(float onScreen) { return onScreen >= 24.0f ? 3.0 : 4.5; }

  // Every label the window shows with words on the screen, the ones that read too faintly listed with their path,
  // words, contrast and size; `read` counts the labels measured. A label of which nothing is drawn (clipped by
  // its list or covered) is not read by anyone and is left out.
  std::vector<std::string> FaintLabels(UIWindow* window, size_t& read) {
    std::vector<std::string> faint;
    read = 0;
    for (const auto& text : window->gameObject()->GetComponentsInChildren<engine::Text>()) {
      if (!text->gameObject()->activeInHierarchy() || text->text().empty() || text->color().a < 0.5f) continue;
      const auto box = ScreenRect(text->transform());
      if (box[2] <= 0 || box[0] >= w_ || box[3] <= 0 || box[1] >= h_ || box[2] - box[0] < 2 || box[3] - box[1] < 2)
        continue;
      const double contrast = StrokeContrast(text.get());
      if (contrast <= 1.0) continue;
      ++read;
      const float onScreen = OnScreen(text.get());
      if (contrast >= Needed(onScreen)) continue;
      std::string path = text->gameObject()->name;
      for (auto* t = text->transform()->parent(); t && t != window->transform(); t = t->parent())
        path = t->gameObject()->name + "/" + path;
      faint.push_back(TextFormat::Format("{0} \"{1}\" {2}:1 at {3} px", path, text->text(),
                                         std::round(contrast * 100) / 100, std::round(onScreen)));
    }
    return faint;
  }
  static std::string Listed(const std::vector<std::string>& faint) {
    std::string list;
    for (const auto& f : faint) list += "\n  " + f;
    return list;
  }

 private:
  std::vector<engine::Color32> Drawn(const std::array<float, 4>& r) {
    engine::DrawList::Main().Build();
    screen_.Draw(engine::DrawList::Main());
    std::vector<engine::Color32> out;
    const int x0 = std::max(0, static_cast<int>(r[0])), x1 = std::min(w_, static_cast<int>(r[2]));
    const int y0 = std::max(0, h_ - static_cast<int>(r[3])), y1 = std::min(h_, h_ - static_cast<int>(r[1]));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) out.push_back(screen_.At(x, y));
    return out;
  }
  engine::testing::SdlOffscreen& screen_;
  int w_, h_;
};

}  // namespace halvory::testing
