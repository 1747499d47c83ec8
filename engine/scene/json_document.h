// A parsed JSON file that remembers the line of every value, so that a problem found
// later (a wrong field value, an unknown key) can name the line a designer must fix.
//
// Objects keep their keys in file order (components and children are built in the order
// they are written). Comments (// and /* */) are allowed; duplicate keys are an error, as
// is nesting deeper than kMaxDepth (a guard for hostile input).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

class JsonDocument {
 public:
  static constexpr int kMaxDepth = 128;

  /// Parses `text`; check `ok()` before reading `root()`.
  explicit JsonDocument(std::string_view text);
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  bool ok() const { return errorLine_ == 0; }
  /// The top value; null when the text did not parse.
  const Json& root() const { return root_; }
  /// 1-based line of `node` (a value of this document); 0 when it is not one.
  int LineOf(const Json& node) const;

  /// Where and why parsing stopped (when not ok).
  int errorLine() const { return errorLine_; }
  const std::string& errorMessage() const { return errorMessage_; }

 private:
  friend class JsonDomBuilder;
  Json root_;
  // The line of every value in file order; matched to the values on the first question,
  // since a file that loads cleanly never asks.
  std::vector<int> lines_;
  mutable std::unordered_map<const Json*, int> lineOf_;
  int errorLine_ = 0;
  std::string errorMessage_;
};

/// A short rendering of a value for messages ("\"red\"", "[1, 2]", "an object").
std::string DescribeJson(const Json& value);

}  // namespace engine
