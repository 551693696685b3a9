/*
 * Turns the text of an XML property list into a flat, ordered list of keys and values. readDict
 * refuses empty and binary input, lets XmlParser build a tree of elements, then pairs up the
 * children of the first dict directly under the root. The parser moves one cursor, pos_, through
 * the text and keeps the open elements on a stack; an element that closes joins its parent's
 * children or becomes the root. The first failure is recorded with its line and ends the parse,
 * and readDict hands it back as the result's error text.
 */
#include "engine/particles/plist_reader.h"

#include <cstdint>
#include <optional>

namespace engine::particles::plist {
namespace {

// The text gathers the character data directly inside the element, so pieces before and after a
// child run together.
struct Element {
  std::string name;
  std::string text;
  std::vector<Element> children;
};

// Deeper nesting than this is not a particle file; the limit keeps memory and
// the element stack bounded on hostile input.
constexpr size_t kMaxDepth = 64;
// A particle file holds a few dozen keys; this many elements is not one, and
// each costs memory and time however small the file keeps it.
constexpr size_t kMaxElements = 10000;

// Bytes from 0x80 up pass, so UTF-8 names need no decoding. The cast matters where char is signed:
// such bytes would compare as negative.
bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Expects a code point up to 0x10FFFF, which codePoint() ensures. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Holds only a view, so the text must outlive the parser. One object serves one parse: parse()
// moves the root out and does not rewind the cursor.
class XmlParser {
 public:
  explicit XmlParser(std::string_view s) : s_(s) {}

  // The root element, or nothing with error() set.
  std::optional<Element> parse() {
    // Left in place, the mark would reach text() and be refused as text outside the root element.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // UTF-8 byte order mark
    // Each round either moves pos_ forward or fails, so the loop ends.
    while (error_.empty() && pos_ < s_.size()) {
      if (s_[pos_] == '<') {
        markup();
      } else {
        text();
      }
    }
    if (!error_.empty()) return std::nullopt;
    if (!stack_.empty()) return fail("the file ends inside <" + stack_.back().name + ">");
    if (!root_) return fail("no root element");
    return std::move(root_);
  }

  const std::string& error() const { return error_; }

 private:
  std::nullopt_t fail(std::string message) {
    if (error_.empty()) {
      size_t line = 1;
      for (size_t i = 0; i < pos_ && i < s_.size(); ++i) line += s_[i] == '\n';
      error_ = "line " + std::to_string(line) + ": " + message;
    }
    pos_ = s_.size();
    return std::nullopt;
  }

  bool startsWith(std::string_view prefix) const { return s_.substr(pos_, prefix.size()) == prefix; }

  // Moves past the next `terminator`; fails with `what` when there is none.
  bool skipPast(std::string_view terminator, const char* what) {
    // On failure pos_ has not moved, so the message names the line where the construct opens.
    size_t end = s_.find(terminator, pos_);
    if (end == std::string_view::npos) {
      fail(std::string("unterminated ") + what);
      return false;
    }
    pos_ = end + terminator.size();
    return true;
  }

  // The comment and CDATA tests must come before the plain "<!" test, which would match both.
  void markup() {
    if (startsWith("<?")) {
      skipPast("?>", "processing instruction");
    } else if (startsWith("<!--")) {
      skipPast("-->", "comment");
    } else if (startsWith("<![CDATA[")) {
      size_t begin = pos_ + 9;
      if (!skipPast("]]>", "CDATA section")) return;
      if (stack_.empty()) {
        fail("text outside the root element");
        return;
      }
      // CDATA is copied raw, with no entity decoding. pos_ is already past "]]>", hence the 3: for
      // "<![CDATA[a&b]]>" at offset 0, begin is 9, pos_ is 15 and the length is 3.
      stack_.back().text.append(s_.substr(begin, pos_ - 3 - begin));
    } else if (startsWith("<!")) {
      doctype();
    } else if (startsWith("</")) {
      closeTag();
    } else {
      openTag();
    }
  }

  // <!DOCTYPE ...> with an optional internal subset in brackets.
  void doctype() {
    // A '>' inside quotes or brackets does not end the declaration, as in <!DOCTYPE plist
    // [<!ENTITY a "b>">]>. Entities declared there are skipped, not stored, so decode() refuses
    // references to them.
    int brackets = 0;
    char quote = 0;
    for (pos_ += 2; pos_ < s_.size(); ++pos_) {
      char c = s_[pos_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        --brackets;
      } else if (c == '>' && brackets <= 0) {
        ++pos_;
        return;
      }
    }
    fail("unterminated <!DOCTYPE>");
  }

