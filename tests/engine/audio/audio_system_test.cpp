// The audio system: what reaches the output (volumes of sources, channels and the master,
// muting, fades without clicks, the tail of a long frame), sources that vanish while they
// play, and which output a configuration gets.

#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/support/test_engine.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Ducker;
using engine::MixChannel;

// Keeps everything the system mixes.
struct Capture : engine::AudioOutput {
  explicit Capture(std::vector<float>* into, int maxFrames = 1 << 20)
      : samples(into), maxFrames(maxFrames) {}
  bool Audible() const override { return true; }
  void Write(const float* stereo, int frames) override {
    samples->insert(samples->end(), stereo, stereo + 2 * frames);
    writes.push_back(frames);
  }
  int MaxWriteFrames() const override { return maxFrames; }
  void MarkGap() override { gaps.push_back(static_cast<int>(writes.size())); }
  std::vector<int> gaps;  // before which write
  std::vector<float>* samples;
  int maxFrames;
  std::vector<int> writes;
};

// Clips keep 16-bit samples: a level comes back within one step per source mixed.
constexpr float kStep = 1.0f / AudioClip::kFullScale;

AudioClip Constant(float value, float seconds) {
  return AudioClip::FromFloats(
      std::vector<float>(static_cast<size_t>(seconds * engine::kMixRate), value), 1,
      engine::kMixRate);
}

class AudioMix : public ::testing::Test {
 protected:
  AudioMix() {
    t.NewScene();
    system = t.GetEngine().GetSystem<AudioSystem>();
    auto out = std::make_unique<Capture>(&samples);
    capture = out.get();
    system->SetOutput(std::move(out));
  }
  AudioSource* Source(AudioClip* clip, const std::string& channel, float volume, bool loop = true) {
    auto* s = t.Make<AudioSource>(channel);
    s->clip = clip;
    s->channel = channel == "music"   ? MixChannel::Music
                 : channel == "voice" ? MixChannel::Voice
                                      : MixChannel::Sfx;
    s->loop = loop;
    s->SetVolume(volume);
    return s;
  }
  float LastLeft() const { return samples.empty() ? -1 : samples[samples.size() - 2]; }

  testing_support::TestEngine t{{"AudioSystem"}};
  AudioSystem* system = nullptr;
  Capture* capture = nullptr;
  std::vector<float> samples;
};

TEST_F(AudioMix, SourcesAreHeardWithTheirOwnTheirChannelsAndTheMasterVolume) {
  AudioClip music = Constant(0.4f, 1), voice = Constant(0.2f, 1), sfx = Constant(0.1f, 1);
  AudioSource* m = Source(&music, "music", 1);
  AudioSource* v = Source(&voice, "voice", 0.5f);
  AudioSource* s = Source(&sfx, "sfx", 1);
  // While the voice is heard the music sits lower by the ducker's depth.
  const float duck = system->MusicDucker().DuckedGain();
  struct Case {
    float master, musicVolume, voiceVolume, effectsVolume;
    bool mute;
    float expected;
  } cases[] = {
      {1, 1, 1, 1, false, 0.4f * duck + 0.1f + 0.1f},
      {1, 0.5f, 1, 1, false, 0.2f * duck + 0.1f + 0.1f},
      {1, 1, 0, 1, false, 0.4f + 0.1f},
      {1, 1, 1, 0, false, 0.4f * duck + 0.1f},
      {1, 1, 1, 0.5f, false, 0.4f * duck + 0.1f + 0.05f},
      {0.5f, 1, 1, 1, false, 0.5f * (0.4f * duck + 0.1f + 0.1f)},
      {0.5f, 0.5f, 0.5f, 1, false, 0.5f * (0.2f * duck + 0.05f + 0.1f)},
      {2, 1, -1, 3, false, 0.4f + 0.1f},  // out-of-range settings count as their bounds
      {1, 1, 1, 1, true, 0},
  };
  for (const auto& c : cases) {
    auto& config = t.GetEngine().Config();
    config.masterVolume = c.master;
    config.musicVolume = c.musicVolume;
    config.voiceVolume = c.voiceVolume;
    config.effectsVolume = c.effectsVolume;
    config.mute = c.mute;
    for (AudioSource* src : {m, v, s}) src->Play();
    t.Step(40);  // past the ducker's ramps
    EXPECT_NEAR(LastLeft(), c.expected, 3 * kStep)
        << "master " << c.master << ", music " << c.musicVolume << ", voice " << c.voiceVolume
        << ", effects " << c.effectsVolume << (c.mute ? ", muted" : "");
    EXPECT_EQ(samples[samples.size() - 1], samples[samples.size() - 2]);  // both sides
  }
}

