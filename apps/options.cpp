#include "apps/options.h"

#include <charconv>

namespace limo {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--version") {
      out.showVersion = true;
    } else if (a == "--help" || a == "-h") {
      out.showHelp = true;
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.frames) || out.frames < 0) {
        error = "--frames takes a whole number of frames, not '" + v + "'";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.seed)) {
        error = "--seed takes a non-negative whole number, not '" + v + "'";
        return false;
      }
    } else if (a == "--save") {
      if (!value(out.savePath)) return false;
    } else if (a == "--content") {
      if (!value(out.contentDir)) return false;
    } else if (a == "--scene") {
      if (!value(out.scene)) return false;
    } else if (a == "--check-content") {
      out.checkContent = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

}  // namespace limo
