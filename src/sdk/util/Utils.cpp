// SDK clock, text, random and link utilities.
#include "sdk/util/Utils.h"

#include <utility>

#include <iterator>

#include <algorithm>

#include <cmath>
#include <cstdlib>

#include <openssl/evp.h>

#include "engine/core/Random.h"
#include "framework/utils/TextFormat.h"
#include "framework/utils/Utf8.h"
#include "sdk/util/DebugUtil.h"

namespace QuenlowSDK {

// Gathers helpers for time, text, random choice, links and stored values, mostly thin layers over
// the engine's clock, random source, preferences and web requests. Clock values are UTC
// milliseconds, while several methods take or return whole seconds, so the unit has to be checked
// at each call. The one thing kept between calls is the cipher pair: SetLocalCipher has to run
// before SaveToLocal, and before ReadFromLocal meets a stored key.
int64_t Utils::GetTimeStamp() { return engine::WallClock::NowUtcMs(); }

// Rounds to the nearest second, halves to even in the default mode: 1500 ms gives 2 and 2500 ms
// also gives 2.
int64_t Utils::TotalSeconds() { return static_cast<int64_t>(std::nearbyint(GetTimeStamp() / 1000.0)); }

// Keeps the fraction, and turns negative once the moment has passed.
double Utils::Countdown(int64_t seconds) { return static_cast<double>(seconds) - GetTimeStamp() / 1000.0; }

namespace {
int64_t MsOf(const engine::WallClock::DateTime& d) {
  return engine::WallClock::FromDateTime(d.year, d.month, d.day, d.hour, d.minute, d.second, d.millisecond);
}
}  // namespace

// The fields are set against the UTC clock, so `dt` has to hold UTC, not local time.
double Utils::Countdown(const engine::WallClock::DateTime& dt) {
  return static_cast<double>(MsOf(dt) - engine::WallClock::NowUtcMs()) / 1000.0;
}

// The cast drops what is below a millisecond: 1.2345 s adds 1234 ms. The result is in UTC.
engine::WallClock::DateTime Utils::ParseTimeFromNow(double countdown) {
  return engine::WallClock::ToDateTime(engine::WallClock::NowUtcMs() + static_cast<int64_t>(countdown * 1000.0));
}

double Utils::PastTime(const engine::WallClock::DateTime& pastTime) {
  return static_cast<double>(engine::WallClock::NowUtcMs() - MsOf(pastTime)) / 1000.0;
}

std::string Utils::GetDateString() { return engine::WallClock::FormatDefault(engine::WallClock::LocalNow()); }

// UtcToLocalMs(0) yields the local zone's offset, as it was at time 0; taking it off turns local
// fields into UTC.
int64_t Utils::GetTimeStamp(const engine::WallClock::DateTime& date, bool isUtc) {
  return MsOf(date) - (isUtc ? 0 : engine::WallClock::UtcToLocalMs(0));
}

engine::WallClock::DateTime Utils::ParseTime(int64_t seconds) { return engine::WallClock::ToDateTime(seconds * 1000); }

engine::WallClock::DateTime Utils::ParseTimeMilliSecond(int64_t milliseconds) {
  return engine::WallClock::ToDateTime(milliseconds);
}

engine::WallClock::DateTime Utils::Now() { return engine::WallClock::UtcNow(); }

int32_t Utils::GetDayInterval(int64_t seconds1, int64_t seconds2) {
  return std::abs(GetDayBySeconds(seconds1) - GetDayBySeconds(seconds2));
}

// The next UTC midnight in seconds: at 90000 s the day number is 1, so the result is 2 * 86400 =
// 172800. Exactly at midnight it is the following one.
int64_t Utils::GetTomorrowTimestamp() { return (GetTimeStamp() / 1000 / 86400 + 1) * 86400; }

// `timeStamp` is in milliseconds; it is shifted to local time first because the formatter prints
// the fields it is given.
std::string Utils::GetTimeStampDateString(int64_t timeStamp, const std::string& format) {
  return TextFormat::FormatDateTime(engine::WallClock::ToDateTime(engine::WallClock::UtcToLocalMs(timeStamp)), format);
}

namespace {

bool Contains(const std::string& text, const char* token) { return text.find(token) != std::string::npos; }

void ReplaceAll(std::string& text, const std::string& token, const std::string& with) {
  // Steps over the inserted text, so a replacement that contained the token would not be replaced
  // again.
  for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size()))
    text.replace(at, token.size(), with);
}

