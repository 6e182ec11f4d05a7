// The buffer between the frame loop and the sound device: it waits for a cushion before
// playing, never blocks, fades instead of clicking when the game is late, and keeps the
// delay short after a stall.

#include "engine/audio/device_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using engine::DeviceBuffer;

DeviceBuffer::Settings Small() {
  DeviceBuffer::Settings s;
  s.capacityFrames = 64;
  s.startFrames = 8;
  s.maxFrames = 16;
  s.targetFrames = 8;
  s.fadeFrames = 4;
  s.maxTargetFrames = 8;  // no growth after breaks, unless a test asks for it
  return s;
}

// Frames whose left and right samples are value, value + 1000 (to tell them apart).
std::vector<float> Frames(int count, float first, float step = 1) {
  std::vector<float> v;
  for (int i = 0; i < count; ++i) {
    v.push_back(first + step * i);
    v.push_back(first + step * i + 1000);
  }
  return v;
}

std::vector<float> Read(DeviceBuffer& b, int frames) {
  std::vector<float> out(2 * static_cast<size_t>(frames), -99.0f);
  b.Read(out.data(), frames);
  return out;
}

TEST(AudioDeviceBuffer, StaysSilentUntilTheCushionIsQueuedThenPlaysInOrder) {
  DeviceBuffer b(Small());
  b.Write(Frames(5, 1).data(), 5);
  for (float x : Read(b, 4)) EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(b.QueuedFrames(), 5);  // nothing was taken while waiting

  b.Write(Frames(5, 6).data(), 5);
  auto out = Read(b, 10);
  // The first frames fade in from silence; the rest come through untouched and in order.
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_LT(out[2], 2.0f);
  for (int i = 4; i < 10; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], 1.0f + i) << "frame " << i;
    EXPECT_FLOAT_EQ(out[2 * i + 1], 1001.0f + i) << "frame " << i;
  }
  EXPECT_EQ(b.QueuedFrames(), 0);
  EXPECT_EQ(b.Underruns(), 0);  // waiting for the cushion is not running dry
}

TEST(AudioDeviceBuffer, ALateFrameDecaysToSilenceInsteadOfCutting) {
  DeviceBuffer b(Small());
  std::vector<float> level(2 * 12, 0.5f);
  b.Write(level.data(), 12);
  Read(b, 4);              // past the fade-in
  auto out = Read(b, 16);  // 8 queued, then the game is late
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(out[2 * i], 0.5f) << "frame " << i;
  // From 0.5 down to 0 over the fade: no step larger than a quarter of the level.
  float prev = out[2 * 7];
  for (int i = 8; i < 16; ++i) {
    EXPECT_LE(std::fabs(out[2 * i] - prev), 0.5f / 4 + 1e-6f) << "frame " << i;
    prev = out[2 * i];
  }
  EXPECT_EQ(out[2 * 15], 0.0f);
  EXPECT_EQ(out[2 * 15 + 1], 0.0f);
  EXPECT_EQ(b.Underruns(), 1);

  // It waits for a fresh cushion before playing again, and fades back in.
  b.Write(level.data(), 4);
  for (float x : Read(b, 4)) EXPECT_EQ(x, 0.0f);
  b.Write(level.data(), 4);
  out = Read(b, 8);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 7], 0.5f);
}

