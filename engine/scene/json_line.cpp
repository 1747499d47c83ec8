/*
 * Gathers values into one JSON object held behind a private pointer, which keeps the JSON library
 * out of the class's users; setters chain, and the text is made afresh on request.
 */
#include "engine/scene/json_line.h"

#include <vector>

#include "engine/scene/json_document.h"

namespace engine {

struct JsonLine::Impl {
  // Starts as an object, not null, so a line with nothing set still reads {}.
  Json object = Json::object();
};

JsonLine::JsonLine() : impl_(std::make_unique<Impl>()) {}
// Defaulted here, because unique_ptr needs the complete Impl to delete it.
JsonLine::~JsonLine() = default;

JsonLine& JsonLine::Set(std::string_view key, std::string_view value) {
  impl_->object[std::string(key)] = std::string(value);
  return *this;
}

JsonLine& JsonLine::Set(std::string_view key, long long value) {
  impl_->object[std::string(key)] = value;
  return *this;
}

JsonLine& JsonLine::Set(std::string_view key, double value) {
  impl_->object[std::string(key)] = value;
  return *this;
}

JsonLine& JsonLine::Set(std::string_view key, bool value) {
  impl_->object[std::string(key)] = value;
  return *this;
}

JsonLine& JsonLine::Set(std::string_view key, std::initializer_list<double> values) {
  impl_->object[std::string(key)] = std::vector<double>(values);
  return *this;
}

JsonLine& JsonLine::Set(std::string_view key, const JsonLine& object) {
  impl_->object[std::string(key)] = object.impl_->object;
  return *this;
}

std::string JsonLine::Text() const { return impl_->object.dump(); }

}  // namespace engine
