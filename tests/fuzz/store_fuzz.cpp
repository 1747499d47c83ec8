// Opens arbitrary bytes as the settings file: a damaged file, or a database that is not
// the game's, is moved aside and a fresh store opens; whatever opens reads, lists and
// takes a write without crashing.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace {

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path f = std::filesystem::temp_directory_path() / ("limo-store-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(f);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture quiet;
  const std::filesystem::path path = Folder() / "settings.db";
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string error;
  std::unique_ptr<engine::Store> store = engine::OpenSqliteStore(path, &error);
  if (store != nullptr) {
    for (const engine::StoredEntry& entry : store->List()) store->Read(entry.key);
    {
      engine::StoreTransaction save(*store);
      store->SetInt("TotalCash", store->GetInt("TotalCash") + 1);
      store->SetString("VehicleControl", "tilt");
    }
    store->GetFloat("RewardTimer");
  }
  return 0;
}
