#include "tools/citygen/json_text.h"

#include <cmath>
#include <cstdio>

namespace citygen {
namespace {

std::string StringText(const std::string& s) {
  // nlohmann escapes exactly as JSON requires; a string alone dumps to its quoted form.
  return Json(s).dump();
}

std::string Scalar(const Json& v) {
  if (v.is_string()) return StringText(v.get<std::string>());
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_null()) return "null";
  return NumberText(v.get<double>());
}

/// The value on one line.
std::string Inline(const Json& v) {
  if (v.is_object()) {
    if (v.empty()) return "{}";
    std::string out = "{";
    bool first = true;
    for (const auto& [key, member] : v.items()) {
      if (!first) out += ", ";
      first = false;
      out += StringText(key) + ": " + Inline(member);
    }
    return out + "}";
  }
  if (v.is_array()) {
    if (v.empty()) return "[]";
    std::string out = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out += ", ";
      out += Inline(v[i]);
    }
    return out + "]";
  }
  return Scalar(v);
}

void Write(const Json& v, int indent, int used, int width, std::string& out) {
  std::string line = Inline(v);
  if (static_cast<int>(line.size()) + used <= width || !(v.is_object() || v.is_array()) || v.empty()) {
    out += line;
    return;
  }
  const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
  if (v.is_object()) {
    out += "{\n";
    std::size_t i = 0;
    for (const auto& [key, member] : v.items()) {
      std::string head = pad + StringText(key) + ": ";
      out += head;
      Write(member, indent + 2, static_cast<int>(head.size()), width, out);
      out += ++i < v.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
    return;
  }
  out += "[\n";
  for (std::size_t i = 0; i < v.size(); ++i) {
    out += pad;
    Write(v[i], indent + 2, static_cast<int>(pad.size()), width, out);
    out += i + 1 < v.size() ? ",\n" : "\n";
  }
  out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
}

}  // namespace

std::string NumberText(double value) {
  double rounded = std::round(value * 1000.0) / 1000.0;
  if (rounded == 0) return "0";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", rounded);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string ToText(const Json& value, int width) {
  std::string out;
  Write(value, 0, 0, width, out);
  return out + "\n";
}

}  // namespace citygen
