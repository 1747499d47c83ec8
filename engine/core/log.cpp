/*
 * Routes each line either to the innermost living capture or, if there is none, through the
 * threshold to standard error.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

LogCapture* g_capture = nullptr;

LogLevel InitialThreshold() {
  const char* env = std::getenv("LIMO_LOG");
  if (env != nullptr && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
  return LogLevel::Info;
}

LogLevel g_threshold = InitialThreshold();

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log(LogLevel level, std::string_view text) {
  if (g_capture != nullptr) {
    // This comes before the threshold test, so a capture also records debug lines that would
    // otherwise be dropped.
    g_capture->lines_.push_back({level, std::string(text)});
    return;
  }
  if (level < g_threshold) return;
  // A string_view need not end in a null character, so the length is passed explicitly.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void SetLogThreshold(LogLevel level) { g_threshold = level; }

LogCapture::LogCapture() : outer_(g_capture) { g_capture = this; }
// Restoring the outer capture is right only when captures end in reverse order of creation, as
// scoped locals do.
LogCapture::~LogCapture() { g_capture = outer_; }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const LogLine& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace engine
