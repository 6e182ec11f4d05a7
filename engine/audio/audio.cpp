#include "engine/audio/audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <future>
#include <stdexcept>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource, 0);

// --- AudioClip ---

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string path)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate),
      path_(std::move(path)) {
  if (channels < 1 || sampleRate < 1)
    throw std::invalid_argument("AudioClip needs at least one channel and a positive sample rate");
  samples_.resize(static_cast<size_t>(Frames()) * static_cast<size_t>(channels_));
}

int16_t AudioClip::ToSample(float x) {
  if (!(x >= -1.0f)) return x < 0 ? -32768 : 0;  // below the range, or NaN
  if (x >= 32767.0f / kFullScale) return 32767;
  // Shifted into positive numbers, truncation rounds to the nearest step (halves up);
  // every step is exact in a float, so 16-bit sound comes back sample for sample. This is
  // the inner loop of decoding minutes of music, so it stays clear of library calls.
  return static_cast<int16_t>(static_cast<int>(x * kFullScale + 32768.5f) - 32768);
}

AudioClip AudioClip::FromFloats(std::span<const float> samples, int channels, int sampleRate,
                                std::string path) {
  std::vector<int16_t> s(samples.size());
  std::transform(samples.begin(), samples.end(), s.begin(), ToSample);
  return AudioClip(std::move(s), channels, sampleRate, std::move(path));
}

AudioClip AudioClip::Silence(float seconds, int sampleRate) {
  auto frames = static_cast<size_t>(std::max(0.0, std::round(double(seconds) * sampleRate)));
  return AudioClip(std::vector<int16_t>(frames, 0), 1, sampleRate, "");
}

long long AudioClip::Frames() const {
  WaitDecoded();
  return static_cast<long long>(samples_.size() / static_cast<size_t>(channels_));
}

float AudioClip::Length() const {
  return static_cast<float>(static_cast<double>(Frames()) / sampleRate_);
}

namespace {

struct SndFile {
  SNDFILE* f = nullptr;
  SF_INFO info{};
  SndFile() = default;
  SndFile(SndFile&& o) noexcept : f(std::exchange(o.f, nullptr)), info(o.info) {}
  ~SndFile() {
    if (f) sf_close(f);
  }
};

// Opens a sound and checks its header.
SndFile Open(const std::string& fullPath) {
  SndFile s;
  s.f = sf_open(fullPath.c_str(), SFM_READ, &s.info);
  if (!s.f)
    throw LoadError(fullPath, 0, std::string("cannot read the sound: ") + sf_strerror(nullptr));
  if (s.info.channels < 1 || s.info.samplerate < 1)
    throw LoadError(fullPath, 0, "the sound has no channels or no sample rate");
  return s;
}

std::vector<int16_t> Decode(SndFile& file, const std::string& fullPath) {
  const size_t ch = static_cast<size_t>(file.info.channels);
  std::vector<int16_t> samples;
  // The header's frame count is a hint: some encoders get it wrong, so read to the end.
  if (file.info.frames > 0 && file.info.frames < (sf_count_t(1) << 28))
    samples.reserve(static_cast<size_t>(file.info.frames) * ch);
  // Decoded as floats and converted here rather than by libsndfile, so that float files
  // are scaled like integer ones and NaN or infinities (which would reach the speakers at
  // full scale) become silence.
  constexpr sf_count_t kChunk = 16384;
  std::vector<float> chunk(static_cast<size_t>(kChunk) * ch);
  for (;;) {
    sf_count_t got = sf_readf_float(file.f, chunk.data(), kChunk);
    if (got <= 0) break;
    const size_t n = static_cast<size_t>(got) * ch;
    const size_t at = samples.size();
    samples.resize(at + n);
    for (size_t i = 0; i < n; ++i) {
      float x = chunk[i];
      samples[at + i] = std::isfinite(x) ? AudioClip::ToSample(x) : int16_t{0};
    }
  }
  if (sf_error(file.f) != SF_ERR_NO_ERROR)
    throw LoadError(fullPath, 0, std::string("cannot decode the sound: ") + sf_strerror(file.f));
  // A header that promised far more than came leaves capacity nobody uses.
  if (samples.capacity() > samples.size() + samples.size() / 8) samples.shrink_to_fit();
  return samples;
}

}  // namespace

