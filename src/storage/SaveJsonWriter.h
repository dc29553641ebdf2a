// Writes save JSON text straight from the records' field lists, into one text or two at once.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace QuenlowSDK::Storage {

// Appends to the stored copy (unset strings left out) and the server's copy (unset strings
// written as null); either may be null, so one walk over the records can fill both.
// The text matches what the JSON library dumps for the same document, with invalid UTF-8
// replaced by U+FFFD so that the text always reads back.
class SaveJsonWriter {
 public:
  SaveJsonWriter(std::string* stored, std::string* withNulls) : stored_(stored), withNulls_(withNulls) {}

  // Every value is followed by a comma; closing a container takes back the last one.
  void Open(char bracket) { Put(std::string_view(&bracket, 1)); }
  void Close(char bracket) {
    CloseIn(stored_, bracket);
    CloseIn(withNulls_, bracket);
  }
  // Ends the document: takes back the comma after the outermost value.
  void Finish() {
    if (stored_) stored_->pop_back();
    if (withNulls_) withNulls_->pop_back();
  }
  // A member name that needs no escaping (a field name).
  void Name(const char* name) {
    size_t n = std::strlen(name);
    for (std::string* out : {stored_, withNulls_}) {
      if (!out) continue;
      out->push_back('"');
      out->append(name, n);
      out->append("\":", 2);
    }
  }
  void Name(std::string_view name) {
    String(name);
    Unput(':');
  }
  // A member whose value is unset: only the server's copy has it, as null.
  void UnsetMember(const char* name) {
    if (!withNulls_) return;
    withNulls_->push_back('"');
    withNulls_->append(name);
    withNulls_->append("\":null,");
  }

  void Null() { Put("null,"); }
  void Bool(bool v) { Put(v ? "true," : "false,"); }
  template <typename I>
  void Integer(I v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    *res.ptr++ = ',';
    Put(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
  }
  // The shortest text that reads back the same value, laid out as the JSON library does
  // (fixed notation from 1e-5 to below 1e15, a ".0" on whole numbers); not finite: null.
  template <typename F>
  void Floating(F v) {
    if (!std::isfinite(v)) return Null();
    char sci[48];
    auto res = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific);
    const char* p = sci;
    char out[64];
    size_t o = 0;
    if (*p == '-') out[o++] = *p++;
    char digits[32];
    int k = 0;
    for (; *p != 'e'; ++p)
      if (*p != '.') digits[k++] = *p;
    int exp10 = 0;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), res.ptr, exp10);
    int n = exp10 + 1;  // digits * 10^(n - k)
    if (k <= n && n <= 15) {
      std::memcpy(out + o, digits, static_cast<size_t>(k));
      o += static_cast<size_t>(k);
      for (int i = k; i < n; ++i) out[o++] = '0';
      out[o++] = '.';
      out[o++] = '0';
    } else if (0 < n && n <= 15) {
      std::memcpy(out + o, digits, static_cast<size_t>(n));
      o += static_cast<size_t>(n);
      out[o++] = '.';
      std::memcpy(out + o, digits + n, static_cast<size_t>(k - n));
      o += static_cast<size_t>(k - n);
    } else if (-4 < n && n <= 0) {
      out[o++] = '0';
      out[o++] = '.';
      for (int i = 0; i < -n; ++i) out[o++] = '0';
      std::memcpy(out + o, digits, static_cast<size_t>(k));
      o += static_cast<size_t>(k);
    } else {
      out[o++] = digits[0];
      if (k > 1) {
        out[o++] = '.';
        std::memcpy(out + o, digits + 1, static_cast<size_t>(k - 1));
        o += static_cast<size_t>(k - 1);
      }
      int e = n - 1;
      out[o++] = 'e';
      out[o++] = e < 0 ? '-' : '+';
      if (e < 0) e = -e;
      if (e < 10) out[o++] = '0';
      auto er = std::to_chars(out + o, out + sizeof out, e);
      o = static_cast<size_t>(er.ptr - out);
    }
    out[o++] = ',';
    Put(std::string_view(out, o));
  }

  // A JSON string: quotes, backslashes and control characters escaped, UTF-8 checked.
  void String(std::string_view s) {
    for (std::string* out : {stored_, withNulls_})
      if (out) AppendString(*out, s);
  }

 private:
  void Put(std::string_view s) {
    if (stored_) stored_->append(s);
    if (withNulls_) withNulls_->append(s);
  }
  // Replaces the comma after the last value.
  void Unput(char c) {
    if (stored_) stored_->back() = c;
    if (withNulls_) withNulls_->back() = c;
  }
  static void CloseIn(std::string* out, char bracket) {
    if (!out) return;
    if (out->back() == ',')
      out->back() = bracket;
    else
      out->push_back(bracket);
    out->push_back(',');
  }

  // Length of the valid UTF-8 sequence at s[i], or 0.
  static size_t Utf8Length(std::string_view s, size_t i) {
    auto byte = [&](size_t j) { return j < s.size() ? static_cast<unsigned char>(s[j]) : 0u; };
    auto cont = [&](size_t j) { return (byte(j) & 0xC0u) == 0x80u; };
    unsigned c = byte(i);
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
      unsigned c1 = byte(i + 1);
      unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;  // no overlong forms, no surrogates
      return c1 >= lo && c1 <= hi && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
      unsigned c1 = byte(i + 1);
      unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
      return c1 >= lo && c1 <= hi && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
  }

  static void AppendString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < s.size();) {
      auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
        ++i;
        continue;
      }
      if (c >= 0x80) {
        if (size_t n = Utf8Length(s, i)) {
          i += n;
          continue;
        }
      }
      out.append(s.data() + run, i - run);
      switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
          if (c < 0x20) {
            const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(esc, sizeof esc);
          } else {
            out.append("\xEF\xBF\xBD");  // a byte that starts no valid sequence
          }
      }
      run = ++i;
    }
    out.append(s.data() + run, s.size() - run);
    out.append("\",", 2);
  }

  std::string* stored_;
  std::string* withNulls_;
};

}  // namespace QuenlowSDK::Storage
