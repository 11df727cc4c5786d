#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/sandbox/sandbox.h"

using namespace engine;

namespace {

// A full frame of the sandbox with 5,000 extra objects, drawn to a window: run it under a
// display (xvfb-run -a bench_render for Mesa's software renderer). Without a window it
// reports the frame without drawing.
void BM_SandboxFrameFiveThousandObjects(benchmark::State& state) {
  Log::setEchoToStderr(false);
  std::string why;
  WindowSettings settings;
  settings.uncapped = true;
  std::unique_ptr<Platform> platform = makeSdlPlatform(settings, why);
  {
    Runtime rt;
    buildSandbox(5000);
    if (platform) platform->pumpEvents(rt);
    for (auto _ : state) {
      if (platform) platform->pumpEvents(rt);
      rt.frame(1.0f / 60.0f);
      if (platform) platform->present();
    }
    state.counters["objects"] = static_cast<double>(rt.objectCount());
    state.SetLabel(platform ? "drawn" : "not drawn: " + why);
  }
}
BENCHMARK(BM_SandboxFrameFiveThousandObjects)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
