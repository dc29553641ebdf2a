// The player's story name: length rule, storage and the "NAME" text.
#include "home/story/StoryPlayerName.h"

#include <stdexcept>

#include "services/LocalizationManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageCommon.h"

namespace Home::Story {

namespace {

using QuenlowSDK::Storage::StorageCommon;
using QuenlowSDK::Storage::StorageManager;

// Keeps the player's story name in the common save record and turns it into text for story lines.
// Reads and writes go through Common, which gives null until storage exists, is initialised and
// holds the record; callers then see an empty name and store nothing. Confirm cuts its input
// before comparing and storing; neither it nor EnsureStored commits the save or calls Publish.
StorageCommon* Common() {
  if (!Framework::Manager<StorageManager>::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  try {
    return StorageManager::Instance()->GetStorage<StorageCommon>();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
}

// The length in bytes of the well-formed UTF-8 character at `i` and the UTF-16 units it takes; 0 bytes for a
// byte that starts none.
std::pair<size_t, size_t> CharAt(const std::string& s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  size_t len = 0;
  uint32_t cp = 0;
  if (b < 0x80) return {1, 1};
  if ((b & 0xE0) == 0xC0) len = 2, cp = b & 0x1F;
  else if ((b & 0xF0) == 0xE0) len = 3, cp = b & 0x0F;
  else if ((b & 0xF8) == 0xF0) len = 4, cp = b & 0x07;
  else return {0, 0};
  if (i + len > s.size()) return {0, 0};
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return {0, 0};
    // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9, which is
    // two bytes and one unit.
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
  return {len, cp >= 0x10000 ? 2 : 1};
}

}  // namespace

size_t StoryPlayerName::Utf16Length(const std::string& text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    auto [bytes, n] = CharAt(text, i);
    // A byte that starts no character still moves the index by one, so the loop ends; it adds no
    // units.
    i += bytes ? bytes : 1;
    units += n;
  }
  return units;
}

std::string StoryPlayerName::Cut(const std::string& text, size_t maxUnits) {
  std::string out;
  size_t units = 0;
  for (size_t i = 0; i < text.size();) {
    auto [bytes, n] = CharAt(text, i);
    if (!bytes) {
      ++i;
      continue;
    }
    // Stops instead of skipping, so nothing after the first character that does not fit is taken:
    // nine letters and an emoji need 11 units, and a limit of 10 keeps the nine letters.
    if (units + n > maxUnits) break;
    out.append(text, i, bytes);
    units += n;
    i += bytes;
  }
  return out;
}

std::string StoryPlayerName::Stored() {
  StorageCommon* common = Common();
  return common ? common->Name().value_or(std::string()) : std::string();
}

void StoryPlayerName::EnsureStored() {
  StorageCommon* common = Common();
  if (common && common->Name().value_or(std::string()).empty()) common->SetName(std::string(DefaultName));
}

bool StoryPlayerName::Confirm(const std::string& text) {
  const std::string name = Cut(text);
  StorageCommon* common = Common();
  // The cut text is compared, so a longer entry that shortens to the stored name counts as no
  // change.
  if (!IsNameValid(name) || !common || common->Name().value_or(std::string()) == name) return false;
  common->SetName(name);
  return true;
}

void StoryPlayerName::Publish() { LocalizationManager::Instance()->SetText(kPlaceholder, Stored()); }

std::string StoryPlayerName::ForLines() {
  std::string name = Stored();
  return name.empty() ? std::string(kPlaceholder) : name;
}

std::string StoryPlayerName::Fill(const std::string& line, const std::string& name) {
  const std::string ref = kReference;
  std::string out;
  size_t from = 0;
  for (size_t at = line.find(ref); at != std::string::npos; at = line.find(ref, from)) {
    out.append(line, from, at - from);
    out += name;
    // In "Hi %{NAME}!" the reference is at 3 and seven bytes long, so copying resumes at 10 with
    // "!".
    from = at + ref.size();
  }
  out.append(line, from, std::string::npos);
  return out;
}

}  // namespace Home::Story