  std::string name() {
    size_t begin = pos_;
    while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
    return std::string(s_.substr(begin, pos_ - begin));
  }

  void skipSpace() {
    while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
  }

  void openTag() {
    ++pos_;  // '<'
    Element element;
    element.name = name();
    if (element.name.empty()) {
      fail("a '<' that does not start a tag");
      return;
    }
    // Attributes are checked for form and dropped: no plist attribute matters.
    for (;;) {
      skipSpace();
      if (pos_ >= s_.size()) {
        fail("the file ends inside the tag <" + element.name + ">");
        return;
      }
      // Leaves pos_ on the '>' or the '/', which the selfClosing test below relies on.
      if (s_[pos_] == '>' || startsWith("/>")) break;
      if (name().empty()) {
        fail("bad attribute in <" + element.name + ">");
        return;
      }
      skipSpace();
      if (pos_ >= s_.size() || s_[pos_] != '=') {
        fail("attribute without a value in <" + element.name + ">");
        return;
      }
      ++pos_;
      skipSpace();
      if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) {
        fail("unquoted attribute value in <" + element.name + ">");
        return;
      }
      // The value runs to the next quote of the same kind, so it may hold '>' or the other quote.
      size_t end = s_.find(s_[pos_], pos_ + 1);
      if (end == std::string_view::npos) {
        fail("the file ends inside an attribute of <" + element.name + ">");
        return;
      }
      pos_ = end + 1;
    }
    bool selfClosing = s_[pos_] == '/';
    pos_ += selfClosing ? 2 : 1;
    // root_ is set only when the outermost element closes, so an empty stack with a root means the
    // document was already complete.
    if (stack_.empty() && root_) {
      fail("a second root element <" + element.name + ">");
      return;
    }
    // Checked before the push: 64 elements may be open at once and the 65th is refused. This also
    // bounds the recursion when the finished tree is destroyed.
    if (stack_.size() >= kMaxDepth) {
      fail("elements nested too deeply");
      return;
    }
    if (++elements_ > kMaxElements) {
      fail("more than " + std::to_string(kMaxElements) + " elements");
      return;
    }
    // A self-closing element goes through the stack too, so it reaches its parent by the same path
    // as one with a closing tag.
    stack_.push_back(std::move(element));
    if (selfClosing) finishElement();
  }

  void closeTag() {
    pos_ += 2;
    std::string closing = name();
    skipSpace();
    if (pos_ >= s_.size() || s_[pos_] != '>') {
      fail("malformed closing tag </" + closing + ">");
      return;
    }
    ++pos_;
    if (stack_.empty()) {
      fail("closing tag </" + closing + "> without an opening tag");
      return;
    }
    // Tags must nest exactly, case included: <a><b></a> fails with "</a> closes <b>".
    if (stack_.back().name != closing) {
      fail("</" + closing + "> closes <" + stack_.back().name + ">");
      return;
    }
    finishElement();
  }

  // Needs a non-empty stack. Children are attached as they close, which keeps siblings in document
  // order; readDict's pairing depends on that.
  void finishElement() {
    Element done = std::move(stack_.back());
    stack_.pop_back();
    if (stack_.empty()) {
      root_ = std::move(done);
    } else {
      stack_.back().children.push_back(std::move(done));
    }
  }

  // pos_ stays at the start of the run until decoding succeeds, because decode() adds its own
  // offset to it when it reports an error.
  void text() {
    size_t end = s_.find('<', pos_);
    if (end == std::string_view::npos) end = s_.size();
    std::string decoded;
    if (!decode(s_.substr(pos_, end - pos_), decoded)) return;
    if (stack_.empty()) {
      for (char c : decoded) {
        if (!isSpace(c)) {
          fail("text outside the root element");
          return;
        }
      }
    } else {
      stack_.back().text += decoded;
    }
    pos_ = end;
  }

