/*
 * Builds JSON text by appending to one string, with no tree in between. Each value, key and
 * opening bracket first calls separator, which decides on the comma from a stack holding one flag
 * per open container. Begin and end calls must pair up, and in an object each key must be followed
 * by exactly one value; the writer does not check this.
 */
#include "engine/core/json.h"

#include <cmath>
#include <cstdio>

namespace engine {

// A value right after its key takes no comma, as the key already dealt with it. Otherwise a comma
// goes before all but the first element: for 1, 2 in an array the flag is true at 1, then false,
// so only 2 gets one.
void JsonWriter::separator() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!first_.empty()) {
    if (!first_.back()) out_ += ',';
    first_.back() = false;
  }
}

JsonWriter& JsonWriter::beginObject() {
  separator();
  out_ += '{';
  // Pushed after separator has run, so the comma is judged by the enclosing container and not by
  // the new one.
  first_.push_back(true);
  return *this;
}
JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  first_.pop_back();
  return *this;
}
JsonWriter& JsonWriter::beginArray() {
  separator();
  out_ += '[';
  first_.push_back(true);
  return *this;
}
JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  first_.pop_back();
  return *this;
}
JsonWriter& JsonWriter::key(std::string_view name) {
  separator();
  out_ += escape(name);
  out_ += ':';
  afterKey_ = true;
  return *this;
}
JsonWriter& JsonWriter::value(std::string_view text) {
  separator();
  out_ += escape(text);
  return *this;
}
JsonWriter& JsonWriter::value(double number) {
  separator();
  // JSON has no form for infinity or NaN.
  if (!std::isfinite(number)) {
    out_ += "null";
    return *this;
  }
  char buffer[40];
  // Enough digits to round-trip a float; integers print without a fraction.
  if (number == std::floor(number) && std::fabs(number) < 1e15)
    std::snprintf(buffer, sizeof buffer, "%.0f", number);
  else
    std::snprintf(buffer, sizeof buffer, "%.9g", number);
  out_ += buffer;
  return *this;
}
JsonWriter& JsonWriter::value(int number) {
  separator();
  out_ += std::to_string(number);
  return *this;
}
JsonWriter& JsonWriter::value(unsigned number) {
  separator();
  out_ += std::to_string(number);
  return *this;
}
JsonWriter& JsonWriter::value(bool flag) {
  separator();
  out_ += flag ? "true" : "false";
  return *this;
}
JsonWriter& JsonWriter::null() {
  separator();
  out_ += "null";
  return *this;
}
JsonWriter& JsonWriter::raw(std::string_view json) {
  separator();
  // Appended unchecked and unescaped, so the caller must pass exactly one complete value.
  out_ += json;
  return *this;
}

namespace {
// The length of the valid UTF-8 sequence at `i`, or 0. Overlong forms,
// surrogates and code points past U+10FFFF are not UTF-8.
size_t utf8SequenceAt(std::string_view text, size_t i) {
  auto c = static_cast<unsigned char>(text[i]);
  // The lead byte's high bits give the length; a continuation byte or an impossible lead gives 0.
  size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return 0;
  if (length == 1) return 1;
  // Keeps the lead byte's payload bits, to which each continuation adds six: E2 82 AC gives 2,
  // then 0x82, then 0x20AC.
  unsigned cp = c & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  // The smallest code point for each length rejects overlong forms: C0 80 decodes to 0, below
  // 0x80, so it is refused.
  static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  return cp >= kMin[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF) ? length : 0;
}
}  // namespace

// Whatever the bytes, the result is valid UTF-8: a byte that starts no valid
// sequence becomes '?'.
std::string JsonWriter::escape(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const size_t length = utf8SequenceAt(text, i);
    if (length != 1) {
      if (length == 0)
        out += '?';
      else
        out.append(text.substr(i, length));
      // An invalid byte is skipped alone, so valid text right after it survives.
      i += length ? length : 1;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i++]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace engine
