/*
 * Runs one settings command in a fixed order: an optional leading --save, the command word, the
 * operand count, the value, and only then the store. ParseValue and FormatValue convert between
 * command-line text and the typed value the store holds, while Escape protects the tab-separated
 * lines of the listing. Results go to `out`; complaints go to `err` together with a non-zero
 * status.
 */
#include "apps/prefs_command.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/store/store.h"

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: limo prefs [--save PATH] list\n"
    "       limo prefs [--save PATH] get KEY\n"
    "       limo prefs [--save PATH] set KEY (int|float|string) VALUE\n"
    "       limo prefs [--save PATH] reset\n";

// Hands back the status as well as printing, so that a caller reports the problem and leaves in
// one return statement.
int Usage(std::ostream& err, std::string_view problem) {
  err << "limo prefs: " << problem << "\n" << kUsageText;
  return kUsage;
}

// The value as `get` prints it: shortest text that reads back as the same number.
std::string FormatValue(const engine::StoredValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  // Room for the longest result: -2147483648 takes 11 characters and the shortest form of a float
  // stays well under 32, so to_chars cannot run out of space.
  char buffer[32];
  std::to_chars_result result;
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    result = std::to_chars(buffer, buffer + sizeof buffer, *number);
  } else {
    result = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
  }
  // to_chars writes no terminating zero; only result.ptr tells where the text ends.
  return std::string(buffer, result.ptr);
}

// Keeps one line per key in `list` whatever the key or value holds.
std::string Escape(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      // The backslash is escaped too, otherwise a real newline and a backslash followed by the
      // letter n would look the same in the listing.
      case '\\': escaped += "\\\\"; break;
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// Parses `text` as a value of the named type; on failure returns nothing and says why.
std::optional<engine::StoredValue> ParseValue(std::string_view type, std::string_view text, std::string* why) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // Text is taken as it stands, even when empty, so the checks below concern numbers only.
  if (type == "string") return engine::StoredValue(std::string(text));
  if (type == "int") {
    std::int32_t number = 0;
    // from_chars skips no leading space, takes no plus sign and stops at the first character that
    // does not fit. For 12abc it reports success with 12 and leaves `end` at the a, which is why
    // `end` is compared with `last` below.
    const auto [end, ec] = std::from_chars(first, last, number);
    // Tested first so that 2147483648, a proper integer one past the maximum, gets the range
    // message and not the one for malformed text.
    if (ec == std::errc::result_out_of_range) {
      *why = "\"" + std::string(text) + "\" is outside the 32-bit integer range";
    } else if (ec != std::errc() || end != last || text.empty()) {
      *why = "\"" + std::string(text) + "\" is not an integer";
    } else {
      return engine::StoredValue(number);
    }
    return std::nullopt;
  }
  if (type == "float") {
    float number = 0.0f;
    // Unlike the integer form, this one also accepts inf and nan without an error, hence the extra
    // finite test. A NaN is unequal even to itself, so it could not pass the read-back comparison
    // of `set` either.
    const auto [end, ec] = std::from_chars(first, last, number);
    if (ec == std::errc::result_out_of_range) {
      *why = "\"" + std::string(text) + "\" is outside the 32-bit float range";
    } else if (ec != std::errc() || end != last || text.empty()) {
      *why = "\"" + std::string(text) + "\" is not a number";
    } else if (!std::isfinite(number)) {
      *why = "\"" + std::string(text) + "\" is not a finite number";
    } else {
      return engine::StoredValue(number);
    }
    return std::nullopt;
  }
  *why = "unknown type \"" + std::string(type) + "\" (expected int, float or string)";
  return std::nullopt;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::size_t next = 0;
  std::filesystem::path path;
  // Recognised only ahead of the command word. Later on it is an ordinary operand: `get --save`
  // looks up a key of that name.
  if (next < args.size() && args[next] == "--save") {
    if (next + 1 >= args.size()) return Usage(err, "--save needs a path");
    path = args[next + 1];
    next += 2;
  }
  if (next >= args.size()) return Usage(err, "missing command");
  if (args[next] == "--help" || args[next] == "help") {
    out << kUsageText;
    return kOk;
  }
  const std::string& command = args[next++];
  const std::vector<std::string> operands(args.begin() + static_cast<std::ptrdiff_t>(next), args.end());

  std::size_t wanted;
  if (command == "list" || command == "reset") {
    wanted = 0;
  } else if (command == "get") {
    wanted = 1;
  } else if (command == "set") {
    wanted = 3;
  } else {
    return Usage(err, "unknown command \"" + command + "\"");
  }
  // The exact count is what allows operands[0] to operands[2] to be indexed below without further
  // checks.
  if (operands.size() != wanted) {
    return Usage(err, "\"" + command + "\" takes " + std::to_string(wanted) + " argument" +
                          (wanted == 1 ? "" : "s") + ", got " + std::to_string(operands.size()));
  }

  // Check the value before the store is opened, so a typo creates no file.
  std::optional<engine::StoredValue> value;
  if (command == "set") {
    std::string why;
    value = ParseValue(operands[1], operands[2], &why);
    if (!value) {
      err << "limo prefs: " << why << "\n";
      return kUsage;
    }
  }

  if (path.empty()) path = engine::DefaultStorePath();
  std::unique_ptr<engine::Store> store;
  if (path == ":memory:") {
    store = engine::MakeMemoryStore();
  } else {
    std::string error;
    store = engine::OpenSqliteStore(path, &error);
    if (store == nullptr) {
      err << "limo prefs: " << error << "\n";
      return kFailed;
    }
  }

  // Only the commands that change something are refused here; `list` and `get` still work on a
  // read-only store.
  if ((command == "set" || command == "reset") && store->readOnly()) {
    err << "limo prefs: " << path.string() << " is read-only; nothing changed\n";
    return kFailed;
  }
  if (command == "list") {
    for (const engine::StoredEntry& entry : store->List()) {
      out << Escape(entry.key) << '\t' << engine::StoredTypeName(entry.value) << '\t'
          << Escape(FormatValue(entry.value)) << '\n';
    }
  } else if (command == "get") {
    const std::optional<engine::StoredValue> stored = store->Read(operands[0]);
    if (!stored) {
      err << "limo prefs: no key \"" << operands[0] << "\" in " << path.string() << "\n";
      return kFailed;
    }
    out << FormatValue(*stored) << '\n';
  } else if (command == "set") {
    // The store logs a failed write and goes on; the command reads back to report it.
    store->Write(operands[0], *value);
    // Compares the type along with the value: an int 1 found where a float 1 was written counts as
    // a failed save, and so does an absent key.
    if (store->Read(operands[0]) != value) {
      err << "limo prefs: could not save \"" << operands[0] << "\" in " << path.string() << "\n";
      return kFailed;
    }
  } else {
    store->DeleteAll();
    // Success is judged by what is left in the store, as DeleteAll's outcome is not looked at.
    if (!store->List().empty()) {
      err << "limo prefs: could not clear " << path.string() << "\n";
      return kFailed;
    }
  }
  return kOk;
}
