#pragma once
// Sound: clips decoded into memory with libsndfile (WAV, OGG, FLAC), audio sources that play
// them, and a mixer that sums the sources. Clips keep 16-bit samples: the game's music and
// voices are several minutes of sound, and floats would take twice the memory for nothing
// the ear can tell. Long clips (the music's parts) are not held whole at all: they stream,
// a second at a time, decoded on the side just ahead of where they play. The mixer's clock
// is game time: with the null output (tests, headless) play positions and "is it still
// playing" are exact; with the SDL device the same positions drive what is heard.
//
// A source advances while it plays and its component exists, whether or not its object is
// active or the component enabled: switching an object off does not pause or silence it.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/job_pool.h"

namespace engine {

class AudioSystem;

class AudioClip {
 public:
  static constexpr const char* kAssetKind = "audio clip";
  // Full scale: a sample of kFullScale (or -kFullScale) is 1.0 (-1.0) to the mixer.
  static constexpr float kFullScale = 32768.0f;

  // samples: interleaved. channels and sampleRate must be at least 1 (std::invalid_argument
  // otherwise); a trailing part frame is dropped.
  AudioClip(std::vector<int16_t> samples, int channels, int sampleRate, std::string path);
  // From samples in -1..1 (tests, generated sounds): louder ones are clipped, NaN is silence.
  static AudioClip FromFloats(std::span<const float> samples, int channels, int sampleRate,
                              std::string path = "");
  // A clip of silence (tests).
  static AudioClip Silence(float seconds, int sampleRate = 48000);
  // One sample in -1..1 as stored: rounded, clipped to the 16-bit range, NaN gives 0.
  static int16_t ToSample(float x);
  // Decodes a WAV, OGG or FLAC file. Throws LoadError naming the file and libsndfile's
  // message when it is missing or unreadable. Samples that are not finite become silence.
  static std::unique_ptr<AudioClip> Load(const std::string& fullPath);
  // The same, with the decoding handed to run (which runs the job it is given, on another
  // thread as a rule): the file is opened and its header checked here, so a missing file
  // or one that is no sound still throws at once. Length(), Frames() and Samples() wait for
  // the samples; they and WaitDecoded() throw the decoding's LoadError, if any.
  using JobRunner = engine::JobRunner;
  // A sound longer than streamAbove seconds streams: the decoding at load takes only its
  // first second and its length from the file's header; the rest is decoded while it plays
  // (see Want), and a fault found there is logged once and plays as silence. Samples() is
  // not there for such a clip; RunAt is.
  static std::unique_ptr<AudioClip> LoadInBackground(const std::string& fullPath,
                                                     const JobRunner& run,
                                                     double streamAbove = 1e300);

  // A clip whose file is on its way (see Assets::Arrivals): until Arrive() it holds no
  // samples, so that a source given it plays nothing, and Here() is false.
  static std::unique_ptr<AudioClip> Later(std::string fullPath);
  bool Here() const { return !late_; }
  // The file has come: opened and decoded as LoadInBackground does (and throws as it does).
  void Arrive(const JobRunner& run, double streamAbove = 1e300);

  float Length() const;  // seconds
  // The length the file's header gives, in seconds, known before any decoding (the
  // decoded length for a clip made from samples).
  double HeaderLength() const { return headerLength_ >= 0 ? headerLength_ : Length(); }
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  long long Frames() const {
    WaitDecoded();
    return frames_;
  }
  // Interleaved; divide by kFullScale for -1..1. Throws std::logic_error for a streamed
  // clip, which never holds them all.
  const std::vector<int16_t>& Samples() const;
  bool Streamed() const { return stream_ != nullptr; }

