// Audio sources under the game clock: play positions, the end of a clip, looping, restarts,
// volume, and the seam that the music relies on; clips decoded from files.

#include "engine/audio/audio.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/core/assets.h"
#include "engine/core/load_error.h"
#include "tests/support/test_engine.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

constexpr float kStep = 1.0f / 60.0f;

struct AudioSources : ::testing::Test {
  testing_support::TestEngine t{{"AudioSystem"}};
  AudioSources() { t.NewScene(); }
  AudioSource* Source(AudioClip* clip, bool loop = false) {
    auto* s = t.Make<AudioSource>("source");
    s->clip = clip;
    s->loop = loop;
    return s;
  }
};

TEST_F(AudioSources, PlayPositionFollowsTheGameClockAndStopsExactlyAtTheEnd) {
  struct Case {
    float length;
    int rate;
    bool loop;
    int steps;
    float position;
    bool playing;
  } cases[] = {
      {1.0f, 48000, false, 0, 0.0f, true},
      {1.0f, 48000, false, 1, kStep, true},
      {1.0f, 48000, false, 30, 0.5f, true},
      {1.0f, 48000, false, 59, 59 * kStep, true},
      {1.0f, 48000, false, 60, 1.0f, false},   // ends on the frame that reaches the end
      {1.0f, 48000, false, 200, 1.0f, false},  // and stays there
      {0.25f, 48000, false, 16, 0.25f, false},
      {1.0f, 22050, false, 30, 0.5f, true},  // a voice line's rate
      {1.0f, 44100, false, 61, 1.0f, false},
      {1.0f, 48000, true, 90, 0.5f, true},  // wraps
      {0.3f, 48000, true, 100, std::fmod(100 * kStep, 0.3f), true},
      {1.0f, 44100, true, 150, 0.5f, true},
  };
  for (const auto& c : cases) {
    AudioClip clip = AudioClip::Silence(c.length, c.rate);
    AudioSource* s = Source(&clip, c.loop);
    s->Play();
    t.Step(c.steps);
    SCOPED_TRACE(::testing::Message() << c.length << " s at " << c.rate << " Hz"
                                      << (c.loop ? " looping" : "") << ", " << c.steps << " steps");
    EXPECT_NEAR(s->Time(), c.position, 1e-4);
    EXPECT_EQ(s->IsPlaying(), c.playing);
    s->Stop();
  }
}

TEST_F(AudioSources, PlayRestartsFromTheStartAndStopRewinds) {
  AudioClip clip = AudioClip::Silence(1.0f);
  AudioSource* s = Source(&clip);
  s->Play();
  t.Step(30);
  s->Play();
  EXPECT_EQ(s->Time(), 0.0f);
  EXPECT_TRUE(s->IsPlaying());
  t.Step(30);
  EXPECT_NEAR(s->Time(), 0.5f, 1e-4);  // a full second from the restart, not from the first play

  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
  t.Step(10);
  EXPECT_EQ(s->Time(), 0.0f);  // a stopped source does not move

  // Played out, then played again: from the start once more.
  s->Play();
  t.Step(70);
  EXPECT_FALSE(s->IsPlaying());
  s->Play();
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
  t.Step(1);
  EXPECT_NEAR(s->Time(), kStep, 1e-5);
}

TEST_F(AudioSources, WithoutAClipNothingPlays) {
  AudioClip empty(std::vector<int16_t>{}, 1, 48000, "");
  for (AudioClip* clip : {static_cast<AudioClip*>(nullptr), &empty}) {
    AudioSource* s = Source(clip);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    t.Step(3);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->Time(), 0.0f);
  }
}

TEST_F(AudioSources, ANewClipStopsTheSourceUntilItIsPlayed) {
  AudioClip first = AudioClip::Silence(1.0f);
  AudioClip second = AudioClip::Silence(2.0f);
  AudioSource* s = Source(&first);
  s->Play();
  t.Step(30);
  s->clip = &second;
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
  t.Step(5);
  EXPECT_EQ(s->Time(), 0.0f);
  s->Play();
  t.Step(90);
  EXPECT_TRUE(s->IsPlaying());  // 1.5 s into the 2 s clip
  EXPECT_NEAR(s->Time(), 1.5f, 1e-4);
  s->clip = nullptr;
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_EQ(s->Time(), 0.0f);
}

