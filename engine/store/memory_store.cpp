// The in-memory store: a sorted map that lives as long as the object.
#include <functional>
#include <map>

#include "engine/store/store.h"

namespace engine {
namespace {

class MemoryStore final : public Store {
 public:
  std::optional<StoredValue> Read(std::string_view key) const override {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

  void Write(std::string_view key, const StoredValue& value) override {
    const auto found = values_.find(key);
    if (found != values_.end()) {
      found->second = value;
    } else {
      values_.emplace(std::string(key), value);
    }
  }

  void Delete(std::string_view key) override {
    const auto found = values_.find(key);
    if (found != values_.end()) values_.erase(found);
  }

  void DeleteAll() override { values_.clear(); }

  std::vector<StoredEntry> List() const override {
    std::vector<StoredEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
  }

 private:
  // std::less<> compares bytes, as SQLite's BINARY collation does, so both back ends
  // list keys in the same order.
  std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace

std::unique_ptr<Store> MakeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace engine