  // Frames that lie next to each other in memory, from frame `first` on.
  struct Run {
    const int16_t* samples;  // interleaved, starting at frame `first`
    long long frames;        // at least 1
  };
  // The run at 0 <= first < Frames(). For a clip held whole it reaches the clip's end; for a
  // streamed one, the end of the decoded second it lies in plus one frame (so neighbours
  // can be interpolated across). A second not decoded yet is decoded here and now. The
  // pointer stays good until the next Want(). The frame loop's thread only.
  Run RunAt(long long first) const;
  // Streamed clips: keep the seconds decoded that play from these positions (in frames)
  // over the next few seconds, have those not there yet decoded by run, and let go of the
  // rest (the first second stays). Does nothing for a clip held whole. The frame loop's
  // thread only.
  void Want(std::span<const double> positions, bool loop, const JobRunner& run) const;
  // Bytes of samples held now (for the memory figures).
  size_t HeldBytes() const;
  const std::string& Path() const { return path_; }
  // Returns once the samples are there; throws the LoadError of a decoding that failed.
  void WaitDecoded() const {
    if (decoding_) TakeDecoded();
  }
  // Whether WaitDecoded() would return (or throw) without waiting.
  bool Decoded() const;
  // Decodes here and now if no thread has begun to (what would otherwise be waited for);
  // a fault is kept for WaitDecoded() to throw.
  void DecodeHere() const;

 private:
  struct Decoding;
  struct Stream;
  AudioClip(int channels, int sampleRate, std::string path, std::shared_ptr<Decoding> decoding,
            std::shared_ptr<Stream> stream);
  void TakeDecoded() const;

  // Filled by a background decoding when decoding_ is set; only the frame loop's thread
  // reads or takes them.
  mutable std::vector<int16_t> samples_;
  mutable long long frames_ = 0;
  int channels_;
  int sampleRate_;
  double headerLength_ = -1;
  bool late_ = false;
  std::string path_;
  mutable std::shared_ptr<Decoding> decoding_;
  std::shared_ptr<Stream> stream_;                 // set for a streamed clip
  mutable std::vector<long long> wanted_, asked_;  // Want()'s scratch, kept to spare allocations
};

// Which command-line volume applies to a source; the scene writes "sfx", "music" or "voice".
enum class MixChannel : std::uint8_t { Sfx, Music, Voice };

class AudioSource : public Component {
 public:
  // Putting another clip here stops the source and rewinds it, as a new record would.
  AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;
  MixChannel channel = MixChannel::Sfx;
  // A change of volume is heard as a ramp over fadeSeconds rather than within the frame: music
  // set to silence at once dies away instead of stopping dead. Volume() is the value set, at
  // once; a slow fade of the volume is heard as it is, that much later. 0 keeps the one-frame
  // glide every source has.
  float fadeSeconds = 0;

  ~AudioSource() override;
  void Fields(FieldVisitor& f) override;
  void Awake() override;

  float Volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1
  // Plays the clip from its start (restarting it if it plays). Without a clip, or with an
  // empty one, nothing plays.
  void Play();
  // Stops and rewinds to the start.
  void Stop();
  bool IsPlaying() const { return playing_ && clip != nullptr && clip == positionClip_; }
  // Play position in seconds. A clip that played to its end without looping stays at its
  // end (Time() == Length()) until it is played again or stopped.
  float Time() const;
  // Moves the play position (clamped to the clip; wrapped when looping).
  void SetTime(float seconds);
  // Advances the play position by seconds of game time (called by the audio system).
  void Advance(double seconds);
  // The position in frames of the clip (the mixer reads it).
  double PositionFrames() const { return clip != nullptr && clip == positionClip_ ? position_ : 0; }

 private:
  friend class AudioSystem;
  // Forgets the position and stops when the clip was changed behind the source's back.
  void FollowClip();

  // The scene's word for a channel it does not have, told once the source wakes.
  std::string unknownChannel_;
  float volume_ = 1;
  bool playing_ = false;
  double position_ = 0;                      // frames into positionClip_
  const AudioClip* positionClip_ = nullptr;  // the clip that position_ counts frames of
  AudioSystem* system_ = nullptr;            // set while the system advances this source
  float heardGain_ = -1;                     // gain of the last mix; < 0 before the first
  float fadeTarget_ = -1;                    // the gain a fade (fadeSeconds) is heading for
  float fadeRate_ = 0;                       // and how fast, in gain a second
};

struct Registries;
// AudioSource and the system that mixes it.
void RegisterAudio(Registries& r);

}  // namespace engine
