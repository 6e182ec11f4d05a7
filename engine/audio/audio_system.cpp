#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/alsa_quiet.h"
#include "engine/audio/audio.h"
#include "engine/audio/device_buffer.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/core/registries.h"
#include "engine/core/scene.h"
#include "engine/core/system_registry.h"

namespace engine {

// --- the SDL sound device ---

namespace {

class SdlOutput : public AudioOutput {
 public:
  SdlOutput() = default;
  ~SdlOutput() override {
    // Closing waits for the device's thread, so the buffer is not read after this.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string& error) {
    QuietAlsaLog();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms per pull; the buffer adds 30 to 60 ms
    want.callback = &SdlOutput::Pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      error = SDL_GetError();
      // Quitting the subsystem now would wait for ALSA's device watcher to wake from its
      // tenth of a second nap, and the first frame with it; SDL_Quit at the end tidies up.
      initialised_ = false;
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  bool Audible() const override { return true; }
  void Write(const float* stereo, int frames) override { buffer_.Write(stereo, frames); }
  int MaxWriteFrames() const override { return buffer_.MaxWriteFrames(); }
  void MarkGap() override { buffer_.MarkGap(); }
  int Underruns() const override { return buffer_.Underruns(); }
  double Pace() override { return buffer_.Pace(); }
  void SetPaused(bool on) override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, on ? 1 : 0);
  }

 private:
  static void SDLCALL Pull(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlOutput*>(self);
    out->buffer_.Read(reinterpret_cast<float*>(stream),
                      bytes / static_cast<int>(2 * sizeof(float)));
  }

  DeviceBuffer buffer_;
  SDL_AudioDeviceID device_ = 0;
  bool initialised_ = false;
};

// A WAV file of 16-bit stereo at the mix's rate, written as the frames are mixed.
class FileOutput : public AudioOutput {
 public:
  ~FileOutput() override {
    if (file_) sf_close(file_);
  }
  bool Open(const std::string& path, std::string& error) {
    SF_INFO info{};
    info.samplerate = kMixRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    path_ = path;
    file_ = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file_) {
      error = sf_strerror(nullptr);
      return false;
    }
    return true;
  }
  bool Audible() const override { return true; }
  void Write(const float* stereo, int frames) override {
    if (!fault_.empty()) return;
    if (sf_writef_float(file_, stereo, frames) != frames)
      fault_ = "cannot write the sound to " + path_ + ": " + sf_strerror(file_);
  }
  std::string Fault() const override { return fault_; }
  // A frame is at most a tenth of a second; the file keeps all of it.
  int MaxWriteFrames() const override { return kMixRate; }

 private:
  SNDFILE* file_ = nullptr;
  std::string path_;
  std::string fault_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlOutput(std::string& error) {
  auto out = std::make_unique<SdlOutput>();
  if (!out->Open(error)) return nullptr;
  return out;
}

std::unique_ptr<AudioOutput> OpenOutput(const EngineConfig& config) {
  if (!config.recordSoundPath.empty()) {
    auto out = std::make_unique<FileOutput>();
    std::string error;
    if (!out->Open(config.recordSoundPath, error))
      throw std::runtime_error("cannot record the sound to " + config.recordSoundPath + ": " +
                               error);
    return out;
  }
  if (config.headless || config.mute) return std::make_unique<NullOutput>();
  std::string error;
  if (auto out = OpenSdlOutput(error)) return out;
  Log("no audio device: the game runs silent (" + error + ")");
  return std::make_unique<NullOutput>();
}

// --- decoding on the side ---

// --- the system ---

// A few threads decode the clips beside the frame loop and leave the machine something.
// They wait until the first frame is out: on two cores the scene's pictures and rigs, and
// that frame, come first; a clip the first frame plays is decoded where it is played.
AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioOutput> output)
    : engine_(engine),
      output_(output ? std::move(output) : std::make_unique<NullOutput>()),
      decoder_(std::make_unique<JobPool>(JobPool::SpareCores(6))),
      decode_(decoder_->Runner()) {
  openWhenUnmuted_ = engine.Config().mute && !engine.Config().headless && !output_->Audible();
  decoder_->Pause();
  // Thread-safe: the scene's clips are opened, and their headers read, beside its pictures.
  engine.GetAssets().RegisterLoader<AudioClip>(
      [this](const std::string& path) {
        if (engine_.GetAssets().OnTheWay(path)) {
          auto clip = AudioClip::Later(path);
          std::lock_guard<std::mutex> lock(loadedMutex_);
          late_.push_back(clip.get());
          return clip;
        }
        auto clip = AudioClip::LoadInBackground(path, decode_, kStreamAboveSeconds);
        std::lock_guard<std::mutex> lock(loadedMutex_);
        decoding_.push_back(clip.get());
        if (clip->Streamed()) streamed_.push_back(clip.get());
        return clip;
      },
      /*threadSafe=*/true);
  engine.GetAssets().TakesLateFiles(typeid(AudioClip));
}

