// Writes save JSON text straight from the records' field lists, into one text or two at once.
#pragma once
#include <algorithm>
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
  SaveJsonWriter(const SaveJsonWriter&) = delete;
  SaveJsonWriter& operator=(const SaveJsonWriter&) = delete;
  // Each text ends where the writing stopped, finished or not.
  ~SaveJsonWriter() {
    stored_.Trim();
    withNulls_.Trim();
  }

  // Every value is followed by a comma; closing a container takes back the last one.
  void Open(char bracket) { Put(std::string_view(&bracket, 1)); }
  void Close(char bracket) {
    stored_.Close(bracket);
    withNulls_.Close(bracket);
  }
  // Ends the document: takes back the comma after the outermost value.
  void Finish() {
    stored_.Pop();
    withNulls_.Pop();
    stored_.Trim();
    withNulls_.Trim();
  }
  // A member name that needs no escaping (a field name).
  void Name(const char* name) {
    size_t n = std::strlen(name);
    for (Sink* out : {&stored_, &withNulls_}) {
      if (!*out) continue;
      char* p = out->Room(n + 3);
      *p = '"';
      Sink::Copy(p + 1, name, n);
      p[n + 1] = '"';
      p[n + 2] = ':';
      out->Advance(n + 3);
    }
  }
  void Name(std::string_view name) {
    String(name);
    Unput(':');
  }
  // A member whose value is unset: only the server's copy has it, as null.
  void UnsetMember(const char* name) {
    if (!withNulls_) return;
    withNulls_.Push('"');
    withNulls_.Write(name, std::strlen(name));
    withNulls_.Write("\":null,", 7);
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
    for (Sink* out : {&stored_, &withNulls_})
      if (*out) AppendString(*out, s);
  }

 private:
  // Writes into the text's own storage: it is sized ahead of the writing and cut to what was written at the
  // end, so the many short pieces of a save are plain stores rather than calls that grow a string.
  class Sink {
   public:
    explicit Sink(std::string* text) : text_(text), pos_(text ? text->size() : 0) {
      if (text_) text_->resize(std::max(text_->capacity(), pos_ + kSlack));
    }
    explicit operator bool() const { return text_ != nullptr; }
    // Where the next n bytes go; kSlack bytes past them may be written too.
    char* Room(size_t n) {
      if (text_->size() - pos_ < n + kSlack) Grow(n);
      return text_->data() + pos_;
    }
    void Advance(size_t n) { pos_ += n; }
    void Write(const char* p, size_t n) {
      Copy(Room(n), p, n);
      pos_ += n;
    }
    void Push(char c) {
      *Room(1) = c;
      ++pos_;
    }
    char& Back() { return (*text_)[pos_ - 1]; }
    void Pop() {
      if (text_) --pos_;
    }
    void Close(char bracket) {
      if (!text_) return;
      if (Back() == ',')
        Back() = bracket;
      else
        Push(bracket);
      Push(',');
    }
    void Trim() {
      if (text_ && text_->size() != pos_) text_->resize(pos_);
    }
    // Short pieces move in two overlapping words, which Room's slack allows.
    static void Copy(char* to, const char* from, size_t n) {
      if (n > 16) {
        std::memcpy(to, from, n);
      } else if (n >= 8) {
        uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + n - 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + n - 8, &b, 8);
      } else if (n >= 4) {
        uint32_t a, b;
        std::memcpy(&a, from, 4);
        std::memcpy(&b, from + n - 4, 4);
        std::memcpy(to, &a, 4);
        std::memcpy(to + n - 4, &b, 4);
      } else {
        for (size_t i = 0; i < n; ++i) to[i] = from[i];
      }
    }

   private:
    static constexpr size_t kSlack = 64;
    void Grow(size_t n) { text_->resize(std::max(text_->size() * 2, pos_ + n + kSlack)); }
    std::string* text_;
    size_t pos_;
  };

  void Put(std::string_view s) {
    if (stored_) stored_.Write(s.data(), s.size());
    if (withNulls_) withNulls_.Write(s.data(), s.size());
  }
  // Replaces the comma after the last value.
  void Unput(char c) {
    if (stored_) stored_.Back() = c;
    if (withNulls_) withNulls_.Back() = c;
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

  static void AppendString(Sink& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.Push('"');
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
      out.Write(s.data() + run, i - run);
      switch (c) {
        case '"': out.Write("\\\"", 2); break;
        case '\\': out.Write("\\\\", 2); break;
        case '\b': out.Write("\\b", 2); break;
        case '\f': out.Write("\\f", 2); break;
        case '\n': out.Write("\\n", 2); break;
        case '\r': out.Write("\\r", 2); break;
        case '\t': out.Write("\\t", 2); break;
        default:
          if (c < 0x20) {
            const char esc[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.Write(esc, sizeof esc);
          } else {
            out.Write("\xEF\xBF\xBD", 3);  // a byte that starts no valid sequence
          }
      }
      run = ++i;
    }
    out.Write(s.data() + run, s.size() - run);
    out.Write("\",", 2);
  }

  Sink stored_;
  Sink withNulls_;
};

}  // namespace QuenlowSDK::Storage
