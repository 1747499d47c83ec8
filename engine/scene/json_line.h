// One JSON object written as one line, for reports a script reads (the end state of a
// run, a benchmark's figures): keys in the order they are set, numbers as the JSON
// library writes them. Game code writes its reports with it instead of using the JSON
// library itself.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class JsonLine {
 public:
  JsonLine();
  ~JsonLine();
  JsonLine(const JsonLine&) = delete;
  JsonLine& operator=(const JsonLine&) = delete;

  /// Sets `key` (a later Set of the same key replaces the value in its first place).
  JsonLine& Set(std::string_view key, std::string_view value);
  JsonLine& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
  JsonLine& Set(std::string_view key, int value) { return Set(key, static_cast<long long>(value)); }
  JsonLine& Set(std::string_view key, long value) { return Set(key, static_cast<long long>(value)); }
  JsonLine& Set(std::string_view key, long long value);
  JsonLine& Set(std::string_view key, double value);
  JsonLine& Set(std::string_view key, bool value);
  /// A list of numbers.
  JsonLine& Set(std::string_view key, std::initializer_list<double> values);
  /// A nested object: a copy of `object` as it is now.
  JsonLine& Set(std::string_view key, const JsonLine& object);

  /// The object on one line, without a line break.
  std::string Text() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