AudioSystem::~AudioSystem() {
  for (AudioSource* s : playing_) s->system_ = nullptr;
}

void AudioSystem::BeforeUpdate(Scene&, float) {
  if (decoderPaused_ && engine_.Time().FrameCount() > 1) {
    decoderPaused_ = false;
    decoder_->Resume();
  }
  // Clips stay in the assets for the engine's life, so the pointers are good here. Only
  // from the front: a fault is told in the order the clips were loaded.
  std::lock_guard<std::mutex> lock(loadedMutex_);
  // Clips whose files have come since the last frame are loaded now, as any other is.
  for (auto it = late_.begin(); it != late_.end();) {
    AudioClip* clip = *it;
    if (engine_.GetAssets().OnTheWay(clip->Path())) {
      ++it;
      continue;
    }
    it = late_.erase(it);
    try {
      clip->Arrive(decode_, kStreamAboveSeconds);
    } catch (const LoadError& e) {
      engine_.Fail(e.what());
      return;
    }
    decoding_.push_back(clip);
    if (clip->Streamed()) streamed_.push_back(clip);
  }
  while (!decoding_.empty() && decoding_.front()->Decoded()) {
    AudioClip* clip = decoding_.front();
    decoding_.pop_front();
    try {
      clip->WaitDecoded();
    } catch (const LoadError& e) {
      engine_.Fail(e.what());
      return;
    } catch (const std::exception& e) {
      engine_.Fail(clip->Path() + ": cannot decode the sound: " + e.what());
      return;
    }
  }
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  output_ = output ? std::move(output) : std::make_unique<NullOutput>();
  pendingFrames_ = 0;
}

void AudioSystem::Register(AudioSource* s) {
  s->system_ = this;
  playing_.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
  playing_.erase(std::remove(playing_.begin(), playing_.end(), s), playing_.end());
  s->system_ = nullptr;
}

float AudioSystem::GainOf(const AudioSource& s) const {
  const EngineConfig& c = engine_.Config();
  if (c.mute) return 0;
  auto unit = [](float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; };
  float channel = 1;
  if (s.channel == MixChannel::Music)
    channel = unit(c.musicVolume);
  else if (s.channel == MixChannel::Voice)
    channel = unit(c.voiceVolume);
  else
    channel = unit(c.effectsVolume);
  return s.Volume() * channel * unit(c.masterVolume);
}

