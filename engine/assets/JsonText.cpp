// Bounded-depth JSON parsing for data from outside.
#include "engine/assets/JsonText.h"

#include "engine/core/Application.h"
#include "engine/math/WholeNumber.h"

namespace engine {

namespace {

using json = nlohmann::json;

constexpr size_t kStopCheckEvery = 4096;  // values parsed between looks at the stop flag

// Uses the library's own parse_error type, so a stop reaches callers the way bad text does, and
// TryParseJsonText turns it into a reason instead of letting it escape.
[[noreturn]] void ThrowStopped(size_t at) {
  throw json::parse_error::create(101, at, "not read to its end: the application is stopping", nullptr);
}

// Builds the document as json::parse does, and gives up when the application is asked to stop, so that a
// large file cannot hold a frame (and the quit) for long.
class StoppableDom {
 public:
  explicit StoppableDom(json& out) : dom_(out) {}
  bool null() { return Go() && dom_.null(); }
  bool boolean(bool v) { return Go() && dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return Go() && dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Go() && dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return Go() && dom_.number_float(v, s); }
  bool string(json::string_t& v) { return Go() && dom_.string(v); }
  bool binary(json::binary_t& v) { return Go() && dom_.binary(v); }
  bool start_object(size_t n) { return Go() && dom_.start_object(n); }
  bool key(json::string_t& v) { return Go() && dom_.key(v); }
  // The end events skip Go(): their start was already counted, and after a refused event the
  // parser makes no further calls.
  bool end_object() { return dom_.end_object(); }
  bool start_array(size_t n) { return Go() && dom_.start_array(n); }
  bool end_array() { return dom_.end_array(); }
  template <typename Exception>
  bool parse_error(size_t at, const std::string& token, const Exception& e) {
    // dom_ is built with its default of throwing on errors, so bad syntax leaves sax_parse as an
    // exception here.
    return dom_.parse_error(at, token, e);
  }
  bool stopped() const { return stopped_; }

 private:
  // Counts starts, keys and values, so {"a":1} costs three events. The flag is looked at on events
  // 4096, 8192 and so on, and a false return makes sax_parse give up.
  bool Go() {
    if (++events_ % kStopCheckEvery == 0 && Application::StopRequested()) stopped_ = true;
    return !stopped_;
  }
  nlohmann::detail::json_sax_dom_parser<json> dom_;
  size_t events_ = 0;
  bool stopped_ = false;
};

}  // namespace

// With maxDepth 2, "[[1],[[2]]]" returns 6, the offset of the bracket that takes depth to 3; the
// one closed at offset 3 no longer counts.
std::optional<size_t> JsonTooDeepAt(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Steps over the escaped character, so \" does not end the string and brackets after it stay
      // text.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

nlohmann::json ParseJsonText(std::string_view text) {
  // Text with fewer than 4096 events would otherwise never look at the flag.
  if (Application::StopRequested()) ThrowStopped(0);
  if (auto at = JsonTooDeepAt(text))
    throw nlohmann::json::parse_error::create(
        101, *at + 1, "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels at byte " + std::to_string(*at),
        nullptr);
  json out;
  StoppableDom dom(out);
  json::sax_parse(text, &dom);
  // A stop ends sax_parse without an exception and leaves `out` half built, so it must be caught
  // before returning.
  if (dom.stopped()) ThrowStopped(0);
  return out;
}

std::optional<nlohmann::json> TryParseJsonText(std::string_view text, std::string& why) {
  try {
    return ParseJsonText(text);
  } catch (const nlohmann::json::exception& e) {
    why = e.what();
    return std::nullopt;
  }
}

std::optional<int32_t> JsonInt32(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    // Compared as 64-bit values: a double would round the largest ones.
    if (value.is_number_unsigned()) {
      // Non-negative integers are parsed as unsigned. Read as int64_t, 18446744073709551615 would
      // become -1 and pass the range check.
      auto u = value.get<uint64_t>();
      return u <= static_cast<uint64_t>(INT32_MAX) ? std::optional<int32_t>(static_cast<int32_t>(u)) : std::nullopt;
    }
    auto v = value.get<int64_t>();
    return v >= INT32_MIN && v <= INT32_MAX ? std::optional<int32_t>(static_cast<int32_t>(v)) : std::nullopt;
  }
  // Integers too long for 64 bits also arrive here, since the parser stores them as doubles.
  if (value.is_number_float()) return WholeNumber<int32_t>(value.get<double>());
  return std::nullopt;
}

}  // namespace engine