// One unit: the two-letter token with a leading zero below ten (`pad`), else the one-letter token.
void FillUnit(std::string& text, const char* two, const char* one, int32_t value, bool pad) {
  // The two-letter token is looked for first, since "%d" is also found inside "%dd".
  if (Contains(text, two))
    ReplaceAll(text, two, (pad ? "0" : "") + std::to_string(value));
  else if (Contains(text, one))
    ReplaceAll(text, one, std::to_string(value));
}

}  // namespace

// Each unit starts as the whole span and is cut down only when the next larger unit is in the
// format. So 3661 s reads "01:01:01" with "%hh:%mm:%ss" but "61:01" with "%mm:%ss".
std::string Utils::GetTimeString(std::string format, int32_t seconds) {
  int32_t d = seconds / 86400, h = seconds / 3600, m = seconds / 60, s = seconds;
  int32_t ms = static_cast<int32_t>(static_cast<uint32_t>(seconds) * 1000u);  // wraps as 32-bit arithmetic does
  // Must be asked before FillUnit, which replaces the tokens; the same holds for the units below.
  bool hadDays = Contains(format, "%dd") || Contains(format, "%d");
  // 863999 is the last second of nine full days, so this is the same below-ten rule as for the
  // other units.
  FillUnit(format, "%dd", "%d", d, seconds <= 863999);
  if (hadDays) h %= 24;
  bool hadHours = Contains(format, "%hh") || Contains(format, "%h");
  FillUnit(format, "%hh", "%h", h, h <= 9);
  if (hadHours) m %= 60;
  bool hadMinutes = Contains(format, "%mm") || Contains(format, "%m");
  FillUnit(format, "%mm", "%m", m, m <= 9);
  if (hadMinutes) s %= 60;
  bool hadSeconds = Contains(format, "%ss") || Contains(format, "%s");
  FillUnit(format, "%ss", "%s", s, s <= 9);
  if (hadSeconds) ms %= 1000;
  if (Contains(format, "ms")) ReplaceAll(format, "%ms", std::to_string(ms));
  return format;
}

std::string Utils::FormatSize(double fBytes) {
  if (fBytes <= 0) return "0K";
  // Small sizes are lifted to 0.1K, which one decimal would otherwise show as 0.0K. Above that,
  // 1536 gives 1.5K and 1048576 gives 1.0M.
  if (fBytes < 102.4) return "0.1K";
  if (fBytes < 1048576) return TextFormat::Format("{0:F1}K", fBytes / 1024.0);
  return TextFormat::Format("{0:F1}M", fBytes / 1048576.0);
}

// The digest is taken over ASCII: each other character counts as one '?', so "é" is hashed as a
// single byte, not as its two UTF-8 bytes. The result is 32 upper-case hexadecimal digits.
std::string Utils::GetMD5Hash(const std::string& input) {
  std::u32string points;
  std::string ascii;
  if (Framework::DecodeUtf8(input, points)) {
    for (char32_t c : points) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  } else {
    for (char c : input) ascii.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(ascii.data(), ascii.size(), digest, &length, EVP_md5(), nullptr);
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(digits[digest[i] >> 4]);
    out.push_back(digits[digest[i] & 15]);
  }
  return out;
}

// Draws `r` from 0 up to but excluding the sum and returns the first id whose running total
// exceeds it. For weights 10:1 and 20:3 the sum is 4, so 0 picks 10 and 1 to 3 pick 20. An empty
// map gives 0, and weights that are all zero give the last id.
int32_t Utils::RandomByWeight(const tsl::ordered_map<int32_t, int32_t>& idWeights) {
  if (idWeights.empty()) return 0;
  // Summed in 64 bits because 32-bit weights can exceed that range together; the draw is capped to
  // what Range accepts.
  int64_t sum = 0;
  for (const auto& [id, weight] : idWeights) sum += weight;
  int64_t r = sum > 0 ? engine::Random::Range(0, static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX))) : 0;
  int64_t running = 0;
  for (const auto& [id, weight] : idWeights) {
    running += weight;
    if (r < running) return id;
  }
  return std::prev(idWeights.end())->first;
}

// Same draw as above, but the answer is a position. An empty list and one of zero weights both
// give 0, so a caller must test for emptiness before indexing.
int32_t Utils::RandomByWeight(const std::vector<int32_t>& weightList) {
  int64_t sum = 0;
  for (int32_t w : weightList) sum += w;
  int64_t r = sum > 0 ? engine::Random::Range(0, static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX))) : 0;
  int64_t running = 0;
  for (size_t i = 0; i < weightList.size(); ++i) {
    running += weightList[i];
    if (r < running) return static_cast<int32_t>(i);
  }
  return 0;
}