// RMS level in dB of the left side of frames [from, to) of the mix.
double LevelDb(const std::vector<float>& samples, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(samples[2 * i]) * samples[2 * i];
  return 10 * std::log10(sum / double(to - from));
}

TEST_F(AudioMix, TheMusicIsDuckedUnderAVoiceLineWithShortRamps) {
  // A music tone and a silent voice line: what the mix holds is the music alone, as the
  // voice's bus lowers it. The voice counts by playing on the voice channel, not by level.
  std::vector<float> tone(engine::kMixRate * 4);
  for (size_t i = 0; i < tone.size(); ++i)
    tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 220 * double(i) / engine::kMixRate));
  AudioClip music = AudioClip::FromFloats(tone, 1, engine::kMixRate);
  AudioClip line = Constant(0, 1.0f);
  AudioSource* m = Source(&music, "music", 0.5f);
  AudioSource* v = Source(&line, "voice", 1, false);
  const size_t rate = engine::kMixRate;
  m->Play();
  t.Run(0.5);
  const double open = LevelDb(samples, rate / 4, rate / 2);
  const size_t voiceFrom = samples.size() / 2;
  v->Play();
  t.Run(1.0);  // the line, to its end
  const size_t voiceTo = voiceFrom + rate;
  t.Run(1.0);
  // Under the line (after the attack), and back up after the release.
  const double under = LevelDb(samples, voiceFrom + rate / 4, voiceTo - rate / 20);
  EXPECT_NEAR(under - open, -8, 0.5);
  const double after = LevelDb(samples, voiceTo + rate / 2, voiceTo + rate * 9 / 10);
  EXPECT_NEAR(after - open, 0, 0.2);
  // Short ramps: down within a tenth of a second, back within half a second.
  EXPECT_NEAR(LevelDb(samples, voiceFrom + rate / 10, voiceFrom + rate / 5) - open, -8, 0.5);
  EXPECT_NEAR(LevelDb(samples, voiceTo + rate / 2, voiceTo + rate * 6 / 10) - open, 0, 0.3);
  // ... and without a jump: the envelope moves a hair per sample of sound.
  const Ducker d;
  EXPECT_LT((1 - d.DuckedGain()) / (d.attackSeconds * engine::kMixRate), 1e-3);
  // The music source's own volume is left as the music player set it.
  EXPECT_FLOAT_EQ(m->Volume(), 0.5f);
}

TEST_F(AudioMix, MusicAlreadyQuietBesideTheVoiceIsDuckedLessOrNotAtAll) {
  // Steady levels on both buses; the ducker settles where the music sits no further than
  // its floor under the voice, and never deeper than its full depth.
  struct Case {
    float music, voice;  // levels of the constant clips
    float expectedDb;    // the ducker's gain once settled
  } cases[] = {
      {0.3f, 0.3f, -8},       // as loud as the voice: the full depth
      {0.3f, 0.03f, -8},      // far louder than the voice: still only the full depth
      {0.15f, 0.3f, -5.98f},  // 6 dB under the voice: lowered to 12 dB under it
      {0.1f, 0.3f, -2.46f},   // 9.5 dB under: lowered by what is left to 12
      {0.03f, 0.3f, 0},       // already 20 dB under: left alone
  };
  for (const auto& c : cases) {
    AudioClip music = Constant(c.music, 3), line = Constant(c.voice, 3);
    AudioSource* m = Source(&music, "music", 1);
    AudioSource* v = Source(&line, "voice", 1);
    m->Play();
    v->Play();
    t.Run(2.5);  // levels averaged over half a second, ramps of a tenth
    const float db = 20 * std::log10(system->MusicDucker().gain);
    const float floorDb = system->MusicDucker().floorUnderVoiceDb;
    EXPECT_NEAR(db, c.expectedDb, 0.3f)
        << "music " << c.music << ", voice " << c.voice << " (floor " << floorDb << " dB)";
    m->Stop();
    v->Stop();
    t.Run(1);  // released
  }
}

