// SubRip subtitles: the blocks of a subtitle file in order, consumed from the front as the video's time passes.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class TextAsset;
}

namespace Home::Story {

struct SubtitleBlock {
  int32_t Index = 0;
  double Length = 0;  // seconds, To - From
  double From = 0;
  double To = 0;
  std::string Text;  // the block's lines joined by CR LF
  // The one shared block that stands for nothing to show.
  static const std::shared_ptr<const SubtitleBlock>& Blank();
};

using SubtitlePtr = std::shared_ptr<const SubtitleBlock>;

class CGSubtitleParser {
 public:
  explicit CGSubtitleParser(const engine::TextAsset* textAsset);
  explicit CGSubtitleParser(const std::string& textAssetResourcePath);

  // A missing asset gives no blocks.
  static std::vector<SubtitlePtr> Load(const engine::TextAsset* textAsset);
  // Parses SubRip text. A block whose time line is malformed is skipped up to the next empty line with one
  // warning line naming `where` and the line number; the good blocks are kept.
  static std::vector<SubtitlePtr> Parse(std::string_view text, const std::string& where = "subtitles");
  // "[d.]hh:mm[:ss[.fffffff]]" with white space around it, in seconds; none when it does not read.
  static std::optional<double> ParseTimeSpan(std::string_view text);

  // The block to show `time` seconds after the start, Blank between blocks, null when the subtitles are over.
  // Drops at most one finished block per call.
  SubtitlePtr GetForTime(float time);
  size_t Remaining() const { return m_Subtitles.size(); }

 private:
  std::deque<SubtitlePtr> m_Subtitles;
};

}  // namespace Home::Story
