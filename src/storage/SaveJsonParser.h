// Parses save JSON into a document that keeps member order, in time linear in the text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace QuenlowSDK::Storage {

// The library's own order-keeping parse searches every object for an earlier member of the
// same name, which is quadratic in its size; this one appends. A repeated name therefore stays
// in the document twice; the fill takes the first for a record's field and the last for a
// dictionary's entry.
class SaveJsonParser {
 public:
  using Dom = nlohmann::ordered_json;

  // False, with `why` naming the byte where it stopped, for text that is not one JSON value.
  static bool Parse(std::string_view text, Dom& doc, std::string& why);

  // The library's event interface.
  bool null() { return Add(Dom(nullptr)); }
  bool boolean(bool v) { return Add(Dom(v)); }
  bool number_integer(int64_t v) { return Add(Dom(v)); }
  bool number_unsigned(uint64_t v) { return Add(Dom(v)); }
  bool number_float(double v, const std::string&) { return Add(Dom(v)); }
  bool string(std::string& v) { return Add(Dom(std::move(v))); }
  bool binary(Dom::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Dom::object()); }
  bool key(std::string& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Dom::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    failedAt_ = position;
    return false;
  }

 private:
  explicit SaveJsonParser(Dom& root) : root_(root) {}
  Dom* Add(Dom&& value);
  bool Open(Dom&& container) {
    open_.push_back(Add(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  Dom& root_;
  std::vector<Dom*> open_;  // the containers being filled, innermost last
  std::string key_;
  std::size_t failedAt_ = 0;
};

}  // namespace QuenlowSDK::Storage
