// Posing skeletons: ten rigs of thirty bones, each keyed on every bone, advanced and posed
// once a frame. The frame budget for the characters' rigs is 100 µs.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "tests/support/test_engine.h"

namespace {

constexpr int kBones = 30;
constexpr int kRigs = 10;

// A rig of kBones bones in a tree like a character's (a spine with limbs), with a 1.6 s
// animation that keys rotation, translation and scale of every bone with eight keys.
std::string BenchRig() {
  std::ostringstream y;
  y << "bones:\n  - {name: b0}\n";
  for (int i = 1; i < kBones; ++i)
    y << "  - {name: b" << i << ", parent: b" << (i - 1) / 3 << ", y: 2}\n";
  y << "slots:\n";
  for (int i = 0; i < kBones; ++i)
    y << "  - {name: s" << i << ", bone: b" << i << ", image: x.svg, size: [2, 2]}\n";
  y << "animations:\n  Walk:\n    duration: 1.6\n    bones:\n";
  for (int i = 0; i < kBones; ++i) {
    y << "      b" << i << ":\n        rotate: [";
    for (int k = 0; k < 8; ++k)
      y << (k ? ", " : "") << "[" << k * 0.2 << ", " << (k % 2 ? 10 : -10) << ", smooth]";
    y << "]\n        translate: [";
    for (int k = 0; k < 8; ++k)
      y << (k ? ", " : "") << "[" << k * 0.2 << ", 0, " << (k % 2) * 0.3 << "]";
    y << "]\n        scale: [[0, 1, 1], [0.8, 1, 1.02], [1.6, 1, 1]]\n";
  }
  return y.str();
}

// One game frame of ten walking rigs: each advances its state and poses its skeleton.
void TenRigsPosedPerFrame(benchmark::State& state) {
  auto data = engine::ParseSkeletonData(BenchRig(), "bench.rig.yaml", nullptr);
  testing_support::TestEngine t;
  t.NewScene();
  for (int i = 0; i < kRigs; ++i) {
    auto* anim = t.Make<engine::SkeletonAnimation>("rig" + std::to_string(i));
    anim->skeletonData = data.get();
    anim->State().SetAnimation(0, "Walk", true);
    anim->AdvanceState(0.13f * i);  // not all in step
  }
  for (auto _ : state) t.Step();
  state.counters["bones"] = kBones * kRigs;
}
BENCHMARK(TenRigsPosedPerFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The posing alone, without the frame around it.
void PoseOneRig(benchmark::State& state) {
  auto data = engine::ParseSkeletonData(BenchRig(), "bench.rig.yaml", nullptr);
  engine::Skeleton skeleton(data.get());
  float time = 0;
  for (auto _ : state) {
    time += 1.0f / 60;
    if (time > 1.6f) time -= 1.6f;
    skeleton.SetToSetupPose();
    skeleton.Apply(0, time);
    skeleton.UpdateWorldTransforms();
    benchmark::DoNotOptimize(skeleton.BoneWorld(kBones - 1));
  }
}
BENCHMARK(PoseOneRig)->Unit(benchmark::kMicrosecond);

}  // namespace
