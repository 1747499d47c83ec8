/*
 * Parses JSON text into a tree and records the line of each value. The parser reads through
 * TrackingIterator, which moves a shared LineCursor, and sends its events to JsonDomBuilder, which
 * adds values to the tree and notes the cursor's line for each. The constructor then takes over
 * the list of lines. LineOf pairs that list with the finished tree on its first call, which works
 * because both follow file order.
 */
#include "engine/scene/json_document.h"

#include <iterator>
#include <vector>

namespace engine {
namespace {

// Counts lines as the parser reads characters. Every parser event comes right after the
// token it reports, so the line of the last non-blank character read is the token's line
// (a number is only known to end at the character after it, which may be a newline).
struct LineCursor {
  int line = 1;
  // Stays behind when `line` moves on. For a 5 ended by a newline, reading the newline raises
  // `line` to 2 before the number's event arrives, while this still says 1.
  int lastTokenLine = 1;
};

class TrackingIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  // Copies share one cursor through the pointer, so the count carries on when the parser copies
  // the iterator. Advancing a copy as well would count the same characters twice.
  TrackingIterator(const char* p, LineCursor* cursor) : p_(p), cursor_(cursor) {}
  reference operator*() const { return *p_; }
  TrackingIterator& operator++() {
    char c = *p_;
    if (c == '\n') {
      ++cursor_->line;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      cursor_->lastTokenLine = cursor_->line;
    }
    ++p_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return p_ == other.p_; }

 private:
  const char* p_;
  LineCursor* cursor_;
};

// The parse error text without the library's prefix and position (we print our own).
std::string CleanParseError(const std::string& what) {
  std::size_t column = what.find("column ");
  if (column != std::string::npos) {
    std::size_t colon = what.find(": ", column);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  std::size_t bracket = what.find("] ");
  return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

// Visits a value before its children, the same order in which the builder adds them: {"a": [1, 2]}
// yields the object, the list, 1 and 2. `next` is shared by reference across the recursion so that
// the pairing keeps step.
void AssignLines(const Json& node, const std::vector<int>& lines, std::size_t& next,
                 std::unordered_map<const Json*, int>& out) {
  if (next < lines.size()) out[&node] = lines[next];
  ++next;
  if (node.is_object()) {
    for (const auto& item : node.items()) AssignLines(item.value(), lines, next, out);
  } else if (node.is_array()) {
    for (const Json& element : node) AssignLines(element, lines, next, out);
  }
}

}  // namespace

// Builds the document from the parser's events, noting each value's line in file order.
// The lines are attached to the values once the tree is complete, because values move
// while their containers grow.
class JsonDomBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  JsonDomBuilder(JsonDocument& doc, LineCursor& cursor) : doc_(doc), cursor_(cursor) {}

  bool null() { return Add(nullptr) != nullptr; }
  bool boolean(bool v) { return Add(v) != nullptr; }
  bool number_integer(number_integer_t v) { return Add(v) != nullptr; }
  bool number_unsigned(number_unsigned_t v) { return Add(v) != nullptr; }
  bool number_float(number_float_t v, const string_t&) { return Add(v) != nullptr; }
  bool string(string_t& v) { return Add(std::move(v)) != nullptr; }
  bool binary(binary_t&) { return Fail("binary values are not JSON text"); }

  bool start_object(std::size_t) { return Open(Json::object()); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }

  bool key(string_t& k) {
    // Checked as soon as the key is read, so the error names the key's line. A repeated key would
    // also record a line for a value that gets no place of its own in the tree, shifting the lines
    // after it.
    if (stack_.back()->contains(k)) return Fail("duplicate key \"" + k + "\"");
    key_ = std::move(k);
    return true;
  }

  std::vector<int> TakeLines() { return std::move(lines_); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    doc_.errorLine_ = cursor_.line;
    doc_.errorMessage_ = "malformed JSON: " + CleanParseError(ex.what());
    return false;
  }

 private:
  // Appends to the innermost open container, or sets the root when none is open. For an object it
  // uses the name that key() stored just before. The returned pointer holds until the container
  // next grows.
  Json* Add(Json value) {
    lines_.push_back(cursor_.lastTokenLine);
    if (stack_.empty()) {
      doc_.root_ = std::move(value);
      return &doc_.root_;
    }
    Json& container = *stack_.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    return &*container.emplace(std::move(key_), std::move(value)).first;
  }

  bool Open(Json empty) {
    // Tested before adding, so 128 open containers are allowed and the 129th is refused.
    if (static_cast<int>(stack_.size()) >= JsonDocument::kMaxDepth) {
      return Fail("nested more than " + std::to_string(JsonDocument::kMaxDepth) + " levels deep");
    }
    // The stored pointer stays valid while the container is open: new values go into the innermost
    // container, so the parent holding this one does not grow until it is closed.
    stack_.push_back(Add(std::move(empty)));
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  // Returning false from an event makes the parser stop, so this message is the one that remains.
  bool Fail(const std::string& message) {
    doc_.errorLine_ = cursor_.lastTokenLine;
    doc_.errorMessage_ = "malformed JSON: " + message;
    return false;
  }

  JsonDocument& doc_;
  LineCursor& cursor_;
  std::vector<Json*> stack_;
  std::vector<int> lines_;
  std::string key_;
};

JsonDocument::JsonDocument(std::string_view text) {
  LineCursor cursor;
  JsonDomBuilder builder(*this, cursor);
  TrackingIterator first(text.data(), &cursor);
  TrackingIterator last(text.data() + text.size(), &cursor);
  bool parsed = false;
  try {
    // The last two arguments require the text to end after the top value and let the parser skip
    // comments.
    parsed = Json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json, true, true);
  } catch (const std::exception& e) {
    // The parser reports through the builder; this is only a last guard.
    errorLine_ = cursor.line;
    errorMessage_ = std::string("malformed JSON: ") + e.what();
  }
  if (!parsed) {
    if (errorLine_ == 0) {
      errorLine_ = cursor.line;
      errorMessage_ = "malformed JSON";
    }
    // Drops the partly built tree. lines_ stays empty on this path, so LineOf answers 0.
    root_ = nullptr;
    return;
  }
  lines_ = builder.TakeLines();
}

// The map is keyed by address, so pass a reference to the value inside this document; a copy of it
// is not found and gives 0.
int JsonDocument::LineOf(const Json& node) const {
  if (lineOf_.empty() && !lines_.empty()) {
    std::size_t next = 0;
    AssignLines(root_, lines_, next, lineOf_);
  }
  auto it = lineOf_.find(&node);
  return it != lineOf_.end() ? it->second : 0;
}

std::string DescribeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object: return "an object";
    case Json::value_t::null: return "null";
    default: break;
  }
  // The replace handler substitutes invalid UTF-8, where the default one would throw while a
  // message is being built.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Keeps 37 bytes plus the three dots, so a shortened text is exactly 40 long.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

}  // namespace engine
