// The music player: part 1 on the first frame, later parts taking over at the seams, part 7
// alone after three seconds of silence, the sting, the volume steps and the four fades, and
// the trace of what was started.
//
// The loop runs at 1/64 s and the clips are silence at 48000 Hz, so every frame moves a play
// position by exactly 750 sample frames and the 0.05 s window at the end of a pass falls
// between two known frames.

#include "game/audio_camera/music_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/support/test_engine.h"

namespace audio_camera_test {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using game::MusicPlayer;

constexpr float kDt = 1.0f / 64;
constexpr int kRate = 48000;
constexpr float kSeam = 0.05f;

// Stands in for the story director: it starts and owns the requests for parts.
class Director : public engine::Component {};

// The "part" value of a trace line ("2", "sting"), or "" if it has none.
std::string PartOf(const std::string& line) {
  auto at = line.find("\"part\":");
  if (at == std::string::npos) return "";
  std::string v;
  for (size_t i = at + 7; i < line.size() && line[i] != ',' && line[i] != '}'; ++i)
    if (line[i] != '"') v += line[i];
  return v;
}

double TimeOf(const std::string& line) { return std::atof(line.c_str() + line.find(':') + 1); }

class MusicWorld {
 public:
  MusicWorld() : te({"AudioSystem"}, kDt) {
    te.NewScene();
    main = te.Make<AudioSource>("MainMusic");
    main->loop = true;
    sting = te.Make<AudioSource>("Sting");
    sting->SetVolume(0);
    final = te.Make<AudioSource>("FinalMusic");
    director = te.Make<Director>("Director");
    player = te.Make<MusicPlayer>("Music");
    player->audioSource = main;
    player->audioSource2 = sting;
    player->audioSource3 = final;
    // Lengths differ so that a wrong clip shows up in the timing as well as by identity.
    const float lengths[] = {1.0f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f};
    AudioClip** slots[] = {&player->part1, &player->part2, &player->part3, &player->part4,
                           &player->part5, &player->part6, &player->part7, &player->sting};
    for (int i = 0; i < 8; ++i) {
      clips.push_back(std::make_unique<AudioClip>(AudioClip::Silence(lengths[i], kRate)));
      *slots[i] = clips.back().get();
    }
  }

  void Ask(AudioClip* a) { director->StartSequence(player->PartPlay(a)); }
  long long Frame() { return te.GetEngine().Time().FrameCount(); }
  float Left() const { return main->clip->Length() - main->Time(); }

  std::vector<std::string> MusicLines() {
    std::vector<std::string> out;
    for (const auto& l : te.GetEngine().GetTrace().Lines())
      if (l.find("\"event\":\"music\"") != std::string::npos) out.push_back(l);
    return out;
  }
  std::vector<std::string> Parts() {
    std::vector<std::string> out;
    for (const auto& l : MusicLines()) out.push_back(PartOf(l));
    return out;
  }

