#pragma once
// The audio system: once per frame, after the components' updates, it mixes what the
// playing sources sound like over the frame's game time, hands that to the output and moves
// every playing source on by the same time. Game time is the clock, so positions are the
// same with or without a sound device.
//
// Outputs: the SDL sound device (float stereo at kMixRate, fed through a DeviceBuffer), or
// the null output (tests, --headless, --mute, no device), which mixes nothing.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/mixer.h"
#include "engine/core/engine.h"
#include "engine/core/job_pool.h"

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // False for the null output: nothing is mixed, positions still advance.
  virtual bool Audible() const = 0;
  // Interleaved stereo at kMixRate, the frame's worth of mixed sound.
  virtual void Write(const float* stereo, int frames) = 0;
  // The most frames one Write keeps; of a longer frame only the end is mixed.
  virtual int MaxWriteFrames() const = 0;
  // The next Write does not continue the last one: the start of a long frame was skipped.
  virtual void MarkGap() {}
  // Times the device ran dry because a frame came late.
  virtual int Underruns() const { return 0; }
  // Called once before each Write: frames to write per frame of sound (near 1), so that a
  // device whose clock runs a little fast or slow is neither starved nor flooded.
  virtual double Pace() { return 1.0; }
  // Holds the sound where it is (paused) and goes on from there.
  virtual void SetPaused(bool) {}
  // What went wrong with an output that cannot go on (a recording that could not be
  // written); empty while all is well.
  virtual std::string Fault() const { return {}; }
};

class NullOutput : public AudioOutput {
 public:
  bool Audible() const override { return false; }
  void Write(const float*, int) override {}
  int MaxWriteFrames() const override { return 0; }
};

// The SDL sound device, or nullptr with the reason in error.
std::unique_ptr<AudioOutput> OpenSdlOutput(std::string& error);
// The output a configuration asks for: a WAV file when it names one to record to (throws
// std::runtime_error when the file cannot be written), else the null output when headless or
// muted, else the device; with no device it logs "no audio device: the game runs silent
// (...)" and gives the null output.
std::unique_ptr<AudioOutput> OpenOutput(const EngineConfig& config);

class AudioSystem : public EngineSystem {
 public:
  // Clips longer than this stream rather than being held whole: the music, and the voices,
  // which are heard once each, minutes apart (held whole they would take some 28 MiB).
  // Effects are shorter and stay whole.
  static constexpr double kStreamAboveSeconds = 1.5;

  // Registers the AudioClip loader with the engine's assets. Clips decode side by side on
  // a few threads once the first frame is out; that frame does not wait for them (most are
  // voices heard minutes later), and a clip played before its decoding is done is decoded,
  // or waited for, right there. A fault in one ends the game with an error, as any
  // bad file does, though a frame or a few after the start.
  AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output);
  ~AudioSystem() override;

  // Takes the clips decoded since the last frame, in the order they were loaded; the first
  // decoding that failed ends the game (Engine::Fail) with its LoadError's message.
  void BeforeUpdate(Scene& scene, float dt) override;
  void AfterUpdate(Scene& scene, float dt) override;
  // Clips loaded whose decoding has not been taken yet.
  size_t ClipsDecoding() const { return decoding_.size(); }
  // The device stops pulling sound: what it holds is heard when the game goes on.
  void OnPause(Scene& scene, bool paused) override;

  AudioOutput& Output() { return *output_; }
  void SetOutput(std::unique_ptr<AudioOutput> output);
  // The null output is in use.
  bool Silent() const { return !output_->Audible(); }

  // The gain a source is heard with: its volume × its channel's volume (music, voice or
  // effects) × the master volume (0 when muted), read from the engine's configuration
  // every frame, so the options panel is heard at once.
  float GainOf(const AudioSource& source) const;
  // The music channel is mixed on a bus of its own, which is lowered while a voice is heard,
  // so the lines stand out without touching any source's volume; how far depends on how loud
  // the music is beside the voice (Ducker).
  const Ducker& MusicDucker() const { return musicDucker_; }
  // Sources being advanced (those started and not yet seen stopped).
  int PlayingCount() const { return static_cast<int>(playing_.size()); }

 private:
  friend class AudioSource;
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  // Has the streamed clips decode what the voices about to be mixed need, and drop the rest.
  void KeepStreamsAhead();

  Engine& engine_;
  std::unique_ptr<AudioOutput> output_;
  // Started muted with a window: the device opens when the player unmutes.
  bool openWhenUnmuted_ = false;
  std::vector<AudioSource*> playing_;
  std::vector<MixVoice> voices_;
  std::vector<MixVoice> musicVoices_;   // the music channel's, mixed on their own bus
  std::vector<MixVoice> speechVoices_;  // the voice channel's: the ducker hears their level
  std::vector<float> block_;
  std::vector<float> musicBus_;
  std::vector<float> voiceBus_;
  Ducker musicDucker_;
  double pendingFrames_ = 0;  // fraction of a frame carried to the next block
  // Filled by the clips' loader, which may run on several threads at once.
  std::mutex loadedMutex_;
  std::deque<AudioClip*> decoding_;         // clips whose samples may still be on their way
  std::vector<const AudioClip*> streamed_;  // held by the assets for the engine's life
  std::vector<AudioClip*> late_;            // clips whose files are still on their way
  std::vector<double> positions_;
  bool decoderPaused_ = true;         // until the first frame is out
  std::unique_ptr<JobPool> decoder_;  // last but one: its destructor finishes the clips' jobs
  JobRunner decode_;                  // hands jobs to decoder_
};

}  // namespace engine
