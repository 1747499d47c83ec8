#include "tools/citygen/json_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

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

/// Appends the value on one line to `out`. False, with `out` cut short, as soon as `out`
/// is longer than `limit`: a tree too wide for its line is not written out whole at each
/// level it is tried at, which made writing a large scene quadratic in its depth.
bool AppendInline(const Json& v, long limit, std::string& out) {
  if (v.is_object() && !v.empty()) {
    out += '{';
    bool first = true;
    for (const auto& [key, member] : v.items()) {
      if (!first) out += ", ";
      first = false;
      out += StringText(key) + ": ";
      if (!AppendInline(member, limit, out)) return false;
    }
    out += '}';
  } else if (v.is_array() && !v.empty()) {
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out += ", ";
      if (!AppendInline(v[i], limit, out)) return false;
    }
    out += ']';
  } else if (v.is_object()) {
    out += "{}";
  } else if (v.is_array()) {
    out += "[]";
  } else {
    out += Scalar(v);
  }
  return static_cast<long>(out.size()) <= limit;
}

/// A value goes on one line when it fits in the `width - used` columns left of it (a
/// scalar or an empty container always does).
void Write(const Json& v, int indent, int used, int width, std::string& out) {
  if (!(v.is_object() || v.is_array()) || v.empty()) {
    AppendInline(v, std::numeric_limits<long>::max(), out);
    return;
  }
  std::string line;
  if (AppendInline(v, width - used, line)) {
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
