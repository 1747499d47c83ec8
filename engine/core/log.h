// The debug log: levelled lines to standard error, or to a capture in tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

/// Writes one line at `level`. Lines below the threshold are dropped.
void Log(LogLevel level, std::string_view text);
inline void LogDebug(std::string_view text) { Log(LogLevel::Debug, text); }
inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }

/// Lines below `level` are dropped (default: Info; `LIMO_LOG=debug` lowers it).
void SetLogThreshold(LogLevel level);

/// While alive, every line (of any level) goes into `lines()` instead of standard
/// error. Captures nest; the innermost one receives the lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  /// True when some captured line contains `fragment`.
  bool Contains(std::string_view fragment) const;
  /// How many captured lines contain `fragment`.
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* outer_;
};

}  // namespace engine
