// A folder of its own for a test's files.
#pragma once

#include <filesystem>
#include <string_view>

namespace limo::testing {

/// A new, empty folder under the system's temporary folder, removed with everything in it
/// when the object goes. Its name is made by the system and never reused while it exists:
/// ctest runs tests in parallel processes, and a fixed name would let one test write over
/// or delete another's files.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "limo-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace limo::testing
