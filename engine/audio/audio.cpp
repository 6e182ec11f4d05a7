#include "engine/audio/audio.h"

#ifdef _WIN32
// sf_wchar_open, which opens a path of any letters there.
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/files.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"

namespace engine {

// --- AudioClip ---

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string path)
    : samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate),
      path_(std::move(path)) {
  if (channels < 1 || sampleRate < 1)
    throw std::invalid_argument("AudioClip needs at least one channel and a positive sample rate");
  frames_ = static_cast<long long>(samples_.size() / static_cast<size_t>(channels_));
  samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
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

const std::vector<int16_t>& AudioClip::Samples() const {
  if (stream_)
    throw std::logic_error("AudioClip " + path_ + " streams: its samples are read by RunAt");
  WaitDecoded();
  return samples_;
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

// What a sound may be. The mixer plays the first two channels of a clip and has a silent
// frame of kMostChannels; rates outside these are no recording's; and no sound of the game
// lasts more than a minute, so half an hour is a header that lies or a file that is no sound.
constexpr int kMostChannels = 8;
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 384000;
constexpr long long kLongestSeconds = 30 * 60;

// Opens a sound and checks its header.
SndFile Open(const std::string& fullPath) {
  SndFile s;
#ifdef _WIN32
  // Its narrow sf_open reads the path in the local code page.
  s.f = sf_wchar_open(FsPath(fullPath).c_str(), SFM_READ, &s.info);
#else
  s.f = sf_open(fullPath.c_str(), SFM_READ, &s.info);
#endif
  if (!s.f)
    throw LoadError(fullPath, 0, std::string("cannot read the sound: ") + sf_strerror(nullptr));
  if (s.info.channels < 1 || s.info.samplerate < 1)
    throw LoadError(fullPath, 0, "the sound has no channels or no sample rate");
  if (s.info.channels > kMostChannels)
    throw LoadError(fullPath, 0,
                    "the sound has " + std::to_string(s.info.channels) +
                        " channels; a sound has at most " + std::to_string(kMostChannels));
  if (s.info.samplerate < kLowestRate || s.info.samplerate > kHighestRate)
    throw LoadError(fullPath, 0,
                    "the sound's sample rate is " + std::to_string(s.info.samplerate) +
                        " Hz; a sound has " + std::to_string(kLowestRate) + " to " +
                        std::to_string(kHighestRate) + " Hz");
  // Said here, not only when decoded: a voice is decoded when its line comes.
  if (s.info.frames == 0) throw LoadError(fullPath, 0, "the sound holds no samples");
  if (s.info.frames / s.info.samplerate > kLongestSeconds)
    throw LoadError(fullPath, 0,
                    "the sound lasts " + std::to_string(s.info.frames / s.info.samplerate / 60) +
                        " minutes by its header; a sound lasts at most " +
                        std::to_string(kLongestSeconds / 60));
  return s;
}

// Reads up to frames frames into out (interleaved) and gives how many came. Decoded as
// floats and converted here rather than by libsndfile, so that float files are scaled like
// integer ones and NaN or infinities (which would reach the speakers at full scale) become
// silence.
sf_count_t ReadSamples(SndFile& file, int16_t* out, sf_count_t frames, std::vector<float>& scratch,
                       long long* notFinite = nullptr) {
  const size_t ch = static_cast<size_t>(file.info.channels);
  constexpr sf_count_t kChunk = 16384;
  if (scratch.size() < static_cast<size_t>(kChunk) * ch)
    scratch.resize(static_cast<size_t>(kChunk) * ch);
  sf_count_t done = 0;
  while (done < frames) {
    sf_count_t got = sf_readf_float(file.f, scratch.data(), std::min(kChunk, frames - done));
    if (got <= 0) break;
    const size_t n = static_cast<size_t>(got) * ch;
    int16_t* to = out + static_cast<size_t>(done) * ch;
    for (size_t i = 0; i < n; ++i) {
      float x = scratch[i];
      if (std::isfinite(x)) {
        to[i] = AudioClip::ToSample(x);
      } else {
        to[i] = 0;
        if (notFinite) ++*notFinite;
      }
    }
    done += got;
  }
  return done;
}

void CheckDecoded(SndFile& file, const std::string& fullPath) {
  if (sf_error(file.f) != SF_ERR_NO_ERROR)
    throw LoadError(fullPath, 0, std::string("cannot decode the sound: ") + sf_strerror(file.f));
}

// Decodes the whole sound, up to mostFrames: a file that holds more is refused rather than
// read into memory without end (a header that says a second over hours of sound).
std::vector<int16_t> Decode(SndFile& file, const std::string& fullPath, long long mostFrames) {
  const size_t ch = static_cast<size_t>(file.info.channels);
  std::vector<int16_t> samples;
  // The header's frame count is a hint: some encoders get it wrong, so read to the end.
  if (file.info.frames > 0 && file.info.frames < (sf_count_t(1) << 28))
    samples.reserve(static_cast<size_t>(file.info.frames) * ch);
  constexpr sf_count_t kBlock = 16384;
  std::vector<float> scratch;
  long long notFinite = 0;
  for (;;) {
    const size_t at = samples.size();
    samples.resize(at + static_cast<size_t>(kBlock) * ch);
    sf_count_t got = ReadSamples(file, samples.data() + at, kBlock, scratch, &notFinite);
    samples.resize(at + static_cast<size_t>(got) * ch);
    if (got < kBlock) break;
    if (static_cast<long long>(samples.size() / ch) > mostFrames)
      throw LoadError(fullPath, 0,
                      "the sound runs on past " +
                          std::to_string(mostFrames / file.info.samplerate) +
                          " seconds, far longer than its header says (" +
                          std::to_string(file.info.frames / file.info.samplerate) + " s)");
  }
  CheckDecoded(file, fullPath);
  if (samples.empty()) throw LoadError(fullPath, 0, "the sound holds no samples");
  if (notFinite > 0)
    Log("audio: " + fullPath + ": " + std::to_string(notFinite) +
        " samples are not numbers (NaN or infinite); they play as silence");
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
  long long frames = 0;
  std::exception_ptr error;
  // What to do. Whoever claims it first does it: the job, or a thread that would otherwise
  // wait for it.
  std::function<void(Decoding&)> work;
  std::atomic<bool> claimed{false};

  void Claim() {
    if (claimed.exchange(true)) return;
    try {
      work(*this);
    } catch (...) {
      error = std::current_exception();
    }
    work = nullptr;  // lets go of the file
    done.set_value();
  }
};

// A streamed clip's second-long pieces ("chunks"; chunk k starts at frame k × chunkFrames
// and holds one frame more, the next chunk's first, so that resampling can interpolate
// across the seam) and the file they come from. Jobs co-own it.
struct AudioClip::Stream {
  Stream(SndFile f, std::string p)
      : file(std::move(f)),
        channels(file.info.channels),
        chunkFrames(std::max(1, file.info.samplerate)),
        path(std::move(p)) {}

  using Chunk = std::shared_ptr<const std::vector<int16_t>>;

  // One decoding at a time: the file, filePos and the carried frame.
  std::mutex fileMutex;
  SndFile file;
  long long filePos = 0;   // the frame the next read gives
  long long carryAt = -1;  // the frame held in carry (the one just before filePos)
  std::vector<int16_t> carry;
  std::vector<float> scratch;

  // What the frame loop and the jobs share.
  std::mutex mutex;
  std::map<long long, Chunk> chunks;
  std::vector<long long> pending;  // asked of a job and not there yet
  std::string fault;               // a decoding that went wrong while playing, not yet told
  bool faultTold = false;

  const int channels;
  const long long chunkFrames;
  long long frames = 0;  // set by the load's decoding, before the clip hands the stream out
  const std::string path;

  // Chunk k, decoded from the file. fileMutex must be held.
  Chunk Decode(long long k) {
    const size_t ch = static_cast<size_t>(channels);
    const long long first = k * chunkFrames;
    const long long count = std::clamp(frames - first, 0LL, chunkFrames + 1);
    auto out = std::make_shared<std::vector<int16_t>>(static_cast<size_t>(count) * ch, int16_t{0});
    long long got = 0;
    if (count > 0 && carryAt == first && filePos == first + 1) {
      // Chunks in order follow each other without a seek, which is slow for some formats.
      std::copy(carry.begin(), carry.end(), out->begin());
      got = 1;
    } else if (count > 0 && filePos != first) {
      // A Vorbis seek from the middle of the file can land hundreds of frames past where it
      // was asked while saying it landed there (libsndfile 1.2); one from the start is true.
      if ((filePos != 0 && sf_seek(file.f, 0, SEEK_SET) < 0) ||
          sf_seek(file.f, first, SEEK_SET) < 0) {
        filePos = -1;
        Fault("cannot seek to frame " + std::to_string(first) + ": " + sf_strerror(file.f));
        return out;
      }
      filePos = first;
    }
    got += ReadSamples(file, out->data() + static_cast<size_t>(got) * ch, count - got, scratch);
    filePos = first + got;
    if (got > 0) {
      carry.assign(
          out->begin() + static_cast<std::ptrdiff_t>((got - 1) * static_cast<long long>(ch)),
          out->begin() + static_cast<std::ptrdiff_t>(got * static_cast<long long>(ch)));
      carryAt = first + got - 1;
    }
    if (got < count) Fault("the sound ended early, at frame " + std::to_string(first + got));
    return out;
  }

  void Fault(std::string what) {
    std::lock_guard<std::mutex> lock(mutex);
    if (fault.empty()) fault = std::move(what);
  }

  Chunk Find(long long k) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = chunks.find(k);
    return it == chunks.end() ? nullptr : it->second;
  }

  // Decodes chunk k unless it is there; emplace, never assign: a chunk handed out stays
  // until the frame loop lets it go.
  Chunk Fetch(long long k) {
    std::lock_guard<std::mutex> file(fileMutex);
    if (Chunk c = Find(k)) return c;
    Chunk c = Decode(k);
    std::lock_guard<std::mutex> lock(mutex);
    return chunks.emplace(k, std::move(c)).first->second;
  }
};

AudioClip::AudioClip(int channels, int sampleRate, std::string path,
                     std::shared_ptr<Decoding> decoding, std::shared_ptr<Stream> stream)
    : channels_(channels),
      sampleRate_(sampleRate),
      path_(std::move(path)),
      decoding_(std::move(decoding)),
      stream_(std::move(stream)) {}

bool AudioClip::Decoded() const {
  return !decoding_ ||
         decoding_->ready.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void AudioClip::DecodeHere() const {
  if (decoding_) decoding_->Claim();
}

void AudioClip::TakeDecoded() const {
  decoding_->Claim();
  decoding_->ready.wait();
  if (decoding_->error) std::rethrow_exception(decoding_->error);
  if (stream_) {
    frames_ = decoding_->frames;
  } else {
    samples_ = std::move(decoding_->samples);
    frames_ = static_cast<long long>(samples_.size() / static_cast<size_t>(channels_));
    samples_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
  }
  decoding_.reset();
}

AudioClip::Run AudioClip::RunAt(long long first) const {
  WaitDecoded();
  const size_t ch = static_cast<size_t>(channels_);
  if (!stream_) return {samples_.data() + static_cast<size_t>(first) * ch, frames_ - first};
  Stream& s = *stream_;
  const long long k = first / s.chunkFrames;
  Stream::Chunk c = s.Find(k);
  if (!c) c = s.Fetch(k);  // the decoding ahead fell behind, or the position jumped
  const long long offset = first - k * s.chunkFrames;
  const long long held = static_cast<long long>(c->size() / ch);
  // A chunk cut short by a fault is silence from there on; the mixer still needs a frame.
  static const std::vector<int16_t> kSilentFrame(8, 0);
  if (offset >= held) return {kSilentFrame.data(), 1};
  return {c->data() + static_cast<size_t>(offset) * ch, held - offset};
}

void AudioClip::Want(std::span<const double> positions, bool loop, const JobRunner& run) const {
  if (!stream_) return;
  WaitDecoded();
  Stream& s = *stream_;
  if (frames_ == 0) return;
  // Three seconds ahead: a job decodes a second in a few milliseconds, so even a busy
  // machine stays well ahead of the music.
  constexpr int kAhead = 3;
  const long long last = (frames_ - 1) / s.chunkFrames;
  wanted_.clear();
  for (double p : positions) {
    long long k = p > 0 ? std::min(static_cast<long long>(p) / s.chunkFrames, last) : 0;
    for (int j = 0; j < kAhead; ++j, ++k) {
      if (k > last) {
        if (!loop) break;
        k = 0;
      }
      wanted_.push_back(k);
    }
  }
  auto isWanted = [&](long long k) {
    return k == 0 || std::find(wanted_.begin(), wanted_.end(), k) != wanted_.end();
  };
  asked_.clear();
  std::string fault;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.chunks.begin(); it != s.chunks.end();)
      it = isWanted(it->first) ? std::next(it) : s.chunks.erase(it);
    for (long long k : wanted_) {
      if (s.chunks.count(k) || std::find(s.pending.begin(), s.pending.end(), k) != s.pending.end())
        continue;
      s.pending.push_back(k);
      asked_.push_back(k);
    }
    if (!s.fault.empty() && !s.faultTold) {
      s.faultTold = true;
      fault = s.fault;
    }
  }
  if (!fault.empty()) Log("audio: " + path_ + ": " + fault + "; it plays silence there");
  for (long long k : asked_) {
    run([stream = stream_, k] {
      stream->Fetch(k);
      std::lock_guard<std::mutex> lock(stream->mutex);
      stream->pending.erase(std::remove(stream->pending.begin(), stream->pending.end(), k),
                            stream->pending.end());
    });
  }
}

