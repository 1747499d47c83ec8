// `limo prefs`: lists, reads, writes and clears the saved settings from the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

/// Runs `limo prefs` with `args`, the words after `prefs`:
///   [--save PATH] list | get KEY | set KEY (int|float|string) VALUE | reset
/// `list` prints `KEY<TAB>TYPE<TAB>VALUE` per key (tab, newline, carriage return and
/// backslash written as \t, \n, \r and \\); `get` prints the raw value. The store is the
/// default one unless `--save PATH` names another (`:memory:` for a throwaway store).
/// Returns the exit status: 0 done, 1 key absent or store unusable, 2 bad usage or value.
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
