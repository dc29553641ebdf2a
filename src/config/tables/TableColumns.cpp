// Reading JSON values into the column types of design-table rows.
#include "config/tables/TableColumns.h"

#include <cmath>
#include <limits>

#include "engine/math/WholeNumber.h"

namespace Quenlow::Config::detail {

namespace {
// Converts single JSON values into the C++ types of table columns and refuses values that do not
// fit. BindRow reaches the ReadColumn overloads through each column's slot; the integer ones share
// ReadInteger, and a wrong kind of value ends in Mismatch. When a read throws, RethrowForColumn
// puts the row type and member in front of the message. Each overload assigns its output only once
// the value has been accepted, so a failed read leaves the field as it was.
[[noreturn]] void Mismatch(const nlohmann::json& v, const char* expected) {
  throw nlohmann::json::type_error::create(302, std::string("type must be ") + expected + ", but is " + v.type_name(),
                                           &v);
}

int64_t ReadInteger(const nlohmann::json& v) {
  // Unsigned first: the library counts unsigned numbers as integers too, and reading one above the signed
  // range as int64_t would wrap it.
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    // 9223372036854775807 is the largest value accepted; one more would turn negative in the cast
    // below.
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
      throw nlohmann::json::out_of_range::create(406, "integer " + std::to_string(u) + " is too large", &v);
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  // Design tools sometimes write whole numbers as 3.0.
  if (v.is_number_float()) {
    double d = v.get<double>();
    // 3.0 is returned as 3. A whole number beyond 64 bits, such as 1e30, gets the range error,
    // while 3.5 falls through to the type error.
    if (auto x = engine::WholeNumber<int64_t>(d)) return *x;
    if (std::trunc(d) == d)
      throw nlohmann::json::out_of_range::create(406, "number " + v.dump() + " does not fit 64 bits", &v);
  }
  Mismatch(v, "integer");
}
}  // namespace

void ReadColumn(const nlohmann::json& v, int32_t& out) {
  int64_t x = ReadInteger(v);
  // 3000000000 passes ReadInteger but exceeds 2147483647, so it is refused here instead of
  // wrapping to a negative number.
  if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
    throw nlohmann::json::out_of_range::create(406, "integer " + std::to_string(x) + " does not fit 32 bits", &v);
  out = static_cast<int32_t>(x);
}

void ReadColumn(const nlohmann::json& v, int64_t& out) { out = ReadInteger(v); }

void ReadColumn(const nlohmann::json& v, float& out) {
  if (!v.is_number()) Mismatch(v, "number");
  out = v.get<float>();
}

void ReadColumn(const nlohmann::json& v, double& out) {
  if (!v.is_number()) Mismatch(v, "number");
  out = v.get<double>();
}

// Numbers convert to booleans and numbers or booleans to text, as the JSON reader of the data's producer does.
void ReadColumn(const nlohmann::json& v, bool& out) {
  if (v.is_boolean()) {
    out = v.get<bool>();
  } else if (v.is_number()) {
    // Compared as a double, so 0.5 counts as true; reading it as an integer first would give
    // false.
    out = v.get<double>() != 0;
  } else {
    Mismatch(v, "boolean");
  }
}

void ReadColumn(const nlohmann::json& v, std::string& out) {
  if (v.is_string())
    out = v.get_ref<const std::string&>();
  else if (v.is_number() || v.is_boolean())
    out = v.dump();
  else
    Mismatch(v, "string");
}

void ReadColumn(const nlohmann::json& v, std::vector<int32_t>& out) {
  if (!v.is_array()) Mismatch(v, "array");
  // Filled aside and moved in at the end, so a bad element cannot leave a half-read list. A null
  // element throws, although BindRow skips a null member.
  std::vector<int32_t> list;
  list.reserve(v.size());
  for (const auto& e : v) {
    int32_t x = 0;
    ReadColumn(e, x);
    list.push_back(x);
  }
  out = std::move(list);
}

void ReadColumn(const nlohmann::json& v, std::vector<std::string>& out) {
  if (!v.is_array()) Mismatch(v, "array");
  std::vector<std::string> list;
  list.reserve(v.size());
  for (const auto& e : v) {
    // Stricter than the single text column: a number inside the list is refused, not turned into
    // text.
    if (!e.is_string()) Mismatch(e, "string");
    list.push_back(e.get<std::string>());
  }
  out = std::move(list);
}

void RethrowForColumn(std::string_view row, const std::string& member) {
  auto where = [&](const nlohmann::json::exception& e) {
    std::string text = e.what();
    // The library starts its messages with a tag like "[json.exception.type_error.302] " and
    // create adds one again, so the old tag is cut to avoid showing it twice.
    size_t tag = text.find("] ");
    return std::string(row) + "." + member + ": " + (tag == std::string::npos ? text : text.substr(tag + 2));
  };
  try {
    // Rethrows the exception being handled to learn its kind, so outside a catch block this would
    // terminate the program. Kinds not caught below pass through unchanged.
    throw;
  } catch (const nlohmann::json::out_of_range& e) {
    throw nlohmann::json::out_of_range::create(e.id, where(e), nullptr);
  } catch (const nlohmann::json::type_error& e) {
    throw nlohmann::json::type_error::create(e.id, where(e), nullptr);
  }
}

// Changes only A to Z, so bytes of UTF-8 text stay intact. BindRow folds its keys by the same
// rule; the two must agree or lookups miss.
std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace Quenlow::Config::detail