size_t AudioClip::HeldBytes() const {
  if (!stream_) return samples_.capacity() * sizeof(int16_t);
  std::lock_guard<std::mutex> lock(stream_->mutex);
  size_t bytes = 0;
  for (const auto& [k, c] : stream_->chunks) bytes += c->capacity() * sizeof(int16_t);
  return bytes;
}

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& fullPath) {
  SndFile file = Open(fullPath);
  std::vector<int16_t> samples = Decode(file, fullPath, kLongestSeconds * file.info.samplerate);
  return std::make_unique<AudioClip>(std::move(samples), file.info.channels, file.info.samplerate,
                                     fullPath);
}

std::unique_ptr<AudioClip> AudioClip::LoadInBackground(const std::string& fullPath,
                                                       const JobRunner& run, double streamAbove) {
  SndFile opened = Open(fullPath);
  auto decoding = std::make_shared<Decoding>();
  const int channels = opened.info.channels, rate = opened.info.samplerate;
  if (static_cast<double>(opened.info.frames) > streamAbove * rate) {
    auto stream = std::make_shared<Stream>(std::move(opened), fullPath);
    std::unique_ptr<AudioClip> clip(new AudioClip(channels, rate, fullPath, decoding, stream));
    clip->headerLength_ = static_cast<double>(opened.info.frames) / rate;
    decoding->work = [stream, fullPath](Decoding& d) {
      // Only the first chunk is decoded now: decoding minutes of music is what start-up
      // would wait for longest. The length is the header's (exact for the formats the
      // game ships); a fault further in is logged when it plays, and plays as silence.
      std::lock_guard<std::mutex> file(stream->fileMutex);
      const size_t ch = static_cast<size_t>(stream->channels);
      auto first =
          std::make_shared<std::vector<int16_t>>(static_cast<size_t>(stream->chunkFrames + 1) * ch);
      long long got =
          ReadSamples(stream->file, first->data(), stream->chunkFrames + 1, stream->scratch);
      first->resize(static_cast<size_t>(got) * ch);
      long long total = stream->file.info.frames > 0 ? stream->file.info.frames : got;
      // A header that promises less than its first second holds is wrong; believe the sound.
      if (got > total || got < std::min<long long>(total, stream->chunkFrames + 1)) total = got;
      if (got > 0) {
        stream->carry.assign(first->end() - static_cast<std::ptrdiff_t>(ch), first->end());
        stream->carryAt = got - 1;
      }
      CheckDecoded(stream->file, fullPath);
      stream->frames = total;
      stream->filePos = got;
      d.frames = total;
      std::lock_guard<std::mutex> lock(stream->mutex);
      if (total > 0) stream->chunks.emplace(0, std::move(first));
    };
    run([decoding] { decoding->Claim(); });
    return clip;
  }
  auto file = std::make_shared<SndFile>(std::move(opened));
  std::unique_ptr<AudioClip> clip(new AudioClip(channels, rate, fullPath, decoding, nullptr));
  clip->headerLength_ = static_cast<double>(file->info.frames) / rate;
  // Held whole because its header says it is short: twice the streaming length (or the
  // header's, if longer) is as far as such a clip is believed.
  const long long most = std::min<long long>(
      kLongestSeconds * rate,
      std::max<long long>(file->info.frames,
                          static_cast<long long>(std::min(streamAbove, 1e9) * rate)) *
          2);
  decoding->work = [file, fullPath, most](Decoding& d) {
    d.samples = Decode(*file, fullPath, most);
  };
  run([decoding] { decoding->Claim(); });
  return clip;
}

