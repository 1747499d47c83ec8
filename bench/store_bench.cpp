// Store reads and writes: SQLite on a temporary file (each write a durable transaction)
// and in memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

// A SQLite store in a folder of its own, removed when the benchmark ends.
class TempSqliteStore {
 public:
  TempSqliteStore()
      : folder_(fs::temp_directory_path() / ("limo-store-bench-" + std::to_string(getpid()))) {
    fs::remove_all(folder_);
    std::string error;
    store_ = engine::OpenSqliteStore(folder_ / "settings.db", &error);
    if (store_ == nullptr) throw std::runtime_error(error);
  }
  ~TempSqliteStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  TempSqliteStore(const TempSqliteStore&) = delete;
  TempSqliteStore& operator=(const TempSqliteStore&) = delete;

  engine::Store& store() { return *store_; }

 private:
  fs::path folder_;
  std::unique_ptr<engine::Store> store_;
};

// A store holding the 200 or so keys of a well-played game.
void Fill(engine::Store& store) {
  for (int i = 0; i < 200; ++i) store.SetInt("Level" + std::to_string(i), i);
}

void WriteLoop(benchmark::State& state, engine::Store& store) {
  std::int32_t cash = 0;
  for (auto _ : state) store.SetInt("TotalCash", ++cash);
}

void ReadLoop(benchmark::State& state, engine::Store& store) {
  store.SetInt("TotalCash", 1500);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("TotalCash"));
}

void BM_SqliteStoreWrite(benchmark::State& state) {
  TempSqliteStore temp;
  Fill(temp.store());
  WriteLoop(state, temp.store());
}
BENCHMARK(BM_SqliteStoreWrite);

void BM_SqliteStoreRead(benchmark::State& state) {
  TempSqliteStore temp;
  Fill(temp.store());
  ReadLoop(state, temp.store());
}
BENCHMARK(BM_SqliteStoreRead);

void BM_MemoryStoreWrite(benchmark::State& state) {
  std::unique_ptr<engine::Store> store = engine::MakeMemoryStore();
  Fill(*store);
  WriteLoop(state, *store);
}
BENCHMARK(BM_MemoryStoreWrite);

void BM_MemoryStoreRead(benchmark::State& state) {
  std::unique_ptr<engine::Store> store = engine::MakeMemoryStore();
  Fill(*store);
  ReadLoop(state, *store);
}
BENCHMARK(BM_MemoryStoreRead);

}  // namespace