// Both ends are included: 3 and 5 give 3, 4, 5 in random order. A reversed range gives an empty
// list.
std::vector<int32_t> Utils::GetRandomList(int32_t beginInt, int32_t endInt) {
  std::vector<int32_t> out;
  if (endInt < beginInt) return out;
  // The counter is 64 bits wide, as a 32-bit one would overflow when `endInt` is INT32_MAX.
  for (int64_t v = beginInt; v <= endInt; ++v) out.push_back(static_cast<int32_t>(v));
  for (size_t p = 0; p < out.size(); ++p) {
    // Picks from the places not yet settled, `p` itself included, so a value may stay where it is
    // and settled ones are not moved again.
    size_t q = static_cast<size_t>(engine::Random::Range(static_cast<int32_t>(p), static_cast<int32_t>(out.size())));
    std::swap(out[p], out[q]);
  }
  return out;
}

// Reads what follows the first '?', or the whole text without one. "x?a=1&b" gives a = "1" and b =
// "". Order and repeated names are kept, and percent escapes are left as they are.
NameValueCollection Utils::ParseQueryString(const std::string& s) {
  NameValueCollection out;
  size_t q = s.find('?');
  std::string rest = q == std::string::npos ? s : s.substr(q + 1);
  auto split = [](const std::string& text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
      // At least one part is pushed even for an empty text, which is why `pair[0]` below exists.
      size_t next = text.find(at, start);
      parts.push_back(text.substr(start, next == std::string::npos ? std::string::npos : next - start));
      if (next == std::string::npos) break;
      start = next + 1;
    }
    return parts;
  };
  for (const auto& piece : split(rest, '&')) {
    auto pair = split(piece, '=');
    std::string name = pair[0];
    std::string value = pair.size() == 2 ? pair[1] : "";
    DebugUtil::Log("vp = {0}", piece);
    DebugUtil::Log("key = {0} value = {1}", name, value);
    // Moves both strings away, so the log lines have to come before it.
    out.emplace_back(std::move(name), std::move(value));
  }
  return out;
}

}  // namespace QuenlowSDK

#include <cerrno>
#include <charconv>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/net/WebRequest.h"
#include "sdk/platform/QuenlowNativeBridge.h"

namespace QuenlowSDK {

std::string Utils::FormatNumber(int64_t num) { return TextFormat::Format("{0:N0}", num); }
std::string Utils::FormatNumber(float num) { return TextFormat::Format("{0:N0}", num); }
std::string Utils::FormatMoney(double num) { return TextFormat::Format("{0:C2}", num); }

namespace {
#include "sdk/util/UnicodeOther.inc"

// The Unicode category Other: control, format, surrogate and private-use characters and the unassigned
// code points, looked up in the character database's ranges.
bool IsOther(char32_t c) {
  const auto* end = std::end(kUnicodeOther);
  // Finds the first range starting after `c`; the one before it is then the sole candidate. This
  // needs the table sorted by start and free of overlaps.
  const auto* at = std::upper_bound(std::begin(kUnicodeOther), end, c,
                                    [](char32_t v, const std::pair<char32_t, char32_t>& r) { return v < r.first; });
  return at != std::begin(kUnicodeOther) && c <= std::prev(at)->second;
}
}  // namespace

// Keeps the original bytes of accepted characters and drops the rest; control characters go too,
// so a tab or line break between "a" and "b" leaves "ab".
std::string Utils::Validate(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length; 0 marks a byte that cannot start a character.
    size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    std::u32string cp;
    if (length == 0 || i + length > text.size() || !Framework::DecodeUtf8(std::string_view(text).substr(i, length), cp) ||
        cp.size() != 1) {
      // Moves one byte, not `length`: for 0xE4 followed by "A" just the 0xE4 is lost.
      ++i;  // not a character: dropped
      continue;
    }
    if (!IsOther(cp[0])) out.append(text, i, length);
    i += length;
  }
  return out;
}

// Lays the JSON out with an indent of four; object members come out sorted by name. An empty text
// and a JSON null are returned as given.
std::string Utils::ConvertJsonString(const std::string& str) {
  if (str.empty()) return str;
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(str);
  } catch (const nlohmann::json::exception& e) {
    throw std::invalid_argument(std::string("ConvertJsonString: not JSON (") + e.what() + ")");
  }
  if (parsed.is_null()) return str;
  return parsed.dump(4);
}

