// The masked-word filter over code points, so that a mask replaces one character, not one byte.
#include "sdk/util/MaskWord.h"

#include <locale.h>
#include <wctype.h>

#include "engine/core/Application.h"
#include "framework/utils/Utf8.h"

namespace QuenlowSDK {

namespace {

// Finds listed words by working on lower-case code points. SetWord enters a word together with its
// prefixes in one shared dictionary; Check and Format then grow a piece from a start position for
// as long as it is a key there. Check stops at the first word found, while Format looks for the
// longest one and masks it.
locale_t UnicodeCType() {
  static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

// Maps one code point to exactly one, so positions in a lower-case piece match those in the
// original text and the mask lands on the right characters. Without the locale, characters beyond
// ASCII keep their case.
char32_t Lower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  locale_t loc = UnicodeCType();
  return loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
}

// Malformed UTF-8 is read byte by byte (each byte as the code point of that value).
std::u32string Points(const std::string& text) {
  std::u32string out;
  if (Framework::DecodeUtf8(text, out)) return out;
  // A failed decode may have left some points behind.
  out.clear();
  for (unsigned char c : text) out.push_back(c);
  return out;
}

}  // namespace

// The map is never freed, so the pointer held by the reset hook stays valid; a reset empties it in
// place.
std::unordered_map<std::u32string, bool>& MaskWord::wordDict() {
  static auto* dict = [] {
    auto* d = new std::unordered_map<std::u32string, bool>();
    engine::Application::AddResetHook([d] { d->clear(); });
    return d;
  }();
  return *dict;
}

void MaskWord::SetWord(const std::string& word) {
  std::u32string lower;
  for (char32_t c : Points(word)) lower.push_back(Lower(c));
  if (lower.empty()) return;
  auto& dict = wordDict();
  // For "cat" this enters "c" and "ca" as prefixes. `emplace` leaves existing entries alone, so a
  // listed "ca" stays a word.
  for (size_t k = 1; k < lower.size(); ++k) dict.emplace(lower.substr(0, k), false);
  // Assignment, unlike `emplace`, turns an entry that was a mere prefix into a word, as when "car"
  // follows "cart".
  dict[lower] = true;
}

void MaskWord::SetWords(const std::vector<std::string>& words) {
  for (const auto& w : words) SetWord(w);
}

bool MaskWord::Check(const std::string& text) {
  auto& dict = wordDict();
  std::u32string points = Points(text);
  for (size_t i = 0; i < points.size(); ++i) {
    std::u32string piece;
    for (size_t j = i; j < points.size(); ++j) {
      piece.push_back(Lower(points[j]));
      auto it = dict.find(piece);
      // Prefixes of listed words are keys, so once a piece is missing no longer word can begin at
      // `i`.
      if (it == dict.end()) break;
      if (it->second) return false;
    }
  }
  return true;
}

std::string MaskWord::Format(const std::string& text, char32_t mask) {
  auto& dict = wordDict();
  std::u32string points = Points(text);
  for (size_t i = 0; i < points.size();) {
    std::u32string piece;
    size_t end = 0;  // one past the longest listed word from i
    for (size_t j = i; j < points.size(); ++j) {
      piece.push_back(Lower(points[j]));
      auto it = dict.find(piece);
      if (it == dict.end()) break;
      // With "ab" and "abcd" listed, "abce" is followed up to "abc" but `end` stays 2, giving
      // "**ce".
      if (it->second) end = j + 1;
    }
    if (end > 0) {
      for (size_t k = i; k < end; ++k) points[k] = mask;
      // Goes on behind the mask; a word starting inside the replaced part is not looked for.
      i = end;
    } else {
      ++i;
    }
  }
  std::string out;
  for (char32_t c : points) Framework::AppendUtf8(c, out);
  return out;
}

}  // namespace QuenlowSDK
