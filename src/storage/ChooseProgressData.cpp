// Reading the compared numbers out of a profile.
#include "storage/ChooseProgressData.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "sdk/util/DebugUtil.h"
#include "storage/StorageJson.h"
#include "storage/records/StorageSafeCount.h"

namespace {
using namespace QuenlowSDK::Storage;
using detail::ReadValue;

// The member at `path` (record, then field names) and its dotted path in `where`; null when it is absent.
// Throws when a step on the way is no object.
const SaveDom* Member(const SaveDom& root, std::initializer_list<const char*> path, std::string& where) {
  where.clear();
  const SaveDom* found = &root;
  for (const char* name : path) {
    // The check runs before the name is appended, so the message names the parent at fault: if
    // tarvelDiamond holds a number, looking up _vc0 throws for "StorageTarv.tarvelDiamond".
    if (found && !found->is_object())
      throw StorageFormatError(where.empty() ? "the profile is not an object" : "save member '" + where + "' is not an object");
    where += where.empty() ? name : std::string(".") + name;
    // Once a step is absent the loop only goes on extending the path, so a caller can report the
    // full dotted name.
    if (!found) continue;
    auto it = found->find(name);
    found = it == found->end() ? nullptr : &*it;
  }
  return found;
}

template <typename T>
void Read(const SaveDom& root, std::initializer_list<const char*> path, T& out) {
  std::string where;
  const SaveDom* node = Member(root, path, where);
  if (!node) throw StorageFormatError("save member '" + where + "' is missing");
  ReadValue(*node, out, where);
}
}  // namespace

ChooseProgressData::ChooseProgressData(const std::string& text) {
  try {
    json = SaveDom::parse(text);
    Read(json, {"StorageCommon", "updatedAt"}, Time);
    Read(json, {"StorageM3Game", "played_level_count"}, Level);
    std::string where;
    // Looked up without Read because an absent flag is no error: masked then stays false and the
    // plain diamond member is read.
    const SaveDom* merged = Member(json, {"StorageTarv", "mergedDiamond"}, where);
    bool masked = false;
    if (merged) ReadValue(*merged, masked, where);
    if (!masked) {
      Read(json, {"StorageTarv", "diamond"}, DiamoNum);
    } else {
      double first = 0;
      int32_t second = 0;
      Read(json, {"StorageTarv", "tarvelDiamond", "_vc0"}, first);
      // Written as a negated comparison so that NaN, which compares false, is refused along with
      // magnitudes above FLT_MAX; the cast to float below needs a value in range.
      if (!(std::fabs(first) <= FLT_MAX))
        throw StorageFormatError("save member 'StorageTarv.tarvelDiamond._vc0' is not a single-precision number");
      Read(json, {"StorageTarv", "tarvelDiamond", "_vc1"}, second);
      DiamoNum = QuenlowSDK::Storage::detail::MaskedGet(static_cast<float>(first), second);
    }
  } catch (const nlohmann::json::parse_error& e) {
    // This handler has to precede the std::exception one, which is its base class and would
    // otherwise take parse errors too.
    QuenlowSDK::DebugUtil::LogError("ChooseProgressData: the profile is not JSON (byte {0})", e.byte);
  } catch (const std::exception& e) {
    QuenlowSDK::DebugUtil::LogError("ChooseProgressData: {0} in the profile", e.what());
  }
}
