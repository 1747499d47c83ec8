/*
 * Opens web addresses in an outside program, named by one process-wide setting. OpenUrl checks the
 * address first, then stops with a log line if the opener is empty, and otherwise has Launch start
 * it. A true result means the opener was started, not that it showed the page.
 */
#include "engine/app/open_url.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

std::string& Opener() {
  static std::string program = "xdg-open";
  return program;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Runs `program url` detached: a child forks the opener and exits at once, so the
// opener is adopted by init and never lingers as our zombie. A close-on-exec pipe tells
// whether the exec worked: it closes empty on success, or carries errno on failure.
bool Launch(const std::string& program, const std::string& url, int& failure) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    failure = errno;
    return false;
  }
  pid_t child = fork();
  if (child < 0) {
    failure = errno;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return false;
  }
  if (child == 0) {
    close(pipeEnds[0]);
    pid_t opener = fork();
    if (opener == 0) {
      char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
      // The address is passed as a single argument with no shell between, so characters such as &
      // and ? reach the opener unchanged. execvp returns only on failure.
      execvp(argv[0], argv);
      int error = errno;
      [[maybe_unused]] ssize_t written = write(pipeEnds[1], &error, sizeof error);
      // _exit skips the exit handlers and stream buffers copied from the game by fork.
      _exit(127);
    }
    if (opener < 0) {
      int error = errno;
      [[maybe_unused]] ssize_t written = write(pipeEnds[1], &error, sizeof error);
    }
    _exit(0);
  }
  // The parent's own write end must go first, or the read below would never see the pipe close.
  close(pipeEnds[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  do {
    got = read(pipeEnds[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(pipeEnds[0]);
  // A full int is the errno of a failed fork or exec; zero bytes mean the pipe closed on a
  // successful exec.
  if (got == static_cast<ssize_t>(sizeof error)) {
    failure = error;
    return false;
  }
  return true;
}

}  // namespace

bool IsOpenableUrl(std::string_view url) {
  std::string_view rest;
  if (StartsWithNoCase(url, "https://")) {
    rest = url.substr(8);
  } else if (StartsWithNoCase(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty()) return false;
  for (char c : url) {
    // Where char is signed, UTF-8 bytes above 0x7F would be negative and be refused as control
    // characters without this cast.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

void SetUrlOpener(std::string program) { Opener() = std::move(program); }

const std::string& urlOpener() { return Opener(); }

bool OpenUrl(std::string_view url) {
  std::string address(url);
  if (!IsOpenableUrl(url)) {
    LogWarning("OpenUrl: refused '" + address + "': only http:// and https:// addresses are opened");
    return false;
  }
  const std::string& program = Opener();
  if (program.empty()) {
    LogInfo("OpenUrl: " + address + " (no opener in this run; not opened)");
    return false;
  }
  int failure = 0;
  if (!Launch(program, address, failure)) {
    LogError("OpenUrl: cannot run " + program + ": " + std::strerror(failure));
    return false;
  }
  LogInfo("OpenUrl: " + address);
  return true;
}

}  // namespace engine
