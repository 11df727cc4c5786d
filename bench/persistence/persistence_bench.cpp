// Save and load of a long-played world at about 5, 20 and 80 MB of save file, as bytes of save file per
// second and the most heap in use at once per byte of save file ("peak_per_file_byte", counted by this
// binary's operator new, the result included). The codec runs alone (encode, decode) and through
// SerializationManager with the file written, flushed and renamed (save, load). The save benchmark leaves
// the world's file behind for timing .NET on the same bytes (README.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "allocation_meter.h"
#include "engine/app/application.h"
#include "game/persistence/save_codec.h"
#include "game/persistence/serialization_manager.h"
#include "large_world.h"
#include "support/scratch_folder.h"

namespace {

// Scale 1, 4 and 16: about 5, 20 and 80 MB.
const SaveData& world(int scale) {
  static std::map<int, std::shared_ptr<SaveData>> worlds;
  auto& made = worlds[scale];
  if (!made) made = largeWorld(scale);
  return *made;
}

std::string encode(const SaveData& saveData) {
  auto formatter = SerializationManager::GetBinaryFormatter();
  return encodeSave(saveData, formatter.surrogateSelector);
}

std::shared_ptr<SaveData> decode(const std::string& bytes) {
  auto formatter = SerializationManager::GetBinaryFormatter();
  return decodeSave(bytes, formatter.surrogateSelector);
}

void useBenchDataFolder() {
  engine::Application::setPersistentDataPath(
      bench_support::scratchFolder("ashgrove-bench-persistence"));
}

// Runs the step once per iteration, metering the heap of each run while its result lives, and reports
// the rate, the peak and what the result itself holds ("result_per_file_byte": the records or the bytes
// made; the peak less that is the codec's own working memory).
template <class Step>
void measure(benchmark::State& state, std::size_t fileBytes, Step step) {
  std::size_t peak = 0, kept = 0;
  for (auto _ : state) {
    allocation_meter::beginWindow();
    auto result = step();
    benchmark::DoNotOptimize(result);
    peak = std::max(peak, allocation_meter::windowPeak());
    kept = std::max(kept, allocation_meter::inUseNow());
    // Dropping the world (or the bytes) is not part of making it.
    state.PauseTiming();
    result = {};
    state.ResumeTiming();
  }
  auto perFileByte = [&](std::size_t bytes) { return static_cast<double>(bytes) / static_cast<double>(fileBytes); };
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes));
  state.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
  state.counters["peak_per_file_byte"] = perFileByte(peak);
  state.counters["result_per_file_byte"] = perFileByte(kept);
}

void BM_Encode(benchmark::State& state) {
  const SaveData& w = world(static_cast<int>(state.range(0)));
  std::size_t size = encode(w).size();
  measure(state, size, [&] { return encode(w); });
}

void BM_Decode(benchmark::State& state) {
  const std::string bytes = encode(world(static_cast<int>(state.range(0))));
  measure(state, bytes.size(), [&] { return decode(bytes); });
}

void BM_Save(benchmark::State& state) {
  useBenchDataFolder();
  const SaveData& w = world(static_cast<int>(state.range(0)));
  std::string path = SerializationManager::savePath(w.saveName);
  SerializationManager::save(w.saveName, w);
  measure(state, std::filesystem::file_size(path), [&] { return SerializationManager::save(w.saveName, w); });
  state.SetLabel(path);
}

void BM_Load(benchmark::State& state) {
  useBenchDataFolder();
  const SaveData& w = world(static_cast<int>(state.range(0)));
  SerializationManager::save(w.saveName, w);
  std::size_t size = std::filesystem::file_size(SerializationManager::savePath(w.saveName));
  measure(state, size, [&] { return SerializationManager::Load(w.saveName); });
}

BENCHMARK(BM_Encode)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

}  // namespace