TEST(AudioDeviceBuffer, AnOverflowKeepsOnlyTheNewestFramesAndFadesThemIn) {
  DeviceBuffer b(Small());  // at most 16 queued; an overflow lands at 16 - 8
  b.Write(Frames(40, 0).data(), 40);
  EXPECT_EQ(b.QueuedFrames(), 8);
  EXPECT_EQ(b.Drops(), 1);
  b.Write(Frames(4, 100).data(), 4);  // fits
  EXPECT_EQ(b.QueuedFrames(), 12);
  b.Write(Frames(8, 200).data(), 8);  // the device is not taking them: dropped whole
  EXPECT_EQ(b.QueuedFrames(), 12);
  EXPECT_EQ(b.Drops(), 2);
  auto out = Read(b, 12);
  // The newest of the burst (32 to 39), then the block that fitted.
  for (int i = 4; i < 8; ++i) EXPECT_FLOAT_EQ(out[2 * i], 32.0f + i) << "frame " << i;
  for (int i = 8; i < 12; ++i) EXPECT_FLOAT_EQ(out[2 * i], 92.0f + i) << "frame " << i;
  // What follows dropped frames fades in rather than jumping.
  b.Write(Frames(8, 300).data(), 8);
  out = Read(b, 8);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 7], 307.0f);
  // So does what follows frames the writer skipped itself.
  b.Write(Frames(8, 400).data(), 8);
  Read(b, 8);
  b.MarkGap();
  b.Write(Frames(8, 500).data(), 8);
  out = Read(b, 8);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_FLOAT_EQ(out[2 * 7], 507.0f);
  EXPECT_EQ(b.Underruns(), 0);
}

TEST(AudioDeviceBuffer, WrapsAroundItsRingForLongRuns) {
  DeviceBuffer b(Small());
  float next = 0;  // value of the next frame written
  float expect = 0;
  bool started = false;
  for (int round = 0; round < 100; ++round) {
    auto in = Frames(10, next);
    b.Write(in.data(), 10);
    next += 10;
    auto out = Read(b, 10);
    if (!started) {
      if (out[0] == 0 && out[2 * 9] == 0) continue;  // still waiting for the cushion
      started = true;
    }
    for (int i = 0; i < 10; ++i, ++expect) {
      if (round > 2) {
        ASSERT_FLOAT_EQ(out[2 * i], expect) << "round " << round << " frame " << i;
      }
    }
  }
}

// Ten minutes of play simulated on one timeline: the game writes a frame's worth at its frame
// rate with a few milliseconds of jitter, as the audio system does (the pace stretches the
// block); the device reads fixed bursts by its own clock, which runs a little fast or slow.
struct PlayResult {
  int underruns = 0;     // after the first seconds
  int drops = 0;         // writes that did not fit, after the first seconds
  double meanQueue = 0;  // as found before each write
  int target = 0;        // the queue aimed for at the end
};

// lateEvery > 0: every lateEvery seconds one frame comes lateBy seconds late (a machine
// that draws in software, or has other work).
PlayResult Simulate(double deviceDrift, int pull, int fps, double stallAt = -1,
                    DeviceBuffer::Settings settings = {}, double lateEvery = 0, double lateBy = 0) {
  DeviceBuffer b(settings);
  const double deviceRate = 48000.0 * (1 + deviceDrift);
  const double settle = 20, end = 600;
  uint32_t seed = 12345;
  auto jitter = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) * 0.006;  // +-3 ms
  };
  PlayResult r;
  double pending = 0, lastFrame = 0, queueSum = 0;
  long long frame = 1, reads = 0, queueSamples = 0;
  double nextWrite = 1.0 / fps + jitter(), nextRead = 0;
  int underrunsAtSettle = -1, dropsAtSettle = -1;
  std::vector<float> block, out(2 * static_cast<size_t>(pull));
  while (std::min(nextWrite, nextRead) < end) {
    if (nextWrite <= nextRead) {
      double now = std::max(nextWrite, lastFrame);  // frames behind schedule run at once
      double pace = b.Pace();
      pending += (now - lastFrame) * 48000.0 * pace;
      lastFrame = now;
      int n = static_cast<int>(pending);
      pending -= n;
      if (const int maxWrite = b.MaxWriteFrames(); n > maxWrite) {
        b.MarkGap();
        n = maxWrite;
      }
      if (now > settle) {
        if (dropsAtSettle < 0) dropsAtSettle = b.Drops();
        queueSum += b.QueuedFrames();
        ++queueSamples;
      }
      block.assign(2 * static_cast<size_t>(n), 0.1f);
      b.Write(block.data(), n);
      ++frame;
      nextWrite = static_cast<double>(frame) / fps + jitter();
      if (stallAt > 0 && nextWrite > stallAt && nextWrite - 1.0 / fps <= stallAt) nextWrite += 0.09;
      if (lateEvery > 0 && std::fmod(nextWrite, lateEvery) < 1.0 / fps) nextWrite += lateBy;
    } else {
      b.Read(out.data(), pull);
      ++reads;
      nextRead = static_cast<double>(reads) * pull / deviceRate;
      if (nextRead > settle && underrunsAtSettle < 0) underrunsAtSettle = b.Underruns();
    }
  }
  r.underruns = b.Underruns() - underrunsAtSettle;
  r.drops = b.Drops() - dropsAtSettle;
  r.meanQueue = queueSum / static_cast<double>(queueSamples);
  r.target = b.TargetFrames();
  return r;
}