void AudioSystem::AfterUpdate(Scene&, float dt) {
  // Sources that stopped (played out, Stop(), a new clip) leave the list until played again.
  auto stopped = std::remove_if(playing_.begin(), playing_.end(), [](AudioSource* s) {
    if (s->IsPlaying()) return false;
    s->system_ = nullptr;
    return true;
  });
  playing_.erase(stopped, playing_.end());
  if (openWhenUnmuted_ && !engine_.Config().mute) {
    openWhenUnmuted_ = false;
    SetOutput(OpenOutput(engine_.Config()));
  }
  if (!(dt > 0)) return;

  if (output_->Audible()) {
    // The block covers dt of sound; at a pace off 1 it is resampled to a few frames more
    // or less, which keeps the device's queue level without touching the positions.
    const double pace = output_->Pace();
    const double outRate = kMixRate * pace;
    pendingFrames_ += double(dt) * outRate;
    auto frames = static_cast<long long>(pendingFrames_);
    pendingFrames_ -= static_cast<double>(frames);
    long long keep = std::min<long long>(frames, output_->MaxWriteFrames());
    // After a stall only the newest part of the frame reaches the device; mix just that.
    double skipSeconds = static_cast<double>(frames - keep) / outRate;
    if (keep < frames) output_->MarkGap();
    voices_.clear();
    musicVoices_.clear();
    speechVoices_.clear();
    bool voiceHeard = false;
    for (AudioSource* s : playing_) {
      float gain = GainOf(*s);
      float from = s->heardGain_ < 0 || skipSeconds > 0 ? gain : s->heardGain_;
      // A source may spread a change of its volume over more than a frame: each change is
      // heard as a straight ramp over fadeSeconds from where the sound stands.
      if (s->fadeSeconds > 0 && skipSeconds == 0) {
        if (gain != s->fadeTarget_) {
          s->fadeTarget_ = gain;
          s->fadeRate_ = std::fabs(gain - from) / s->fadeSeconds;
        }
        const float most = s->fadeRate_ * dt;
        gain = std::clamp(gain, from - most, from + most);
      }
      s->heardGain_ = gain;
      if (gain == 0 && from == 0) continue;
      if (s->channel == MixChannel::Voice && gain > 0) voiceHeard = true;
      double pos = s->PositionFrames() + skipSeconds * s->clip->SampleRate();
      auto& list = s->channel == MixChannel::Music   ? musicVoices_
                   : s->channel == MixChannel::Voice ? speechVoices_
                                                     : voices_;
      list.push_back({s->clip, pos, s->loop, from, gain});
    }
    KeepStreamsAhead();
    block_.assign(static_cast<size_t>(keep) * 2, 0.0f);
    MixInto(block_, outRate, voices_);
    voiceBus_.assign(block_.size(), 0.0f);
    MixInto(voiceBus_, outRate, speechVoices_);
    musicBus_.assign(block_.size(), 0.0f);
    MixInto(musicBus_, outRate, musicVoices_);
    musicDucker_.Apply(musicBus_, voiceBus_, outRate, voiceHeard);
    for (size_t i = 0; i < block_.size(); ++i) block_[i] += voiceBus_[i] + musicBus_[i];
    SoftClip(block_);
    if (keep > 0) output_->Write(block_.data(), static_cast<int>(keep));
    // A recording the player asked for that cannot be written is not lost in silence.
    if (std::string fault = output_->Fault(); !fault.empty()) engine_.Fail(fault);
  }

  for (AudioSource* s : playing_) s->Advance(dt);
}

void AudioSystem::OnPause(Scene&, bool paused) { output_->SetPaused(paused); }

void AudioSystem::KeepStreamsAhead() {
  for (const AudioClip* clip : streamed_) {
    positions_.clear();
    bool loop = false;
    for (const auto* list : {&voices_, &musicVoices_, &speechVoices_})
      for (const MixVoice& v : *list) {
        if (v.clip != clip) continue;
        positions_.push_back(v.position);
        loop = loop || v.loop;
      }
    clip->Want(positions_, loop, decode_);
  }
}

void RegisterAudio(Registries& r) {
  r.components.Register<AudioSource>("AudioSource", 0);
  r.systems.Add({"AudioSystem", 100, [](Engine& e, const EngineConfig& c) {
                   return std::make_unique<AudioSystem>(e, OpenOutput(c));
                 }});
}

}  // namespace engine
