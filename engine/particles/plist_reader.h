// A small reader for XML property lists, the text format particle editors
// export. It understands just enough XML for them (declaration, doctype,
// comments, CDATA, attributes, the five named entities and numeric character
// references) and rejects anything malformed with a message that names the
// line. Only the top-level <dict> is kept, as key / value pairs in file order;
// nested dictionaries and arrays come back as values of kind Other.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::particles::plist {

enum class ValueKind { Real, Integer, String, True, False, Other };

struct Value {
  ValueKind kind = ValueKind::Other;
  std::string tag;   // element name, for messages ("real", "array" ...)
  std::string text;  // character data with entities decoded; untrimmed
};

struct Dict {
  std::vector<std::pair<std::string, Value>> entries;
};

struct ReadResult {
  bool ok = false;
  Dict dict;
  std::string error;  // set when !ok; short, no trailing period
};

// Reads the top-level dictionary of an XML property list.
ReadResult readDict(std::string_view text);

}  // namespace engine::particles::plist
