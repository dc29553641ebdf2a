// SDK utilities: the clock and calendar in UTC, duration texts, sizes, number formats, cleaned and re-indented
// texts, display ids, weighted random choice, the link query parser, digests, arrays, enciphered stored values,
// text downloads and the engine object helpers.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "engine/core/Clock.h"

namespace engine {
class Transform;
class Animator;
namespace http {
class WebRequest;
}
}  // namespace engine

namespace QuenlowSDK {

// The name-value pairs of a link's query, in their order; a name may occur more than once.
using NameValueCollection = std::vector<std::pair<std::string, std::string>>;

class Utils {
 public:
  // UTC milliseconds since 1970-01-01. Not local: delays, freezes and stored expiry times
  // must not jump when the zone's offset changes (summer time).
  static int64_t GetTimeStamp();
  static int64_t GetTimeStampSeconds() { return GetTimeStamp() / 1000; }
  static int64_t TotalSeconds();
  static int64_t TotalMilliseconds() { return GetTimeStamp(); }
  // Seconds from now to the UNIX time `seconds`; negative once it has passed.
  static double Countdown(int64_t seconds);
  // Seconds from now (UTC) to the UTC date-time `dt`; negative once it has passed.
  static double Countdown(const engine::WallClock::DateTime& dt);
  // The UTC date-time `countdown` seconds after now.
  static engine::WallClock::DateTime ParseTimeFromNow(double countdown);
  // Seconds from the UTC date-time `pastTime` to now.
  static double PastTime(const engine::WallClock::DateTime& pastTime);
  // The local date-time now in the general date and time form ("3/7/2024 4:05:09 PM").
  static std::string GetDateString();
  // Milliseconds from the epoch to `date`, truncated: a UTC date from the UTC epoch, a local one from the epoch
  // in the device's zone.
  static int64_t GetTimeStamp(const engine::WallClock::DateTime& date, bool isUtc);
  // The UTC date-time 1970-01-01 00:00:00 UTC plus `seconds`.
  static engine::WallClock::DateTime ParseTime(int64_t seconds);
  static engine::WallClock::DateTime ParseTimeMilliSecond(int64_t milliseconds);
  static engine::WallClock::DateTime Now();
  // UTC day numbers.
  static int32_t GetDayBySeconds(int64_t seconds) { return static_cast<int32_t>(seconds / 86400); }
  static int32_t GetDayInterval(int64_t seconds1, int64_t seconds2);
  static bool IsSameDay(int64_t seconds1, int64_t seconds2) { return GetDayInterval(seconds1, seconds2) == 0; }
  // UNIX seconds of the next UTC midnight.
  static int64_t GetTomorrowTimestamp();
  // Milliseconds since 1970-01-01 UTC shown in the device's local time, with the zone's offset at that
  // date (a summer date in summer time, a winter date in winter time), in a date-time pattern.
  static std::string GetTimeStampDateString(int64_t timeStamp, const std::string& format);

  // Fills "%dd"/"%d" days, "%hh"/"%h" hours, "%mm"/"%m" minutes, "%ss"/"%s" seconds and "%ms"; a unit
  // whose larger unit has no token keeps its total ("%m:%ss" of 3,725 s is 62:05).
  static std::string GetTimeString(std::string format, int32_t seconds);
  // "0K", "0.1K", "{0:F1}K" below 1 MiB, else "{0:F1}M".
  static std::string FormatSize(double fBytes);
  static std::string GetLevelDisplay(int32_t levelId) { return std::to_string(levelId % 100); }
  // MD5 of the text as ASCII (other characters count as "?"), 32 upper-case hexadecimal digits.
  static std::string GetMD5Hash(const std::string& input);

  // The id of the first entry at which a draw below the weights' sum falls; the last id when every weight
  // is 0, and 0 for no entries.
  static int32_t RandomByWeight(const tsl::ordered_map<int32_t, int32_t>& idWeights);
  // The same over a list, answering the index; 0 when none qualifies.
  static int32_t RandomByWeight(const std::vector<int32_t>& weightList);
  // beginInt..endInt inclusive, shuffled; empty when endInt < beginInt.
  static std::vector<int32_t> GetRandomList(int32_t beginInt, int32_t endInt);

  // The query after the first "?", split at "&" and "=": a piece of exactly two parts is (name, value),
  // any other (first part, ""). Nothing is percent-decoded.
  static NameValueCollection ParseQueryString(const std::string& s);