  testing_support::TestEngine te;
  std::vector<std::unique_ptr<AudioClip>> clips;
  AudioSource* main = nullptr;
  AudioSource* sting = nullptr;
  AudioSource* final = nullptr;
  Director* director = nullptr;
  MusicPlayer* player = nullptr;
};

// --- the first frame ---

TEST(MusicFirstFrame, WithNoClipOnTheMainSourcePart1StartsAtOnce) {
  MusicWorld w;
  ASSERT_EQ(w.main->clip, nullptr);
  w.te.Step();
  EXPECT_EQ(w.main->clip, w.player->part1);
  EXPECT_TRUE(w.main->IsPlaying());
  EXPECT_FLOAT_EQ(w.main->Time(), kDt);  // started before the first frame's sound
  ASSERT_EQ(w.MusicLines().size(), 1u);
  EXPECT_EQ(w.MusicLines()[0], "{\"t\":0.016,\"event\":\"music\",\"part\":1}");
}

TEST(MusicFirstFrame, AClipAlreadyPlayingOnTheMainSourceKeepsItsPassUntilTheSeam) {
  MusicWorld w;
  w.main->clip = w.player->part3;  // 0.75 s, playing before the first frame
  w.main->Play();
  w.te.Step();
  EXPECT_EQ(w.main->clip, w.player->part3);
  EXPECT_TRUE(w.MusicLines().empty());
  // The frame whose position is 45/64 s (0.046875 s left) is the first in the window.
  w.te.Step(44);
  EXPECT_EQ(w.main->clip, w.player->part3);
  w.te.Step();
  EXPECT_EQ(w.Frame(), 46);
  EXPECT_EQ(w.main->clip, w.player->part1);
  EXPECT_EQ(w.Parts(), std::vector<std::string>{"1"});
}

// --- the seam ---

TEST(MusicSeam, APartAskedForStartsOnlyInTheLast50MsOfThePass) {
  struct Case {
    const char* what;
    bool loop;
    int askAfter;         // frames run before the request
    long long switchAt;   // frame count when part 2 is on the main source
    float length = 1.0f;  // of part 1
  } cases[] = {
      // Part 1 is 1 s: before frame 62 the position is 61/64 s, 0.046875 s from the end;
      // one frame earlier 0.0625 s are left.
      {"mid-pass", true, 10, 62},
      {"one frame before the window", true, 60, 62},
      {"inside the window", true, 61, 61},
      {"early in the second pass", true, 70, 126},
      {"after a pass that played out", false, 80, 80},
      // 0.051 s left before frame 62 is not yet the window; 0.035 s before frame 63 is.
      {"just outside the window", true, 10, 63, 61.0f / 64 + 0.051f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MusicWorld w;
    w.main->loop = c.loop;
    w.clips[0] = std::make_unique<AudioClip>(AudioClip::Silence(c.length, kRate));
    w.player->part1 = w.clips[0].get();
    w.te.Step(c.askAfter);
    ASSERT_EQ(w.main->clip, w.player->part1);
    w.Ask(w.player->part2);
    long long switched = w.main->clip == w.player->part2 ? w.Frame() : -1;
    while (switched < 0 && w.Frame() < 300) {
      const float left = w.Left();
      w.te.Step();
      if (w.main->clip == w.player->part2) {
        switched = w.Frame();
        EXPECT_LE(left, kSeam) << "taken over with " << left << " s left";
        EXPECT_FLOAT_EQ(w.main->Time(), kDt) << "part 2 starts from its beginning";
      } else {
        ASSERT_EQ(w.main->clip, w.player->part1);
        EXPECT_GT(left, kSeam) << "the window was missed in frame " << w.Frame();
      }
    }
    EXPECT_EQ(switched, c.switchAt);
    EXPECT_TRUE(w.main->IsPlaying());
    auto lines = w.MusicLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(PartOf(lines[1]), "2");
    EXPECT_NEAR(TimeOf(lines[1]), c.switchAt * double(kDt), 1e-3);
  }
}

// A part whose file is still on its way (a page brings the music while the game plays): the
// running part goes on looping, seam after seam, and the part takes over at the first seam
// after its file has come; a first part on its way starts as soon as it has.
class PartOnItsWay {
 public:
  explicit PartOnItsWay(const std::string& name)
      : path_((std::filesystem::temp_directory_path() /
               ("music_test_" + std::to_string(::getpid()) + "_" + name + ".wav"))
                  .string()),
        clip(AudioClip::Later(path_)) {}
  ~PartOnItsWay() { std::filesystem::remove(path_); }
  // Half a second of 16-bit mono silence at kRate, then the clip is loaded from it.
  void Come() {
    const uint32_t frames = kRate / 2, bytes = frames * 2;
    std::ofstream out(path_, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);  // the format: PCM, one channel,
    for (uint16_t v : {1, 1}) u16(v);
    u32(kRate);  // kRate frames a second of two bytes each,
    u32(kRate * 2);
    for (uint16_t v : {2, 16}) u16(v);  // 16 bits a sample
    out.write("data", 4);
    u32(bytes);
    out << std::string(bytes, '\0');
    out.close();
    clip->Arrive([](std::function<void()> job) { job(); });
  }

 private:
  std::string path_;

 public:
  std::unique_ptr<AudioClip> clip;
};

TEST(MusicSeam, APartOnItsWayIsWaitedForWhileTheRunningPartLoops) {
  MusicWorld w;
  PartOnItsWay later("part2");
  w.te.Step(10);
  w.Ask(later.clip.get());
  w.te.Step(64 * 3);  // three passes of part 1
  EXPECT_EQ(w.main->clip, w.player->part1);
  EXPECT_TRUE(w.main->IsPlaying());
  EXPECT_EQ(w.Parts(), std::vector<std::string>{"1"});

  later.Come();
  ASSERT_TRUE(later.clip->Here());
  long long switched = -1;
  while (switched < 0 && w.Frame() < 600) {
    const float left = w.Left();
    w.te.Step();
    if (w.main->clip == later.clip.get()) {
      switched = w.Frame();
      EXPECT_LE(left, kSeam) << "taken over with " << left << " s left";
    }
  }
  EXPECT_GT(switched, 0) << "the part never took over once it had come";
  EXPECT_TRUE(w.main->IsPlaying());
  EXPECT_EQ(w.Parts().size(), 1u);  // not one of the scene's parts, so not traced by number

  MusicWorld first;
  PartOnItsWay part1("part1");
  first.player->part1 = part1.clip.get();
  first.te.Step(30);
  EXPECT_FALSE(first.main->IsPlaying());
  EXPECT_TRUE(first.Parts().empty());
  part1.Come();
  first.te.Step();
  EXPECT_EQ(first.main->clip, part1.clip.get());
  EXPECT_TRUE(first.main->IsPlaying());
  EXPECT_EQ(first.Parts(), std::vector<std::string>{"1"});
}

TEST(MusicSeam, OfTwoWaitingPartsTheSecondWaitsForTheEndOfTheFreshPass) {
  MusicWorld w;
  w.te.Step(10);
  w.Ask(w.player->part2);  // 0.5 s
  w.Ask(w.player->part3);  // 0.75 s
  w.te.Step(52);
  ASSERT_EQ(w.Frame(), 62);
  AudioClip* first = w.main->clip;
  ASSERT_TRUE(first == w.player->part2 || first == w.player->part3);
  AudioClip* second = first == w.player->part2 ? w.player->part3 : w.player->part2;
  EXPECT_FLOAT_EQ(w.main->Time(), kDt);
  // The fresh pass runs until it has at most 0.05 s left: 29 frames of part 2 (0.047 s left)
  // or 45 frames of part 3.
  const long long secondAt = first == w.player->part2 ? 62 + 29 : 62 + 45;
  while (w.Frame() < secondAt - 1) {
    w.te.Step();
    ASSERT_EQ(w.main->clip, first) << "cut in frame " << w.Frame();
  }
  w.te.Step();
  EXPECT_EQ(w.main->clip, second);
  EXPECT_FLOAT_EQ(w.main->Time(), kDt);
  // Nobody is left waiting: the second part keeps looping.
  w.te.Step(200);
  EXPECT_EQ(w.main->clip, second);
  EXPECT_EQ(w.Parts(), (std::vector<std::string>{"1", first == w.player->part2 ? "2" : "3",
                                                 second == w.player->part2 ? "2" : "3"}));
}

TEST(MusicSeam, ARequestStopsWithTheSequencesOfItsHost) {
  MusicWorld w;
  w.te.Step(10);
  w.Ask(w.player->part2);
  w.director->StopAllSequences();
  w.te.Step(200);
  EXPECT_EQ(w.main->clip, w.player->part1);
  EXPECT_EQ(w.Parts(), std::vector<std::string>{"1"});
}

// --- part 7 and the sting ---

TEST(MusicFinal, Part7StopsTheCrossFadeSilencesBothAndStartsOnceThreeSecondsLater) {
  MusicWorld w;
  w.final->loop = true;  // part 7 plays once whatever the source held
  w.te.Step(20);
  w.player->FadeOutOn();
  w.te.Step(64);
  ASSERT_GT(w.main->Volume(), 0.9f);
  ASSERT_GT(w.sting->Volume(), 0.05f);
  const double askedAt = w.te.Now();
  w.Ask(w.player->part7);  // mid-pass of part 1: no waiting for the seam
  EXPECT_FALSE(w.player->fadeOut);
  EXPECT_EQ(w.main->Volume(), 0);
  EXPECT_EQ(w.sting->Volume(), 0);
  EXPECT_EQ(w.final->clip, w.player->part7);
  EXPECT_FALSE(w.final->loop);
  EXPECT_FALSE(w.final->IsPlaying());
  EXPECT_EQ(w.main->clip, w.player->part1);

  for (int i = 1; i < 192; ++i) {
    w.te.Step();
    ASSERT_FALSE(w.final->IsPlaying()) << "started after " << i << " frames";
    ASSERT_EQ(w.main->Volume(), 0);
    ASSERT_EQ(w.sting->Volume(), 0) << "the cross-fade raised the sting again";
  }
  w.te.Step();  // three seconds
  EXPECT_TRUE(w.final->IsPlaying());
  EXPECT_FLOAT_EQ(w.final->Time(), kDt);

  w.te.Run(4.0);
  EXPECT_FALSE(w.final->IsPlaying());
  EXPECT_EQ(w.final->Time(), w.player->part7->Length());
  EXPECT_EQ(w.main->Volume(), 0);
  EXPECT_EQ(w.sting->Volume(), 0);
  auto lines = w.MusicLines();
  ASSERT_EQ(w.Parts(), (std::vector<std::string>{"1", "sting", "7"}));
  EXPECT_NEAR(TimeOf(lines[2]), askedAt + 3, 1e-3);
}

TEST(MusicFinal, FadeOutOnRestartsTheStingFromItsStartAndLoopsIt) {
  MusicWorld w;
  w.te.Step();
  w.player->FadeOutOn();
  EXPECT_TRUE(w.player->fadeOut);
  EXPECT_EQ(w.sting->clip, w.player->sting);
  EXPECT_TRUE(w.sting->loop);
  EXPECT_TRUE(w.sting->IsPlaying());
  EXPECT_EQ(w.sting->Time(), 0);
  w.te.Step(20);
  EXPECT_FLOAT_EQ(w.sting->Time(), 20 * kDt);
  w.player->FadeOutOn();
  EXPECT_EQ(w.sting->Time(), 0);
  // The sting is 0.5 s (32 frames): 40 frames later it is 8 frames into its second pass.
  w.te.Step(40);
  EXPECT_TRUE(w.sting->IsPlaying());
  EXPECT_FLOAT_EQ(w.sting->Time(), 8 * kDt);
  EXPECT_EQ(w.Parts(), (std::vector<std::string>{"1", "sting", "sting"}));
  EXPECT_EQ(w.MusicLines()[1].substr(w.MusicLines()[1].find(",\"event\"")),
            ",\"event\":\"music\",\"part\":\"sting\"}");
}

// --- volumes and fades ---

TEST(MusicVolume, TheStepsSetTheMainVolumeAtOnce) {
  struct Case {
    const char* what;
    void (MusicPlayer::*op)();
    float from, want;
  } cases[] = {
      {"FirstVolumeDown from full", &MusicPlayer::FirstVolumeDown, 1.0f, 0.45f},
      {"FirstVolumeDown from below", &MusicPlayer::FirstVolumeDown, 0.1f, 0.45f},
      {"VolumeDown from full", &MusicPlayer::VolumeDown, 1.0f, 0.25f},
      {"VolumeDown from below", &MusicPlayer::VolumeDown, 0.1f, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MusicWorld w;
    w.te.Step();
    w.main->SetVolume(c.from);
    (w.player->*c.op)();
    EXPECT_FLOAT_EQ(w.main->Volume(), c.want);
    w.te.Step();
    EXPECT_FLOAT_EQ(w.main->Volume(), c.want);  // no fade moves it afterwards
  }
}

TEST(MusicVolume, TheSwingsFadeFrom045StopsAtTheFirstFrameAt028OrBelow) {
  MusicWorld w;
  w.te.Step();
  w.player->FirstVolumeDown();
  w.player->fadeOutSwings = true;
  int frames = 0;
  while (w.player->fadeOutSwings && frames < 1000) {
    const float before = w.main->Volume();
    w.te.Step();
    ++frames;
    if (before > 0.28f) {
      EXPECT_TRUE(w.player->fadeOutSwings) << "stopped above 0.28 in frame " << frames;
      EXPECT_NEAR(w.main->Volume(), before - 0.05f * kDt, 1e-6);
    } else {
      EXPECT_FALSE(w.player->fadeOutSwings) << "went on below 0.28 in frame " << frames;
      EXPECT_EQ(w.main->Volume(), before);
    }
  }
  // 0.17 / (0.05 / 64) = 217.6: 218 steps down, then the frame that stops.
  EXPECT_EQ(frames, 219);
  EXPECT_LE(w.main->Volume(), 0.28f);
  EXPECT_GT(w.main->Volume(), 0.28f - 0.05f * kDt);
  const float held = w.main->Volume();
  w.te.Step(64);
  EXPECT_EQ(w.main->Volume(), held);
}

TEST(MusicVolume, EachFadeRunsAtItsRateToItsEnd) {
  enum Which { kMain, kSting };
  struct Case {
    const char* what;
    bool MusicPlayer::*flag;
    Which source;
    float from;
    float rate;  // volume per second, signed
    float end;
    bool clears;
  } cases[] = {
      {"swings", &MusicPlayer::fadeOutSwings, kMain, 1.0f, -0.05f, 0.28f, true},
      {"cross-fade, main", &MusicPlayer::fadeOut, kMain, 1.0f, -0.03f, 0.0f, false},
      {"cross-fade, sting", &MusicPlayer::fadeOut, kSting, 0.0f, 0.1f, 1.0f, false},
      {"sting out", &MusicPlayer::fadeOut3, kSting, 1.0f, -0.2f, 0.0f, true},
      {"final", &MusicPlayer::fadeOutFinal, kMain, 1.0f, -0.02f, 0.1f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MusicWorld w;
    w.te.Step();
    AudioSource* s = c.source == kMain ? w.main : w.sting;
    s->SetVolume(c.from);
    w.player->*c.flag = true;

    w.te.Step(64);
    EXPECT_NEAR(s->Volume() - c.from, c.rate, 1e-4) << "change over one second";

    auto reached = [&] { return c.rate < 0 ? s->Volume() <= c.end : s->Volume() >= c.end; };
    int frames = 64;
    while (!reached() && frames < 64 * 60) {
      w.te.Step();
      ++frames;
    }
    const double expected = std::abs(c.end - c.from) / std::abs(c.rate);
    EXPECT_NEAR(frames * kDt, expected, 2 * kDt) << "time to the end";
    EXPECT_GE(s->Volume(), c.end - std::abs(c.rate) * kDt - 1e-5f);
    EXPECT_LE(s->Volume(), c.end + std::abs(c.rate) * kDt + 1e-5f);
    if (c.clears) {
      EXPECT_TRUE(w.player->*c.flag) << "cleared before the frame after the end";
      w.te.Step();
      EXPECT_FALSE(w.player->*c.flag);
    }
    const float held = s->Volume();
    w.te.Step(64);
    EXPECT_EQ(s->Volume(), held);
    EXPECT_EQ(w.player->*c.flag, !c.clears);
  }
}

TEST(MusicVolume, AFadeStartedAtItsEndOnlyClearsItsFlag) {
  struct Case {
    const char* what;
    bool MusicPlayer::*flag;
    float main, sting;  // both exactly at the fade's ends
    bool clears;
  } cases[] = {
      {"swings at 0.28", &MusicPlayer::fadeOutSwings, 0.28f, 0.5f, true},
      {"final at 0.1", &MusicPlayer::fadeOutFinal, 0.1f, 0.5f, true},
      {"sting out at 0", &MusicPlayer::fadeOut3, 0.5f, 0.0f, true},
      {"cross-fade at its ends", &MusicPlayer::fadeOut, 0.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MusicWorld w;
    w.te.Step();
    w.main->SetVolume(c.main);
    w.sting->SetVolume(c.sting);
    w.player->*c.flag = true;
    w.te.Step();
    EXPECT_EQ(w.main->Volume(), c.main);
    EXPECT_EQ(w.sting->Volume(), c.sting);
    EXPECT_EQ(w.player->*c.flag, !c.clears);
  }
}

TEST(MusicVolume, SeveralFadesAddUpWithinOneFrame) {
  MusicWorld w;
  w.te.Step();
  w.main->SetVolume(1.0f);
  w.sting->SetVolume(0.5f);
  w.player->fadeOutSwings = true;
  w.player->fadeOut = true;
  w.player->fadeOut3 = true;
  w.player->fadeOutFinal = true;
  w.te.Step();
  EXPECT_NEAR(w.main->Volume(), 1.0f - (0.05f + 0.03f + 0.02f) * kDt, 1e-6);
  EXPECT_NEAR(w.sting->Volume(), 0.5f + (0.1f - 0.2f) * kDt, 1e-6);
}

// --- the story's order in the trace ---

TEST(MusicTrace, EveryStartedPartAndTheStingAreTraced) {
  MusicWorld w;
  w.te.Step(10);
  w.Ask(w.player->part2);
  w.te.Step(60);
  w.Ask(w.player->part3);
  w.te.Step(40);  // part 2 is 0.5 s: it hands over in frame 91
  w.player->FadeOutOn();
  w.Ask(w.player->part7);
  w.te.Run(3.5);
  auto lines = w.MusicLines();
  ASSERT_EQ(w.Parts(), (std::vector<std::string>{"1", "2", "3", "sting", "7"}));
  EXPECT_NEAR(TimeOf(lines[0]), 1 * kDt, 1e-3);
  EXPECT_NEAR(TimeOf(lines[1]), 62 * kDt, 1e-3);
  EXPECT_NEAR(TimeOf(lines[2]), 91 * kDt, 1e-3);
  EXPECT_NEAR(TimeOf(lines[3]), 110 * kDt, 1e-3);
  EXPECT_NEAR(TimeOf(lines[4]), 110 * kDt + 3, 1e-3);
}

// --- scene data ---

TEST(MusicScene, TheFadeFlagsCanBeStoredInTheScene) {
  testing_support::TestEngine te({"AudioSystem"}, kDt);
  te.LoadYaml(R"(objects:
  - name: MainMusic
    components:
      - type: AudioSource
  - name: Music
    components:
      - type: MusicPlayer
        audioSource: MainMusic
        audioSource2: MainMusic
        audioSource3: MainMusic
        fadeOut: true
        fadeOut3: true
        fadeOutFinal: true
        fadeOutSwings: true
)");
  auto* p = te.GetScene().Find<MusicPlayer>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->fadeOut);
  EXPECT_TRUE(p->fadeOut3);
  EXPECT_TRUE(p->fadeOutFinal);
  EXPECT_TRUE(p->fadeOutSwings);
  EXPECT_EQ(p->audioSource, te.GetScene().Find<AudioSource>());
}

}  // namespace
}  // namespace audio_camera_test
