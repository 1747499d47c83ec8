// Opening an address in the desktop's browser.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Opens an http:// or https:// address with the desktop's opener (xdg-open), run
/// directly with the address as its one argument, never through a shell. Other
/// addresses, and addresses with control characters, are refused with a log line.
/// True when the opener was started.
bool OpenUrl(std::string_view url);

/// True for the addresses OpenUrl accepts.
bool IsOpenableUrl(std::string_view url);

/// The program OpenUrl runs ("xdg-open" until changed); looked up on PATH. An empty
/// program opens nothing and only logs the address (headless runs use that).
void SetUrlOpener(std::string program);
const std::string& urlOpener();

}  // namespace engine
