// The masked-word filter: listed words (case-insensitive) are found in a text and replaced by a mask
// character each. The list is shared by the whole program.
#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace QuenlowSDK {

class MaskWord {
 public:
  static void SetWord(const std::string& word);
  static void SetWords(const std::vector<std::string>& words);
  // True when the text holds no listed word.
  static bool Check(const std::string& text);
  static std::string Format(const std::string& text) { return Format(text, U'*'); }
  static std::string Format(const std::string& text, char32_t mask);

 private:
  // Lower-case text (as code points) -> whether it is a listed word (true) or only a prefix of one.
  static std::unordered_map<std::u32string, bool>& wordDict();
};

}  // namespace QuenlowSDK