TEST_F(AudioMix, ASourceWithAFadeTimeLetsItsVolumeDieAwayInsteadOfStoppingDead) {
  AudioClip level = Constant(0.5f, 4);
  AudioSource* s = Source(&level, "music", 0.4f);
  s->fadeSeconds = 1;
  s->Play();
  t.Run(0.5);
  EXPECT_NEAR(LastLeft(), 0.2f, 1e-3);  // heard at once when it starts
  s->SetVolume(0);
  EXPECT_EQ(s->Volume(), 0.0f);  // what was set stands at once; only the sound follows
  // Down over the whole second, from whatever level it stood at.
  t.Run(0.5);
  EXPECT_NEAR(LastLeft(), 0.1f, 0.01f);
  t.Run(0.4);
  EXPECT_GT(LastLeft(), 0.0f);
  t.Run(0.2);
  EXPECT_EQ(LastLeft(), 0.0f);
  // Back up the same way, and without a step anywhere on the way.
  const size_t from = samples.size() / 2;
  s->SetVolume(1);
  t.Run(0.5);
  EXPECT_NEAR(LastLeft(), 0.25f, 0.01f);
  for (size_t i = from + 1; i < samples.size() / 2; ++i)
    ASSERT_LE(std::fabs(samples[2 * i] - samples[2 * (i - 1)]), 1e-3f) << "frame " << i;
}

TEST_F(AudioMix, TheMixFollowsTheGameClockFrameByFrame) {
  AudioClip half = Constant(0.5f, 0.5f);
  Source(&half, "sfx", 1, false)->Play();
  t.Step(60);
  // One second of game time is one second of sound, of which the first half is the clip.
  EXPECT_NEAR(static_cast<double>(samples.size() / 2), engine::kMixRate, 1);
  size_t heard = 0;
  for (size_t i = 0; i < samples.size(); i += 2)
    if (samples[i] != 0) ++heard;
  EXPECT_NEAR(static_cast<double>(heard), engine::kMixRate / 2, 2);
  EXPECT_EQ(system->PlayingCount(), 0);
}

TEST_F(AudioMix, AVolumeChangeGlidesOverAFrameInsteadOfStepping) {
  AudioClip level = Constant(0.5f, 2);
  AudioSource* s = Source(&level, "sfx", 1);
  s->Play();
  t.Step(2);
  size_t start = samples.size() / 2;
  s->SetVolume(0);
  t.Step(1);
  size_t frames = samples.size() / 2 - start;
  ASSERT_GT(frames, 100u);
  EXPECT_NEAR(samples[2 * start], 0.5f, 1e-3);                  // where it stood
  EXPECT_NEAR(samples[2 * (start + frames / 2)], 0.25f, 1e-2);  // halfway down
  EXPECT_NEAR(samples[samples.size() - 2], 0.0f, 1e-2);         // at the bottom
  for (size_t i = start + 1; i < start + frames; ++i)
    ASSERT_LE(samples[2 * (i - 1)] - samples[2 * i], 0.01f) << "frame " << i;
  t.Step(1);
  EXPECT_EQ(LastLeft(), 0.0f);
}

TEST_F(AudioMix, ALongFrameSendsOnlyItsNewestPartAndKeepsTheClockExact) {
  // A rising clip: its value tells where in it the mix read.
  const int frames = 4 * engine::kMixRate;
  std::vector<float> rise(frames);
  for (int i = 0; i < frames; ++i) rise[static_cast<size_t>(i)] = 0.5f * i / frames;
  AudioClip clip = AudioClip::FromFloats(rise, 1, engine::kMixRate);
  auto out = std::make_unique<Capture>(&samples, 2880);
  Capture* small = out.get();
  system->SetOutput(std::move(out));
  AudioSource* s = Source(&clip, "sfx", 1, false);
  s->Play();
  t.GetEngine().Frame(1.0f);  // a one-second stall
  ASSERT_EQ(small->writes.size(), 1u);
  EXPECT_EQ(small->writes[0], 2880);
  EXPECT_EQ(small->gaps, std::vector<int>{0});  // the device is told the stream jumped
  // The block sent is the last 2880 frames of that second.
  EXPECT_NEAR(samples[0], 0.5f * (engine::kMixRate - 2880) / frames, 1e-5);
  EXPECT_NEAR(samples[samples.size() - 2], 0.5f * (engine::kMixRate - 1) / frames, 1e-5);
  EXPECT_NEAR(s->Time(), 1.0f, 1e-6);
}

