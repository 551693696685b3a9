/*
 * Reads JSON text into a tree of Json values by recursive descent, with one cursor that each step
 * leaves just past what it consumed. When parsing gives up it throws std::runtime_error quoting
 * the whole source. Lookups on the finished tree do not throw: a missing key or index yields one
 * shared Null value, so chained lookups end in defaults.
 */
#include "tests/support/json_value.h"

#include <cstdlib>
#include <stdexcept>

namespace testing_support {
namespace {

struct Parser {
  const std::string& s;
  size_t i = 0;
  void ws() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\t' || s[i] == '\r')) ++i;
  }
  [[noreturn]] void fail(const char* why) { throw std::runtime_error(std::string("bad json: ") + why + " in " + s); }
  // Expects the cursor on the opening quote and leaves it after the closing one.
  std::string string() {
    std::string out;
    ++i;  // opening quote
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c == '\\') {
        if (i >= s.size()) fail("escape");
        char e = s[i++];
        switch (e) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case 'r': out += '\r'; break;
          case 'u': {
            unsigned code = static_cast<unsigned>(std::strtoul(s.substr(i, 4).c_str(), nullptr, 16));
            i += 4;
            out += static_cast<char>(code < 0x80 ? code : '?');
            break;
          }
          default: out += e;
        }
      } else {
        out += c;
      }
    }
    if (i >= s.size()) fail("unterminated string");
    ++i;
    return out;
  }
  Json value() {
    ws();
    if (i >= s.size()) fail("end");
    Json j;
    char c = s[i];
    if (c == '{') {
      j.type = Json::Object;
      ++i;
      ws();
      // At the end of the text s[i] reads the string's terminating null, so input cut off here
      // matches no branch and reaches fail().
      if (s[i] == '}') {
        ++i;
        return j;
      }
      while (true) {
        ws();
        if (s[i] != '"') fail("key");
        std::string k = string();
        ws();
        if (s[i] != ':') fail("colon");
        ++i;
        // A repeated key overwrites the earlier value.
        j.fields[k] = value();
        ws();
        if (s[i] == ',') {
          ++i;
          continue;
        }
        if (s[i] == '}') {
          ++i;
          return j;
        }
        fail("object");
      }
    }
    if (c == '[') {
      j.type = Json::Array;
      ++i;
      ws();
      if (s[i] == ']') {
        ++i;
        return j;
      }
      while (true) {
        j.items.push_back(value());
        ws();
        if (s[i] == ',') {
          ++i;
          continue;
        }
        if (s[i] == ']') {
          ++i;
          return j;
        }
        fail("array");
      }
    }
    if (c == '"') {
      j.type = Json::String;
      j.text = string();
      return j;
    }
    if (s.compare(i, 4, "true") == 0) {
      j.type = Json::Bool;
      j.boolean = true;
      i += 4;
      return j;
    }
    if (s.compare(i, 5, "false") == 0) {
      j.type = Json::Bool;
      i += 5;
      return j;
    }
    // The type is left at its default, Null.
    if (s.compare(i, 4, "null") == 0) {
      i += 4;
      return j;
    }
    char* end = nullptr;
    j.type = Json::Number;
    // strtod finds where the number ends: on "12,5" it stops at the comma and the cursor moves by
    // two. If it consumes nothing, the text is no JSON value.
    j.number = std::strtod(s.c_str() + i, &end);
    if (end == s.c_str() + i) fail("value");
    i = static_cast<size_t>(end - s.c_str());
    return j;
  }
};

const Json& nullJson() {
  static Json n;
  return n;
}

}  // namespace

Json Json::parse(const std::string& source) {
  Parser p{source};
  return p.value();
}

// Values that are not objects have no fields, so a key lookup on them gives Null too.
const Json& Json::operator[](const std::string& key) const {
  auto it = fields.find(key);
  return it == fields.end() ? nullJson() : it->second;
}

const Json& Json::operator[](size_t index) const { return index < items.size() ? items[index] : nullJson(); }

}  // namespace testing_support
