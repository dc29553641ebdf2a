// The name by which the story characters address the player: kept in the common save record, cut to the
// length the name window allows, and published as the localisation text "NAME" that story lines refer to.
#pragma once
#include <cstddef>
#include <string>

namespace Home::Story {

class StoryPlayerName {
 public:
  static constexpr const char* DefaultName = "Designer";
  static constexpr const char* kPlaceholder = "NAME";
  // How story lines refer to the name.
  static constexpr const char* kReference = "%{NAME}";
  // UTF-16 code units, as the name window counts them.
  static constexpr size_t kMaxUnits = 10;

  // Length of a UTF-8 text in UTF-16 code units (characters beyond U+FFFF count two).
  static size_t Utf16Length(const std::string& text);
  // The longest start of `text` of at most `maxUnits` UTF-16 code units that ends on a character boundary:
  // a character beyond U+FFFF that would be split in two is left out whole. Bytes that are not UTF-8 are
  // dropped.
  static std::string Cut(const std::string& text, size_t maxUnits = kMaxUnits);
  static bool IsNameValid(const std::string& name) { return !name.empty(); }

  // The stored name; empty without a save or a name.
  static std::string Stored();
  // Stores the default name when none is stored.
  static void EnsureStored();
  // Stores a valid name (cut to the limit) in the save record; an empty one keeps the stored name. True when the
  // stored name changed; the caller commits it.
  static bool Confirm(const std::string& text);
  // Sets "NAME" to the stored name as it stands: the name is a value, never read as a key or a reference.
  static void Publish();
  // The name story lines show: the stored one, else the word NAME.
  static std::string ForLines();
  // Every "%{NAME}" of `line` replaced by `name`; the inserted name is not scanned again.
  static std::string Fill(const std::string& line, const std::string& name);
};

}  // namespace Home::Story