std::string Utils::PlayerIdToString(uint64_t playerId) {
  // 64 bits need at most 16 hexadecimal digits, so the conversion always fits.
  char text[17];
  auto end = std::to_chars(text, text + sizeof text, playerId + kPlayerIdDisplayOffset, 16).ptr;
  return std::string(text, end);
}

// Reverses PlayerIdToString. The whole text must be hexadecimal digits, so a trailing blank or an
// "0x" prefix is refused, as is a number beyond 64 bits.
std::optional<uint64_t> Utils::StringToPlayerId(const std::string& str) {
  uint64_t value = 0;
  auto [end, error] = std::from_chars(str.data(), str.data() + str.size(), value, 16);
  // Values below the offset are refused because the unsigned subtraction would wrap to a huge id.
  if (str.empty() || error != std::errc() || end != str.data() + str.size() || value < kPlayerIdDisplayOffset)
    return std::nullopt;
  return value - kPlayerIdDisplayOffset;
}

namespace {
// A local static is built on first use, so it is ready even for a caller running during static
// initialisation.
Utils::LocalCipher& localCipher() {
  static Utils::LocalCipher cipher;
  return cipher;
}
}  // namespace

void Utils::SetLocalCipher(LocalCipher cipher) { localCipher() = std::move(cipher); }

// Without a cipher it throws before touching the preferences, so the plain value is not stored.
void Utils::SaveToLocal(const std::string& key, const std::string& data) {
  if (!localCipher().encipher) throw std::logic_error("SaveToLocal: no cipher for stored values");
  engine::Prefs::SetString(key, localCipher().encipher(data));
}

std::string Utils::ReadFromLocal(const std::string& key, const std::string& defaultData) {
  // Tested before the cipher, so a missing key works without one; the default is returned as it
  // is, not deciphered.
  if (!engine::Prefs::HasKey(key)) return defaultData;
  if (!localCipher().decipher) throw std::logic_error("ReadFromLocal: no cipher for stored values");
  return localCipher().decipher(engine::Prefs::GetString(key));
}

std::shared_ptr<engine::http::WebRequest> Utils::WWWLoadText(const std::string& fileName,
                                                             std::function<void(const WWWText&)> done) {
  auto request = engine::http::WebRequest::Get(fileName);
  request->Send([done = std::move(done)](engine::http::WebRequest& r) {
    WWWText result;
    result.status = r.response().statusCode;
    // A finished request can still carry a failing status, so both are needed. Such a reply reads
    // "HTTP 404"; a request that did not finish reports its own error text.
    result.ok = r.state() == engine::http::RequestState::Finished && r.response().IsSuccess();
    if (result.ok)
      result.text = r.response().body;
    else
      result.error = r.state() == engine::http::RequestState::Finished ? "HTTP " + std::to_string(result.status)
                                                                        : r.error();
    if (done) done(result);
  });
  return request;
}

bool Utils::IsDiskFull(const std::exception* ex) {
  // Gives null for a null `ex` and for other exception types alike, and both answer false.
  const auto* system = dynamic_cast<const std::system_error*>(ex);
  if (!system) return false;
  const int value = system->code().value();
  // The codes are compared by number, without regard to the error category; the casts turn the
  // unsigned constants into the negative values a signed code holds.
  return value == ENOSPC || value == EDQUOT || value == static_cast<int32_t>(0x80070027u) ||
         value == static_cast<int32_t>(0x80070070u);
}

void Utils::GetADIDByPlatformAsync(std::function<void(const std::string&, bool, const std::string&)> callback) {
  QuenlowNativeBridge::RequestAdvertisingIdentifier(std::move(callback));
}

// Turns the building to the nearest quarter turn about y and leaves x and z alone: 100 becomes 90,
// exactly 45 becomes 0, and 330 goes to 0.
void Utils::AmendBuildingRotation(engine::Transform& building) {
  auto euler = building.localEulerAngles();
  float y = std::fmod(euler.y, 360.0f);
  // `fmod` keeps the sign of its input, so -30 has to be lifted to 330 before the comparisons.
  if (y < 0) y += 360.0f;
  euler.y = y <= 45 ? 0.0f : y <= 135 ? 90.0f : y <= 225 ? 180.0f : y <= 315 ? 270.0f : 0.0f;
  building.SetLocalEulerAngles(euler);
}

void Utils::JumpToAnimation(engine::Animator& animator, const std::string& stateName, float normalizedTime,
                            int32_t layer) {
  // Play takes the layer before the time, the reverse of this method's own order.
  animator.Play(stateName, layer, normalizedTime);
}

}  // namespace QuenlowSDK
