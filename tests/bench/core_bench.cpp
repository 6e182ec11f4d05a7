// An empty frame of a scene with 200 objects and 50 waiting sequences.

#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "tests/support/test_engine.h"

namespace {

// Times engine steps one by one while 200 components add the frame time to a counter and the first
// 50 also hold a suspended coroutine.
struct Idle : engine::Component {
  float x = 0;
  void Update() override { x += Time().DeltaTime(); }
  engine::Sequence Wait() {
    // x starts at 0 and gains the frame time, so the condition stays false and the sequence waits.
    for (;;) co_await engine::Until([this] { return x < 0; });
  }
};
TEST_REGISTER_COMPONENT(Idle, 0);

void EmptyFrame(benchmark::State& state) {
  testing_support::TestEngine t;
  t.NewScene();
  std::vector<Idle*> all;
  for (int i = 0; i < 200; ++i) all.push_back(t.Make<Idle>("o" + std::to_string(i)));
  for (int i = 0; i < 50; ++i) all[i]->StartSequence(all[i]->Wait());
  for (auto _ : state) t.Step();
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
