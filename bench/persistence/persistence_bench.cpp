// Save and load of a long-played world, as bytes per second of save file. The codec runs alone (encode,
// decode) and through SerializationManager with the file written, flushed and renamed (save, load).
// The save benchmark leaves the world's file behind for timing .NET on the same bytes (README.md).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/app/application.h"
#include "game/persistence/save_graph.h"
#include "game/persistence/serialization_manager.h"
#include "large_world.h"

namespace {

const std::shared_ptr<SaveData>& world() {
  static const auto large = largeWorld();
  return large;
}

std::string encode(const SaveData& saveData) {
  auto formatter = SerializationManager::GetBinaryFormatter();
  return formatter.serialize(saveDataToGraph(saveData, formatter.surrogateSelector));
}

std::shared_ptr<SaveData> decode(const std::string& bytes) {
  auto formatter = SerializationManager::GetBinaryFormatter();
  return saveDataFromGraph(formatter.deserialize(bytes), formatter.surrogateSelector);
}

void useBenchDataFolder() {
  engine::Application::setPersistentDataPath(
      (std::filesystem::temp_directory_path() / "ashgrove-bench-persistence").string());
}

void BM_EncodeLargeWorld(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    std::string bytes = encode(*world());
    size = bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_EncodeLargeWorld)->Unit(benchmark::kMillisecond);

void BM_DecodeLargeWorld(benchmark::State& state) {
  const std::string bytes = encode(*world());
  for (auto _ : state) benchmark::DoNotOptimize(decode(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeLargeWorld)->Unit(benchmark::kMillisecond);

void BM_SaveLargeWorld(benchmark::State& state) {
  useBenchDataFolder();
  for (auto _ : state) SerializationManager::save(world()->saveName, *world());
  state.SetBytesProcessed(static_cast<std::int64_t>(
      state.iterations() * std::filesystem::file_size(SerializationManager::savePath(world()->saveName))));
  state.SetLabel(SerializationManager::savePath(world()->saveName));
}
BENCHMARK(BM_SaveLargeWorld)->Unit(benchmark::kMillisecond);

void BM_LoadLargeWorld(benchmark::State& state) {
  useBenchDataFolder();
  SerializationManager::save(world()->saveName, *world());
  for (auto _ : state) benchmark::DoNotOptimize(SerializationManager::Load(world()->saveName));
  state.SetBytesProcessed(static_cast<std::int64_t>(
      state.iterations() * std::filesystem::file_size(SerializationManager::savePath(world()->saveName))));
}
BENCHMARK(BM_LoadLargeWorld)->Unit(benchmark::kMillisecond);

}  // namespace
