// Strings in the JSON the tools read: escaped, and valid UTF-8 whatever bytes
// a name or a log line brought in.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/json.h"

TEST(JsonWriter, StringsComeOutEscapedAndValidUtf8) {
  struct Row {
    const char* what;
    std::string in, out;
  };
  const Row rows[] = {
      {"plain", "salon", "\"salon\""},
      {"quote, backslash, newline", "a\"b\\c\nd", "\"a\\\"b\\\\c\\nd\""},
      {"a control byte", std::string("x\x01y"), "\"x\\u0001y\""},
      {"two- to four-byte letters kept", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x92\x84",
       "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x92\x84\""},
      {"stray bytes", "\xff\xfe", "\"??\""},
      {"an overlong slash", "\xc0\xaf", "\"??\""},
      {"a surrogate", "\xed\xa0\x80", "\"???\""},
      {"a sequence cut short", "ab\xe2\x82", "\"ab??\""},
  };
  for (const Row& r : rows) EXPECT_EQ(engine::JsonWriter::escape(r.in), r.out) << r.what;
}