  bool decode(std::string_view raw, std::string& out) {
    // Enough for the whole result: a reference takes at least four characters and yields at most
    // four bytes.
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      char c = raw[i];
      if (c == '\0') {
        pos_ += i;
        fail("a NUL byte in the text");
        return false;
      }
      if (c != '&') {
        out += c;
        continue;
      }
      size_t semi = raw.find(';', i);
      // A distant ';' is taken as ordinary text rather than the end of this reference. The longest
      // plain reference, &#x10FFFF;, has its ';' 9 characters on.
      if (semi == std::string_view::npos || semi - i > 12) {
        pos_ += i;
        fail("an '&' that starts no entity");
        return false;
      }
      std::string_view entity = raw.substr(i + 1, semi - i - 1);
      if (entity == "amp") {
        out += '&';
      } else if (entity == "lt") {
        out += '<';
      } else if (entity == "gt") {
        out += '>';
      } else if (entity == "quot") {
        out += '"';
      } else if (entity == "apos") {
        out += '\'';
      } else if (entity.size() >= 2 && entity[0] == '#') {
        // The size test above guarantees at least one character after '#', which codePoint() reads
        // unchecked.
        std::optional<uint32_t> cp = codePoint(entity.substr(1));
        if (!cp) {
          pos_ += i;
          fail("bad character reference &" + std::string(entity) + ";");
          return false;
        }
        appendUtf8(out, *cp);
      } else {
        pos_ += i;
        fail("unknown entity &" + std::string(entity) + ";");
        return false;
      }
      // The loop's ++i then steps past the ';'. Decoded output is not scanned again, so "&amp;lt;"
      // yields the text "&lt;" and not "<".
      i = semi;
    }
    return true;
  }

  // "123" or "x1F" to a code point that XML allows in text.
  static std::optional<uint32_t> codePoint(std::string_view digits) {
    int base = 10;
    if (digits[0] == 'x') {
      base = 16;
      digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
      int d;
      if (c >= '0' && c <= '9') {
        d = c - '0';
      } else if (base == 16 && c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
      } else if (base == 16 && c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
      } else {
        return std::nullopt;
      }
      value = value * base + d;
      // Testing after every digit keeps the sum from overflowing: at most 0x10FFFF * 16 + 15 =
      // 0x10FFFFF, well within 32 bits.
      if (value > 0x10FFFF) return std::nullopt;
    }
    // Surrogates have no valid UTF-8 form, and zero would bring in the NUL that decode() refuses
    // in raw text.
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
  }

  std::string_view s_;
  // Next unread byte; it never passes s_.size(), which the substr calls need to avoid throwing.
  size_t pos_ = 0;
  // Open elements, outermost first; empty both before the root opens and after it closes.
  std::vector<Element> stack_;
  size_t elements_ = 0;
  std::optional<Element> root_;
  std::string error_;
};

// Tags are matched exactly. Containers and other tags become Other, and readDict stores the tag
// name beside the kind.
ValueKind kindOf(const std::string& tag) {
  if (tag == "real") return ValueKind::Real;
  if (tag == "integer") return ValueKind::Integer;
  if (tag == "string") return ValueKind::String;
  if (tag == "true") return ValueKind::True;
  if (tag == "false") return ValueKind::False;
  return ValueKind::Other;
}

std::string trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

// ok is set to true only once the whole dict has been paired. An error midway leaves the entries
// read so far in the result, so callers must check ok before using them.
ReadResult readDict(std::string_view text) {
  ReadResult result;
  if (text.empty()) {
    result.error = "the file is empty";
    return result;
  }
  if (text.substr(0, 6) == "bplist") {
    result.error = "binary property lists are not supported, export as XML";
    return result;
  }
  XmlParser parser(text);
  std::optional<Element> root = parser.parse();
  if (!root) {
    result.error = "malformed XML, " + parser.error();
    return result;
  }
  if (root->name != "plist") {
    result.error = "not a property list (root element <" + root->name + ">)";
    return result;
  }
  // Points into root, so it is valid only while root lives and is unchanged.
  const Element* dict = nullptr;
  for (const Element& child : root->children) {
    if (child.name == "dict") {
      dict = &child;
      break;
    }
  }
  if (!dict) {
    result.error = "the property list holds no <dict>";
    return result;
  }
  const std::vector<Element>& items = dict->children;
  // Children are taken two at a time. With key, real, key the second round has i = 2 and finds no
  // item 3, so that key is reported as having no value.
  for (size_t i = 0; i < items.size(); i += 2) {
    if (items[i].name != "key") {
      result.error = "<" + items[i].name + "> where a <key> belongs";
      return result;
    }
    if (i + 1 >= items.size()) {
      result.error = "the key \"" + trimmed(items[i].text) + "\" has no value";
      return result;
    }
    const Element& v = items[i + 1];
    // Without this test a key lacking its value would swallow the next key and shift the pairs
    // after it.
    if (v.name == "key") {
      result.error = "the key \"" + trimmed(items[i].text) + "\" has no value";
      return result;
    }
    // Keys are trimmed but value text is kept as written. Repeated keys all stay, in file order,
    // and a nested value passes on only its own text, not its children.
    result.dict.entries.push_back({trimmed(items[i].text), Value{kindOf(v.name), v.name, v.text}});
  }
  result.ok = true;
  return result;
}

}  // namespace engine::particles::plist