std::unique_ptr<AudioClip> AudioClip::Later(std::string fullPath) {
  std::unique_ptr<AudioClip> clip(new AudioClip(1, 48000, std::move(fullPath), nullptr, nullptr));
  clip->late_ = true;
  return clip;
}

void AudioClip::Arrive(const JobRunner& run, double streamAbove) {
  if (!late_) return;
  // The sources holding this clip hold it by address: it becomes the loaded clip in place.
  *this = std::move(*LoadInBackground(path_, run, streamAbove));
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
  // The scene's word, turned into the channel once here rather than compared at every mix.
  // clang-format off
  static constexpr std::pair<MixChannel, const char*> kChannelWords[] = {
      {MixChannel::Sfx,   "sfx"},
      {MixChannel::Music, "music"},
      {MixChannel::Voice, "voice"},
  };
  // clang-format on
  std::string word;
  for (const auto& [c, w] : kChannelWords)
    if (c == channel) word = w;
  f("channel", word);
  unknownChannel_.clear();
  bool known = false;
  for (const auto& [c, w] : kChannelWords)
    if (word == w) channel = c, known = true;
  if (!known) {
    channel = MixChannel::Sfx;
    unknownChannel_ = word;
  }
  f("fadeSeconds", fadeSeconds);
  if (!(fadeSeconds >= 0)) fadeSeconds = 0;  // NaN too
}

void AudioSource::Awake() {
  if (!unknownChannel_.empty())
    Log("AudioSource on " + Object().name + ": unknown channel \"" + unknownChannel_ +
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