TEST_F(AudioSources, SetTimeMovesThePositionWithinTheClip) {
  AudioClip clip = AudioClip::Silence(1.0f);
  struct Case {
    bool loop;
    float set, expected;
  } cases[] = {
      {false, 0.25f, 0.25f},
      {false, -1.0f, 0.0f},
      {false, 5.0f, 1.0f},
      {true, 1.25f, 0.25f},
      {false, std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const auto& c : cases) {
    AudioSource* s = Source(&clip, c.loop);
    s->Play();
    s->SetTime(c.set);
    EXPECT_NEAR(s->Time(), c.expected, 1e-6) << "set " << c.set << (c.loop ? " looping" : "");
  }
  // Set near the end, the source plays out from there.
  AudioSource* s = Source(&clip);
  s->Play();
  s->SetTime(0.9f);
  t.Step(7);
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_NEAR(s->Time(), 1.0f, 1e-6);
}

TEST_F(AudioSources, VolumeIsClampedToZeroToOne) {
  struct Case {
    float set, expected;
  } cases[] = {
      {0.3f, 0.3f},
      {0.0f, 0.0f},
      {1.0f, 1.0f},
      {-0.5f, 0.0f},
      {1.5f, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
  };
  AudioSource* s = Source(nullptr);
  for (const auto& c : cases) {
    s->SetVolume(c.set);
    EXPECT_EQ(s->Volume(), c.expected) << "set " << c.set;
  }
  // A fade that overshoots lands on the bound, as the music's fades expect.
  s->SetVolume(0.01f);
  s->SetVolume(s->Volume() - 0.03f);
  EXPECT_EQ(s->Volume(), 0.0f);
}

// What the music player does: wait until the running part is within 0.05 s of its end,
// checked once per frame, then start the next one.
struct SeamWatcher : engine::Component {
  AudioSource* source = nullptr;
  std::vector<float> remainingSeen;  // remaining time on each frame the condition held
  int framesInWindowWhilePlaying = 0;
  void Update() override {
    float remaining = source->clip->Length() - source->Time();
    if (remaining <= 0.05f) {
      remainingSeen.push_back(remaining);
      if (source->IsPlaying()) ++framesInWindowWhilePlaying;
    }
  }
};
TEST_REGISTER_COMPONENT(SeamWatcher, 0);

TEST_F(AudioSources, TheLastTwentiethOfASecondIsSeenWhilePlayingAt60Fps) {
  AudioClip part = AudioClip::Silence(1.0f);
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    AudioSource* s = Source(&part, loop);
    auto* w = t.Make<SeamWatcher>("watcher");
    w->source = s;
    s->Play();
    t.Step(57);  // 0.95 s
    EXPECT_TRUE(w->remainingSeen.empty()) << "too early: " << w->remainingSeen[0];
    t.Step(5);
    ASSERT_FALSE(w->remainingSeen.empty());
    EXPECT_GT(w->remainingSeen.front(), 0.0f);
    EXPECT_GE(w->framesInWindowWhilePlaying, 2);
    s->Stop();
  }
}

// The music player's request made while a part runs, and one made after it played out.
struct NextPart : engine::Component {
  AudioSource* source = nullptr;
  AudioClip* next = nullptr;
  float timeAtSwitch = -1;
  engine::Sequence Request() {
    co_await engine::Until([this] { return source->clip->Length() - source->Time() <= 0.05f; });
    timeAtSwitch = source->Time();
    source->clip = next;
    source->Play();
  }
};
TEST_REGISTER_COMPONENT(NextPart, 0);

TEST_F(AudioSources, ANextPartTakesOverAtTheSeam) {
  AudioClip part1 = AudioClip::Silence(1.0f);
  AudioClip part2 = AudioClip::Silence(2.0f);
  struct Case {
    const char* when;
    int stepsBefore;
    float minSwitch, maxSwitch;
  } cases[] = {
      {"mid-pass", 20, 0.95f, 1.0f},
      // After a part played out (a long frame may have stepped over the window) the
      // position stays at the end, so the request does not wait for ever.
      {"after the end", 100, 1.0f, 1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    AudioSource* s = Source(&part1);
    auto* n = t.Make<NextPart>("director");
    n->source = s;
    n->next = &part2;
    s->Play();
    t.Step(c.stepsBefore);
    n->StartSequence(n->Request());
    t.Step(100);
    EXPECT_GE(n->timeAtSwitch, c.minSwitch - 1e-5f);
    EXPECT_LE(n->timeAtSwitch, c.maxSwitch + 1e-5f);
    EXPECT_EQ(s->clip, &part2);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
  }
}

// --- clips from files ---

class AudioClips : public ::testing::Test {
 protected:
  AudioClips() {
    dir_ = std::filesystem::temp_directory_path() /
           ("audio_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    t.GetEngine().GetAssets().SetRoots({dir_.string()});
  }
  ~AudioClips() override { std::filesystem::remove_all(dir_); }

  // A stereo file of a known shape: left rises, right falls.
  std::string Write(const std::string& name, int format, int rate, int frames,
                    const std::vector<float>& extra = {}) {
    std::string path = (dir_ / name).string();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
    if (!f) return path;
    std::vector<float> data;
    for (int i = 0; i < frames; ++i) {
      data.push_back(0.5f * i / frames);
      data.push_back(-0.5f * i / frames);
    }
    data.insert(data.end(), extra.begin(), extra.end());
    sf_writef_float(f, data.data(), static_cast<sf_count_t>(data.size() / 2));
    sf_close(f);
    return path;
  }

  testing_support::TestEngine t{{"AudioSystem"}};
  std::filesystem::path dir_;
};

TEST_F(AudioClips, DecodeWavFlacAndOgg) {
  struct Case {
    const char* name;
    int format;
    double tolerance;  // per sample; the lossy format is checked for its shape only
  } cases[] = {
      {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0 / 16384},
      {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.0 / 16384},
      {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, c.format, 44100, 4410);
    AudioClip* clip = t.GetEngine().GetAssets().Load<AudioClip>(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->Frames(), 4410);
    EXPECT_NEAR(clip->Length(), 0.1f, 1e-6);
    EXPECT_EQ(t.GetEngine().GetAssets().Load<AudioClip>(c.name), clip);  // loaded once
    if (c.tolerance < 0) continue;
    const auto& s = clip->Samples();
    for (int i = 0; i < 4410; i += 441) {
      EXPECT_NEAR(s[2 * i] / AudioClip::kFullScale, 0.5 * i / 4410, c.tolerance) << "frame " << i;
      EXPECT_NEAR(s[2 * i + 1] / AudioClip::kFullScale, -0.5 * i / 4410, c.tolerance)
          << "frame " << i;
    }
  }
}

// A page brings its sounds while the game plays: a clip whose file is still on its way
// plays nothing and says so, and becomes the file's clip, in place, once the file is there.
TEST_F(AudioClips, AClipWhoseFileIsOnItsWayBecomesTheFilesClipWhenItComes) {
  std::set<std::string> onTheWay = {(dir_ / "later.wav").string(), (dir_ / "bad.wav").string()};
  std::vector<std::string> awaited;
  engine::Assets& assets = t.GetEngine().GetAssets();
  assets.SetArrivals({[&](const std::string& p) { return onTheWay.count(p) > 0; },
                      [&](const std::string& p) { awaited.push_back(p); }});
  t.NewScene();
  AudioClip* clip = assets.Load<AudioClip>("later.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->Here());
  auto* source = t.Make<AudioSource>("source");
  source->clip = clip;
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  t.Step(3);
  EXPECT_FALSE(clip->Here());

  Write("later.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 4410);
  onTheWay.erase((dir_ / "later.wav").string());
  t.Step(2);
  ASSERT_TRUE(clip->Here());
  EXPECT_EQ(assets.Load<AudioClip>("later.wav"), clip);
  EXPECT_EQ(clip->Frames(), 4410);
  EXPECT_EQ(clip->Channels(), 2);
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(awaited.empty());  // only the game's waits are told

  // A file on no one's way is missing, as ever; one that comes broken ends the game.
  EXPECT_THROW(assets.Load<AudioClip>("never.wav"), engine::LoadError);
  AudioClip* bad = assets.Load<AudioClip>("bad.wav");
  std::ofstream(dir_ / "bad.wav") << "not a sound";
  onTheWay.clear();
  t.Step(2);
  EXPECT_FALSE(bad->Here());
  EXPECT_NE(t.GetEngine().Failure().find("bad.wav"), std::string::npos) << t.GetEngine().Failure();
}

TEST_F(AudioClips, SixteenBitFilesKeepEverySampleExactly) {
  // The decoder hands out floats; the clip must turn them back into the very same integers,
  // the extremes included.
  std::string path = (dir_ / "exact.wav").string();
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<short> written = {0, 1, -1, 12345, -12345, 32767, -32768, 16384, -16384};
  sf_writef_short(f, written.data(), static_cast<sf_count_t>(written.size()));
  sf_close(f);
  AudioClip* clip = t.GetEngine().GetAssets().Load<AudioClip>("exact.wav");
  ASSERT_EQ(clip->Samples().size(), written.size());
  for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(clip->Samples()[i], written[i]) << i;
}

TEST_F(AudioClips, ABackgroundDecodingIsWaitedForAndGivesTheSameSamples) {
  std::string path = Write("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 22050);
  auto direct = AudioClip::Load(path);
  std::vector<std::function<void()>> jobs;
  auto clip = AudioClip::LoadInBackground(
      path, [&](std::function<void()> job) { jobs.push_back(std::move(job)); });
  ASSERT_EQ(jobs.size(), 1u);
  // What the header says is there at once; the samples come from the job, here on a thread.
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 44100);
  std::thread worker(jobs.front());
  EXPECT_EQ(clip->Frames(), direct->Frames());
  EXPECT_EQ(clip->Samples(), direct->Samples());
  worker.join();
  // A file that is no sound is refused before any job is handed out.
  std::ofstream(dir_ / "text.wav") << "not a sound";
  jobs.clear();
  EXPECT_THROW(AudioClip::LoadInBackground(
                   (dir_ / "text.wav").string(),
                   [&](std::function<void()> job) { jobs.push_back(std::move(job)); }),
               engine::LoadError);
  EXPECT_TRUE(jobs.empty());
}

TEST_F(AudioClips, AClipWhoseJobHasNotRunIsDecodedByWhoeverAsksAndTheJobThenDoesNothing) {
  std::string path = Write("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 22050);
  auto direct = AudioClip::Load(path);
  for (double streamAbove : {1e300, 0.1}) {
    SCOPED_TRACE(streamAbove < 1 ? "streamed" : "held whole");
    std::vector<std::function<void()>> jobs;
    auto clip = AudioClip::LoadInBackground(
        path, [&](std::function<void()> job) { jobs.push_back(std::move(job)); }, streamAbove);
    ASSERT_EQ(jobs.size(), 1u);
    clip->DecodeHere();  // the job is still waiting: done here instead of waited for
    clip->DecodeHere();  // and only once
    EXPECT_EQ(clip->Frames(), direct->Frames());
    jobs.front()();  // finds the work done
    EXPECT_EQ(clip->Frames(), direct->Frames());
    if (!clip->Streamed()) {
      EXPECT_EQ(clip->Samples(), direct->Samples());
    }
    for (long long f : {0LL, direct->Frames() / 2, direct->Frames() - 1})
      EXPECT_EQ(clip->RunAt(f).samples[0], direct->Samples()[static_cast<size_t>(f) * 2]) << f;
  }
}

// The frame i of a clip as the mixer would read it.
std::pair<int16_t, int16_t> FrameOf(const AudioClip& clip, long long i) {
  AudioClip::Run r = clip.RunAt(i);
  return {r.samples[0], r.samples[1]};
}

TEST_F(AudioClips, AStreamedClipGivesTheSameSamplesInAnyOrderWhileHoldingOneSecond) {
  const int rate = 8000, frames = 28000;  // three and a half seconds: four chunks
  for (int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS}) {
    SCOPED_TRACE(format);
    std::string path = Write("long.sound", format, rate, frames);
    auto whole = AudioClip::Load(path);
    auto at_once = [](std::function<void()> job) { job(); };
    auto clip = AudioClip::LoadInBackground(path, at_once, /*streamAbove=*/1.0);
    ASSERT_TRUE(clip->Streamed());
    EXPECT_EQ(clip->Frames(), whole->Frames());
    EXPECT_THROW(clip->Samples(), std::logic_error);
    const size_t oneChunk = (rate + 1) * 2 * sizeof(int16_t);
    EXPECT_LE(clip->HeldBytes(), oneChunk);

    // In order, run by run, the way the mixer reads a source that plays.
    long long i = 0;
    int mismatches = 0;
    while (i < clip->Frames()) {
      AudioClip::Run r = clip->RunAt(i);
      ASSERT_GE(r.frames, 1);
      for (long long k = 0; k < r.frames && i + k < clip->Frames(); ++k)
        mismatches += r.samples[2 * k] != whole->Samples()[2 * (i + k)] ||
                      r.samples[2 * k + 1] != whole->Samples()[2 * (i + k) + 1];
      i += r.frames;
    }
    EXPECT_EQ(mismatches, 0);
    // Jumping about (a seek in the music), backwards across every seam.
    for (long long f : {27999LL, 24001LL, 24000LL, 23999LL, 16000LL, 8001LL, 8000LL, 7999LL, 3LL}) {
      auto [l, r] = FrameOf(*clip, f);
      EXPECT_EQ(l, whole->Samples()[2 * f]) << "frame " << f;
      EXPECT_EQ(r, whole->Samples()[2 * f + 1]) << "frame " << f;
    }

    // Want keeps what plays next and lets go of the rest, the first second aside.
    std::vector<std::function<void()>> jobs;
    auto later = [&](std::function<void()> job) { jobs.push_back(std::move(job)); };
    std::vector<double> at = {1.5 * rate};
    clip->Want({}, false, later);
    EXPECT_LE(clip->HeldBytes(), oneChunk);
    clip->Want(at, false, later);
    EXPECT_EQ(jobs.size(), 3u);  // seconds 1, 2 and 3
    clip->Want(at, false, later);
    EXPECT_EQ(jobs.size(), 3u) << "asked twice for what is on its way";
    for (auto& job : jobs) job();
    EXPECT_GT(clip->HeldBytes(), 3 * oneChunk);
    jobs.clear();
    clip->Want({}, false, later);
    EXPECT_TRUE(jobs.empty());
    EXPECT_LE(clip->HeldBytes(), oneChunk);
    // A looping source near the end wants the start again.
    at = {3.2 * rate};
    clip->Want(at, true, later);
    EXPECT_EQ(jobs.size(), 2u);  // seconds 3 and 1; second 0 is always there
    for (auto& job : jobs) job();
  }
}

// Music of some richness, where Vorbis' pages and blocks fall unevenly: a seek into it from
// the middle of the file has been seen to land hundreds of frames from where it was asked.
TEST_F(AudioClips, AStreamedVorbisClipGivesTheSameSamplesAfterAJumpFromMidFile) {
  const int rate = 44100, seconds = 8;
  std::vector<float> music;
  uint32_t noise = 12345;
  for (int i = 0; i < rate * seconds; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const float t = static_cast<float>(i) / rate;
    const float n = (static_cast<float>(noise >> 8) / 16777216.0f - 0.5f) * 0.2f;
    const float tone = 0.3f * std::sin(6.2831853f * (220.0f + 40.0f * std::sin(t)) * t);
    music.push_back(tone + n);
    music.push_back(tone - n);
  }
  std::string path = Write("music.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, rate, 0, music);
  auto whole = AudioClip::Load(path);
  auto at_once = [](std::function<void()> job) { job(); };
  auto clip = AudioClip::LoadInBackground(path, at_once, /*streamAbove=*/1.0);
  ASSERT_TRUE(clip->Streamed());
  ASSERT_EQ(clip->Frames(), whole->Frames());
  std::vector<std::function<void()>> none;
  auto later = [&](std::function<void()> job) { none.push_back(std::move(job)); };
  int wrong = 0;
  // From the middle of every second to the start of each one at least two seconds on; only
  // the first second is kept between the reads, so that each is a decoding of its own.
  for (int from = 0; from < seconds; ++from)
    for (int to = from + 2; to < seconds; ++to) {
      clip->Want({}, false, later);
      FrameOf(*clip, static_cast<long long>(from) * rate + rate / 2);
      clip->Want({}, false, later);
      const long long at = static_cast<long long>(to) * rate;
      AudioClip::Run r = clip->RunAt(at);
      ASSERT_GE(r.frames, 64);
      bool same = true;
      for (long long k = 0; k < 64; ++k)
        same = same && r.samples[2 * k] == whole->Samples()[2 * (at + k)] &&
               r.samples[2 * k + 1] == whole->Samples()[2 * (at + k) + 1];
      if (!same) {
        ++wrong;
        ADD_FAILURE() << "second " << to << " read after second " << from;
      }
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(AudioClips, AStreamedClipMixesExactlyLikeTheWholeOne) {
  struct Case {
    int rate;  // 48000 is mixed straight, others resampled
    double from;
    bool loop;
  } cases[] = {{48000, 0, false},
               {48000, 100000, true},
               {44100, 30000, false},
               {8000, 25000, true},
               {8000, 7990, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("rate " + std::to_string(c.rate) + " from " + std::to_string(c.from));
    const int frames = static_cast<int>(2.6 * c.rate);
    std::string path = Write("mix.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, c.rate, frames);
    auto whole = AudioClip::Load(path);
    auto clip = AudioClip::LoadInBackground(
        path, [](std::function<void()> job) { job(); }, 1.0);
    ASSERT_TRUE(clip->Streamed());
    // A second and a half of mix, gain gliding, so that every seam and the end fall inside.
    std::vector<float> expected(2 * 72000, 0.0f), got(2 * 72000, 0.0f);
    engine::MixVoice a{whole.get(), c.from, c.loop, 0.2f, 0.9f};
    engine::MixVoice b{clip.get(), c.from, c.loop, 0.2f, 0.9f};
    engine::MixInto(expected, engine::kMixRate, std::span(&a, 1));
    engine::MixInto(got, engine::kMixRate, std::span(&b, 1));
    int differ = 0;
    for (size_t i = 0; i < got.size(); ++i) differ += got[i] != expected[i];
    EXPECT_EQ(differ, 0);
  }
}

TEST(AudioClipSamples, FloatsAreStoredRoundedAndClippedToSixteenBits) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in;
    int16_t stored;
  } cases[] = {
      {0, 0},         {0.5f, 16384}, {-0.5f, -16384},   {-1, -32768},
      {1, 32767},     {1.5f, 32767}, {-7, -32768},      {inf, 32767},
      {-inf, -32768}, {nan, 0},      {0.4f / 32768, 0}, {0.6f / 32768, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(AudioClip::ToSample(c.in), c.stored) << "in " << c.in;
  std::vector<float> two = {0.25f, -0.25f, 0.75f, 2.0f, 0.1f};  // the part frame is dropped
  AudioClip clip = AudioClip::FromFloats(two, 2, 44100);
  EXPECT_EQ(clip.Frames(), 2);
  EXPECT_EQ(clip.Samples(), (std::vector<int16_t>{8192, -8192, 24576, 32767}));
}

TEST_F(AudioClips, SamplesThatAreNotNumbersBecomeSilence) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Write("broken.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 10, {nan, inf, -inf, 0.25f});
  AudioClip* clip = t.GetEngine().GetAssets().Load<AudioClip>("broken.wav");
  ASSERT_EQ(clip->Frames(), 12);
  const auto& s = clip->Samples();
  EXPECT_EQ(s[20], 0);
  EXPECT_EQ(s[21], 0);
  EXPECT_EQ(s[22], 0);
  EXPECT_EQ(s[23], 0.25f * AudioClip::kFullScale);
}

TEST_F(AudioClips, MissingAndGarbageFilesAreLoadErrorsNamingTheFile) {
  std::string garbage = (dir_ / "garbage.wav").string();
  std::ofstream(garbage) << "this is a text file and no sound at all";
  // What libsndfile itself says about it.
  SF_INFO info{};
  ASSERT_EQ(sf_open(garbage.c_str(), SFM_READ, &info), nullptr);
  std::string refusal = sf_strerror(nullptr);

  try {
    t.GetEngine().GetAssets().Load<AudioClip>("garbage.wav");
    FAIL() << "garbage decoded";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(e.File(), garbage);
    EXPECT_NE(e.Message().find(refusal), std::string::npos) << e.Message();
  }

  std::string missing = (dir_ / "nowhere.ogg").string();
  try {
    AudioClip::Load(missing);
    FAIL() << "a missing file decoded";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(e.File(), missing);
    EXPECT_FALSE(e.Message().empty());
  }
  // Through the assets, a missing file is named as the scene wrote it.
  try {
    t.GetEngine().GetAssets().Load<AudioClip>("music/nowhere.ogg");
    FAIL() << "a missing asset loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(e.File(), "music/nowhere.ogg");
  }
}

TEST_F(AudioClips, ASceneGoesOnWhileItsClipsDecodeAndEachIsWholeWhenUsed) {
  // The scene is current before its clips are decoded: one played in the first frame is
  // decoded, or waited for, where it is used; the rest are taken as they come, in order.
  const char* files[] = {"a.wav", "b.flac", "c.ogg", "d.wav"};
  const int formats[] = {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                         SF_FORMAT_OGG | SF_FORMAT_VORBIS, SF_FORMAT_WAV | SF_FORMAT_PCM_16};
  std::string yaml = "objects:\n";
  for (int i = 0; i < 4; ++i) {
    // A quarter of a second to one second: short enough to be held whole.
    Write(files[i], formats[i], 44100, 11025 * (i + 1));
    yaml += std::string("  - name: S") + std::to_string(i) +
            "\n    components:\n      - {type: AudioSource, clip: " + files[i] +
            (i == 3 ? ", playOnAwake: true}\n" : "}\n");
  }
  auto& scene = t.LoadYaml(yaml);
  auto* system = t.GetEngine().GetSystem<engine::AudioSystem>();
  auto clipOf = [&](int i) {
    return scene.FindObject("S" + std::to_string(i))->GetComponent<AudioSource>()->clip;
  };
  auto direct = AudioClip::Load((dir_ / files[3]).string());
  EXPECT_EQ(clipOf(3)->Samples(), direct->Samples());
  t.Step(1);
  EXPECT_TRUE(scene.FindObject("S3")->GetComponent<AudioSource>()->IsPlaying());
  // Once their decodings are done on the side (they begin after the first frame), the next
  // frame takes them all.
  for (int i = 0; i < 3; ++i)
    while (!clipOf(i)->Decoded()) {
      t.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  t.Step(1);
  EXPECT_EQ(system->ClipsDecoding(), 0u);
  EXPECT_TRUE(t.GetEngine().Failure().empty());
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(files[i]);
    EXPECT_EQ(clipOf(i)->Samples(), AudioClip::Load((dir_ / files[i]).string())->Samples());
  }
}

TEST_F(AudioClips, SceneFilesSetTheSourcesFields) {
  Write("step.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 4800);
  testing_support::LogCapture log;
  auto& scene = t.LoadYaml(R"(
objects:
  - name: Music
    components:
      - type: AudioSource
        clip: step.wav
        volume: 3
        loop: true
        playOnAwake: true
        channel: music
  - name: Quiet
    components:
      - type: AudioSource
        clip: step.wav
        volume: -1
  - name: Misspelt
    components:
      - type: AudioSource
        channel: musik
)");
  auto* music = scene.FindObject("Music")->GetComponent<AudioSource>();
  auto* quiet = scene.FindObject("Quiet")->GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->clip, nullptr);
  EXPECT_NEAR(music->clip->Length(), 0.1f, 1e-6);
  EXPECT_EQ(music->Volume(), 1.0f);
  EXPECT_EQ(quiet->Volume(), 0.0f);
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(music->channel, engine::MixChannel::Music);
  EXPECT_TRUE(log.Contains("AudioSource on Misspelt: unknown channel \"musik\""))
      << log.Lines().size();
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_FALSE(quiet->IsPlaying());
  t.Step(9);  // 0.15 s: wrapped
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(music->Time(), 0.05f, 1e-4);
}

}  // namespace