  // "{0:N0}": group separators, no decimals.
  static std::string FormatNumber(int64_t num);
  static std::string FormatNumber(float num);
  // "C2": the game's culture's currency format with two decimals ("$1,234.50", "-$0.99").
  static std::string FormatMoney(double num);
  // `text` without the characters of the Unicode category Other (control, format, surrogate, private use,
  // unassigned); text that is not UTF-8 keeps its valid characters only.
  static std::string Validate(const std::string& text);
  // `str` as indented JSON (4 blanks a level); unchanged when it is empty or the JSON null. Throws
  // std::invalid_argument for text that is not JSON.
  static std::string ConvertJsonString(const std::string& str);

  // The player's display id: the id plus a fixed offset, in lower-case hexadecimal; and back (none for text
  // that is not hexadecimal or reads below the offset or past 64 bits).
  static constexpr uint64_t kPlayerIdDisplayOffset = 0x5A3C1F;
  static std::string PlayerIdToString(uint64_t playerId);
  static std::optional<uint64_t> StringToPlayerId(const std::string& str);

  // A new array of `array`'s elements followed by `item`.
  template <typename T>
  static std::vector<T> ArrayAdd(const std::vector<T>& array, T item) {
    std::vector<T> out(array);
    out.push_back(std::move(item));
    return out;
  }
  // The first element for which `condition` holds, else the empty element.
  template <typename T, typename Condition>
  static T ArrayFind(const std::vector<T>& array, Condition condition) {
    for (const auto& item : array)
      if (condition(item)) return item;
    return T{};
  }
  // The index of that element, else -1.
  template <typename T, typename Condition>
  static int32_t ArrayFindIndex(const std::vector<T>& array, Condition condition) {
    for (size_t i = 0; i < array.size(); ++i)
      if (condition(array[i])) return static_cast<int32_t>(i);
    return -1;
  }
  // The elements' texts joined by ",".
  template <typename T>
  static std::string ArrayToString(const std::vector<T>& array) {
    std::string out;
    for (size_t i = 0; i < array.size(); ++i) {
      if (i) out += ",";
      if constexpr (std::is_convertible_v<T, std::string>)
        out += std::string(array[i]);
      else
        out += std::to_string(array[i]);
    }
    return out;
  }

  // The stored values' cipher (the save data's, with Base64), registered by the game.
  struct LocalCipher {
    std::function<std::string(const std::string& plain)> encipher;
    std::function<std::string(const std::string& stored)> decipher;
  };
  static void SetLocalCipher(LocalCipher cipher);
  // Enciphers `data` and keeps it in the stored settings under `key` (not flushed). Throws
  // std::logic_error without a registered cipher, and the cipher's failure (an empty text among them).
  static void SaveToLocal(const std::string& key, const std::string& data);
  // `defaultData` when nothing is stored under `key`, else the deciphered text; throws the cipher's failure
  // when the stored text does not decipher.
  static std::string ReadFromLocal(const std::string& key, const std::string& defaultData);

  // A text download's outcome: the status, and the body only when the request succeeded.
  struct WWWText {
    bool ok = false;
    int32_t status = 0;
    std::string text;
    std::string error;
  };
  // GET `fileName` without holding up the frame; `done` runs on the main thread when it has ended. It does not
  // wait in place: requests complete in the player loop, so a caller blocked on the main thread would wait forever.
  static std::shared_ptr<engine::http::WebRequest> WWWLoadText(const std::string& fileName,
                                                                std::function<void(const WWWText&)> done);
  // The platform's two disk-full result codes (0x80070027, 0x80070070); also the POSIX "no space" errors.
  static bool IsDiskFull(const std::exception* ex);
  // The advertising identifier from the native side: (id, success, error).
  static void GetADIDByPlatformAsync(std::function<void(const std::string&, bool, const std::string&)> callback);

  // Snaps the local rotation about the vertical axis to the nearest quarter turn below the half-way marks
  // (<=45 -> 0, <=135 -> 90, <=225 -> 180, <=315 -> 270, else 0); x and z are kept.
  static void AmendBuildingRotation(engine::Transform& building);
  static void JumpToAnimation(engine::Animator& animator, const std::string& stateName, float normalizedTime,
                              int32_t layer);
};

}  // namespace QuenlowSDK