// What a background decoding hands over: the samples or its fault, once done. The job
// co-owns it, so a clip may go while its decoding still runs.
struct AudioClip::Decoding {
  std::promise<void> done;
  std::shared_future<void> ready = done.get_future().share();
  std::vector<int16_t> samples;
  std::exception_ptr error;
};

AudioClip::AudioClip(int channels, int sampleRate, std::string path,
                     std::shared_ptr<Decoding> decoding)
    : channels_(channels), sampleRate_(sampleRate), path_(std::move(path)),
      decoding_(std::move(decoding)) {}

void AudioClip::TakeDecoded() const {
  decoding_->ready.wait();
  if (decoding_->error) std::rethrow_exception(decoding_->error);
  samples_ = std::move(decoding_->samples);
  samples_.resize(static_cast<size_t>(samples_.size() / static_cast<size_t>(channels_)) *
                  static_cast<size_t>(channels_));
  decoding_.reset();
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& fullPath) {
  SndFile file = Open(fullPath);
  std::vector<int16_t> samples = Decode(file, fullPath);
  return std::make_unique<AudioClip>(std::move(samples), file.info.channels, file.info.samplerate,
                                     fullPath);
}

std::unique_ptr<AudioClip> AudioClip::LoadInBackground(const std::string& fullPath,
                                                       const JobRunner& run) {
  auto file = std::make_shared<SndFile>(Open(fullPath));
  auto decoding = std::make_shared<Decoding>();
  std::unique_ptr<AudioClip> clip(
      new AudioClip(file->info.channels, file->info.samplerate, fullPath, decoding));
  run([file, decoding, fullPath] {
    try {
      decoding->samples = Decode(*file, fullPath);
    } catch (...) {
      decoding->error = std::current_exception();
    }
    decoding->done.set_value();
  });
  return clip;
}

// --- AudioSource ---

namespace {
float UnitVolume(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0
}  // namespace

AudioSource::~AudioSource() {
  if (system_) system_->Unregister(this);
}

void AudioSource::Fields(FieldVisitor& f) {
  f("clip", clip);
  f("volume", volume_);
  volume_ = UnitVolume(volume_);
  f("loop", loop);
  f("playOnAwake", playOnAwake);
  f("channel", channel);
}

void AudioSource::Awake() {
  if (channel != "music" && channel != "voice" && channel != "sfx")
    Log("AudioSource on " + Object().name + ": unknown channel \"" + channel +
        "\" (music, voice or sfx); it plays as sfx");
  if (playOnAwake) Play();
}

void AudioSource::SetVolume(float v) { volume_ = UnitVolume(v); }

void AudioSource::FollowClip() {
  if (clip == positionClip_) return;
  positionClip_ = clip;
  position_ = 0;
  playing_ = false;
}

void AudioSource::Play() {
  positionClip_ = clip;
  position_ = 0;
  heardGain_ = -1;
  playing_ = clip != nullptr && clip->Frames() > 0;
  if (playing_ && !system_)
    if (auto* sys = GetEngine().GetSystem<AudioSystem>()) sys->Register(this);
}

void AudioSource::Stop() {
  FollowClip();
  playing_ = false;
  position_ = 0;
}

float AudioSource::Time() const {
  if (!clip || clip != positionClip_) return 0;
  return static_cast<float>(position_ / clip->SampleRate());
}

void AudioSource::SetTime(float seconds) {
  FollowClip();
  if (!clip) return;
  double frames = static_cast<double>(clip->Frames());
  double pos = seconds >= 0 ? double(seconds) * clip->SampleRate() : 0.0;  // NaN gives 0
  if (pos >= frames) pos = loop && frames > 0 ? std::fmod(pos, frames) : frames;
  position_ = pos;
}

void AudioSource::Advance(double seconds) {
  FollowClip();
  if (!playing_ || !clip || !(seconds > 0)) return;
  double frames = static_cast<double>(clip->Frames());
  position_ += seconds * clip->SampleRate();
  if (position_ < frames) return;
  if (loop && frames > 0) {
    position_ = std::fmod(position_, frames);
  } else {
    position_ = frames;
    playing_ = false;
  }
}

}  // namespace engine