TEST(AudioDeviceBuffer, PaceKeepsTheQueueFromRunningDryOrOverflowingAsClocksDrift) {
  const double target = DeviceBuffer().GetSettings().targetFrames;
  struct Case {
    double drift;
    int pull, fps;
    double meanTolerance;  // of the mean queue around the target, as a share of it
  } cases[] = {
      {0, 512, 60, 0.15},     {+0.002, 512, 60, 0.5},  // a device clock far worse than any crystal
      {-0.002, 512, 60, 0.5}, {+0.0005, 1024, 60, 0.3}, {0, 512, 30, 0.2}, {-0.001, 256, 144, 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "drift " << c.drift << ", pulls of " << c.pull << ", " << c.fps << " fps");
    PlayResult r = Simulate(c.drift, c.pull, c.fps);
    EXPECT_EQ(r.underruns, 0);
    EXPECT_EQ(r.drops, 0);
    // A slow frame rate may cost a break while the queue first fills, and the target
    // grows once for it; the queue then keeps to whatever the target is.
    EXPECT_LE(r.target, target * 1.5);
    EXPECT_NEAR(r.meanQueue, r.target, c.meanTolerance * r.target);
  }
}

TEST(AudioDeviceBuffer, AStallCostsOneBreakAndPlayGoesOn) {
  const int target = DeviceBuffer().GetSettings().targetFrames;
  PlayResult r = Simulate(0, 512, 60, /*stallAt=*/300);
  EXPECT_EQ(r.underruns, 1);
  EXPECT_EQ(r.drops, 0);
  EXPECT_EQ(r.target, target * 3 / 2) << "the break makes the cushion grow, once";
  // Half the run at the first target, half at the grown one.
  EXPECT_GT(r.meanQueue, target * 1.1);
  EXPECT_LT(r.meanQueue, target * 1.5);
}

TEST(AudioDeviceBuffer, FramesThatComeLateAgainAndAgainMakeTheCushionGrowUntilTheBreaksStop) {
  // A frame 45 ms late every two seconds: more than the 30 ms cushion holds.
  DeviceBuffer::Settings fixed;
  fixed.maxTargetFrames = fixed.targetFrames;
  PlayResult without = Simulate(0, 512, 60, -1, fixed, 2.0, 0.045);
  EXPECT_GT(without.underruns, 100) << "a cushion that cannot grow breaks at every late frame";
  PlayResult with = Simulate(0, 512, 60, -1, {}, 2.0, 0.045);
  EXPECT_LE(with.underruns, 2) << "after the first breaks the cushion holds";
  EXPECT_GT(with.target, DeviceBuffer::Settings{}.targetFrames);
  EXPECT_LE(with.target, DeviceBuffer::Settings{}.maxTargetFrames);
  EXPECT_EQ(with.drops, 0);
}

TEST(AudioDeviceBuffer, RefusesSettingsThatCannotWork) {
  auto s = Small();
  s.capacityFrames = 60;  // not a power of two
  EXPECT_THROW(DeviceBuffer{s}, std::invalid_argument);
  s = Small();
  s.maxFrames = 128;  // more than the ring holds
  EXPECT_THROW(DeviceBuffer{s}, std::invalid_argument);
  s = Small();
  s.targetFrames = s.maxFrames;  // no room left above the target
  EXPECT_THROW(DeviceBuffer{s}, std::invalid_argument);
}

}  // namespace
