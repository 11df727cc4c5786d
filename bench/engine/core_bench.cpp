#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

struct Idle : Behaviour {
  void update() override {}
};

long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// One frame with 10,000 active behaviours whose frame step does nothing.
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  Runtime runtime;
  for (int i = 0; i < state.range(0); ++i) runtime.create("idle")->add<Idle>();
  runtime.frame(1 / 60.f);
  for (auto _ : state) runtime.frame(1 / 60.f);
  state.counters["behaviours"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A minute of game at 60 frames a second creating and destroying 10,000 objects a second;
// reports how much the resident memory grew after the first second.
void BM_CreateDestroyForAMinute(benchmark::State& state) {
  Log::setEchoToStderr(false);
  for (auto _ : state) {
    Runtime runtime;
    const int perFrame = 10000 / 60 + 1;
    long afterFirstSecond = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
      for (int i = 0; i < perFrame; ++i) {
        Object* o = runtime.create("shell");
        o->add<Idle>();
        runtime.destroy(o, i % 2 ? 0.0f : 0.5f);
      }
      runtime.frame(1 / 60.f);
      if (frame == 59) afterFirstSecond = residentKilobytes();
    }
    state.counters["rss_growth_kb"] = static_cast<double>(residentKilobytes() - afterFirstSecond);
    state.counters["objects_left"] = static_cast<double>(runtime.objectCount());
  }
}
BENCHMARK(BM_CreateDestroyForAMinute)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