TEST_F(AudioMix, SourcesThatVanishWhilePlayingAreForgotten) {
  AudioClip level = Constant(0.25f, 5);
  AudioSource* a = Source(&level, "sfx", 1);
  AudioSource* b = Source(&level, "sfx", 1);
  a->Play();
  b->Play();
  t.Step(1);
  EXPECT_EQ(system->PlayingCount(), 2);
  t.GetScene().Destroy(&a->Object());
  t.Step(2);  // removed at the end of the first frame
  EXPECT_EQ(system->PlayingCount(), 1);
  EXPECT_NEAR(LastLeft(), 0.25f, kStep);
  // A new scene takes the old one's sources with it.
  t.NewScene();
  t.Step(2);
  EXPECT_EQ(system->PlayingCount(), 0);
  EXPECT_EQ(LastLeft(), 0.0f);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(AudioOutputs, HeadlessAndMutedRunsUseTheNullOutput) {
  testing_support::TestEngine t({"AudioSystem"});
  EXPECT_TRUE(t.GetEngine().GetSystem<AudioSystem>()->Silent());
  engine::EngineConfig muted;
  muted.mute = true;
  EXPECT_FALSE(engine::OpenOutput(muted)->Audible());
}

TEST(AudioOutputs, WithoutASoundDeviceTheGameRunsSilentWithOneLogLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_sound_driver");
  testing_support::LogCapture log;
  engine::EngineConfig config;  // neither headless nor muted
  auto out = engine::OpenOutput(config);
  ASSERT_NE(out, nullptr);
  EXPECT_FALSE(out->Audible());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].rfind("no audio device: the game runs silent (", 0), 0u)
      << log.Lines()[0];
}

TEST(AudioOutputs, ARecordingHoldsTheMixAndAnUnwritableOneStopsTheStart) {
  const std::string path = ::testing::TempDir() + "/recorded_mix.wav";
  engine::EngineConfig config;
  config.headless = true;
  config.recordSoundPath = path;
  {
    auto out = engine::OpenOutput(config);
    ASSERT_TRUE(out->Audible());
    std::vector<float> block(2 * 800);
    for (size_t i = 0; i < block.size(); ++i) block[i] = i % 2 ? -0.25f : 0.5f;
    for (int i = 0; i < 3; ++i) out->Write(block.data(), 800);
  }
  auto clip = AudioClip::Load(path);
  EXPECT_EQ(clip->Frames(), 2400);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), engine::kMixRate);
  EXPECT_NEAR(clip->Samples()[2000] / AudioClip::kFullScale, 0.5f, 1e-3);
  EXPECT_NEAR(clip->Samples()[2001] / AudioClip::kFullScale, -0.25f, 1e-3);

  config.recordSoundPath = ::testing::TempDir() + "/no/such/folder/mix.wav";
  try {
    engine::OpenOutput(config);
    ADD_FAILURE() << "no error for an unwritable recording";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(config.recordSoundPath), std::string::npos) << e.what();
  }
}

TEST(AudioOutputs, TheSdlDeviceOpensAndTakesTheMix) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string error;
  auto out = engine::OpenSdlOutput(error);
  ASSERT_NE(out, nullptr) << error;
  EXPECT_TRUE(out->Audible());
  EXPECT_GT(out->MaxWriteFrames(), 0);
  std::vector<float> block(2 * 800, 0.1f);
  for (int i = 0; i < 5; ++i) out->Write(block.data(), 800);
  out.reset();  // closes the device while it may be reading
}

}  // namespace
