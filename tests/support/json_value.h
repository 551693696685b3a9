// A minimal JSON reader for tests: enough to read the driver's answers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// One JSON value of any kind. The type tells which member holds the content; the others keep their
// defaults, so reading a value as the wrong kind gives false, 0 or empty text.
struct Json {
  enum Type { Null, Bool, Number, String, Array, Object } type = Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::map<std::string, Json> fields;

  static Json parse(const std::string& source);
  const Json& operator[](const std::string& key) const;
  const Json& operator[](size_t index) const;
  bool has(const std::string& key) const { return fields.count(key) > 0; }
  double num() const { return number; }
  // Drops the fraction: 3.9 gives 3.
  int integer() const { return static_cast<int>(number); }
  const std::string& str() const { return text; }
  size_t size() const { return type == Array ? items.size() : fields.size(); }
};

}  // namespace testing_support
