/*
 * Turns the command line into an Options value and builds the help text. ParseOptions walks the
 * arguments once, taking a following argument where an option needs a value and checking numbers
 * through ParseNumber, and then refuses combinations that cannot work together. It stops at the
 * first problem with a message in error, leaving whatever was already parsed in out, so callers
 * should use out only after true.
 */
#include "apps/options.h"

#include <algorithm>
#include <charconv>

namespace limo {
namespace {

// Accepts the text only if all of it is one number in range: "12" passes, while "12x", " 12",
// "+12" and an empty text fail. Trailing characters are noticed after the number is stored, so out
// may have changed even on false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string HelpText() {
  std::string text = kUsage;
  text += "\noptions:\n";
  for (const OptionHelp& option : kOptionHelp) {
    std::string head = std::string("  ") + option.name;
    if (*option.value != '\0') head += std::string(" ") + option.value;
    // Pads to column 22, or two spaces past a longer head: 8 characters become 22, but 25 become
    // 27, so the help text never touches the option.
    head.resize(std::max<std::size_t>(head.size() + 2, 22), ' ');
    text += head + option.help + "\n";
  }
  text += "\nlimo prefs lists, reads, sets or clears the saved settings and progress.\n"
          "Keys: arrows or Tab move between buttons, Enter presses, Escape goes back, F11 full screen.\n";
  return text;
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that begins with dashes, and moves i past it.
    // The reference a still names the option itself, which the messages rely on.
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
      // Zero is accepted; a negative count is refused because the program uses it to mean that no
      // count was given.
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
      // Kept apart from the number, since any seed is valid: a replay takes the recorded seed only
      // when none was given here.
      out.seedGiven = true;
    } else if (a == "--monkey") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.monkeySeed)) {
        error = "--monkey takes the seed of its random input, a non-negative whole number, not '" + v + "'";
        return false;
      }
      out.monkey = true;
    } else if (a == "--save") {
      if (!value(out.savePath)) return false;
    } else if (a == "--content") {
      if (!value(out.contentDir)) return false;
    } else if (a == "--scene") {
      if (!value(out.scene)) return false;
    } else if (a == "--mode") {
      if (!value(v)) return false;
      if (v != "career" && v != "free") {
        error = "--mode takes career or free, not '" + v + "'";
        return false;
      }
      out.mode = v;
    } else if (a == "--mission" || a == "--level") {
      if (!value(v)) return false;
      int n = 0;
      // Numbering starts at 1, which leaves 0 free to mean that the choice is still open.
      int top = a == "--mission" ? 3 : 10;
      if (!ParseNumber(v, n) || n < 1 || n > top) {
        error = a + " takes a whole number from 1 to " + std::to_string(top) + ", not '" + v + "'";
        return false;
      }
      (a == "--mission" ? out.mission : out.level) = n;
    } else if (a == "--screenshot") {
      if (!value(out.screenshotPath)) return false;
    } else if (a == "--fullscreen") {
      out.fullScreen = true;
    } else if (a == "--size") {
      if (!value(v)) return false;
      std::size_t x = v.find('x');
      // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because
      // "600x2" is not a whole number. The minimum also keeps a given width above 0, which later
      // code tests to see whether a size was chosen.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), out.width) ||
          !ParseNumber(v.substr(x + 1), out.height) || out.width < 64 || out.height < 64) {
        error = "--size takes WIDTHxHEIGHT in pixels (at least 64x64), not '" + v + "'";
        return false;
      }
    } else if (a == "--autopilot") {
      out.autopilot = true;
    } else if (a == "--until-end") {
      out.untilEnd = true;
    } else if (a == "--record") {
      if (!value(out.recordPath)) return false;
    } else if (a == "--replay") {
      if (!value(out.replayPath)) return false;
    } else if (a == "--benchmark") {
      out.benchmark = true;
    } else if (a == "--check-content") {
      out.checkContent = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  // The autopilot drives through the cockpit's operations, not through the input: a
  // recording of its run would hold none of its driving, and a replay's input would
  // fight it.
  if (out.autopilot && !out.recordPath.empty()) {
    error = "--autopilot cannot be recorded: it drives the cockpit directly, not through the input "
            "(its run repeats with the same --seed)";
    return false;
  }
  // Checked after the loop, like the recording conflict, so the order of the options does not
  // matter.
  if (out.autopilot && !out.replayPath.empty()) {
    error = "--autopilot and --replay both drive the vehicle: choose one";
    return false;
  }
  return true;
}

}  // namespace limo
