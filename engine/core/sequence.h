#pragma once
// Scripted sequences: C++20 coroutines that read like the story they tell.
//
//   Sequence StoryLogic::OffBench() {
//     co_await Until([this] { return uiController->mouseCircleFull; });
//     co_await Seconds(0.5f);
//   }
//
// A component starts one with StartSequence(OffBench()); it runs at once up to its first
// wait. Waits count scaled game time and are checked once per frame, after every Update.
// A wait until a condition that already holds does not suspend. The host component owns
// the sequence: it ends when it returns, when the host calls StopAllSequences(), or when the
// host is destroyed or the scene unloads.

#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Sequence {
 public:
  enum class WaitKind { None, Seconds, Until, Frame };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;          // game time at which a Seconds wait is over
    long long suspendedFrame = 0;  // frame in which the sequence last suspended
    std::function<bool()> condition;
    std::exception_ptr error;
    std::string name;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  // A name for the log and the trace (optional).
  Sequence&& Named(std::string n) && {
    if (handle_) handle_.promise().name = std::move(n);
    return std::move(*this);
  }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The clock the awaitables consult; set by the scheduler before it resumes anything.
struct SequenceClock {
  double now = 0;
  long long frame = 0;
  static SequenceClock& Current();
};

// co_await Seconds(t): resume in the first frame at least t scaled seconds later.
struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::WaitKind::Seconds;
    p.resumeAt = SequenceClock::Current().now + seconds;
    p.suspendedFrame = SequenceClock::Current().frame;
  }
  void await_resume() const noexcept {}
};

// co_await Until(cond): no suspension if cond() already holds; else test once per frame.
struct Until {
  explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.wait = Sequence::WaitKind::Until;
    p.condition = std::move(condition);
    p.suspendedFrame = SequenceClock::Current().frame;
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::WaitKind::Frame;
    p.suspendedFrame = SequenceClock::Current().frame;
  }
  void await_resume() const noexcept {}
};

class Component;

// A weak handle to a running sequence; it never keeps the sequence alive.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(unsigned long long id) : id_(id) {}
  unsigned long long Id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  friend bool operator==(SequenceHandle, SequenceHandle) = default;

 private:
  unsigned long long id_ = 0;
};

// Runs every sequence of a scene in start order. Owned by the scene.
class SequenceScheduler {
 public:
  SequenceScheduler() = default;
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;
  ~SequenceScheduler();

  // Starts s on host and runs it at once up to its first wait.
  SequenceHandle Start(Component* host, Sequence s);
  void StopAll(const Component* host);
  void Stop(SequenceHandle h);
  bool IsRunning(SequenceHandle h) const;
  // Resumes every sequence whose wait is over, once each, in start order.
  void ResumeAll(double now, long long frame);
  void Clear();
  size_t Count() const;
  // The time of the current frame; sequences started from now on measure from it.
  void SetClock(double now, long long frame) {
    now_ = now;
    frame_ = frame;
  }

 private:
  struct Entry {
    unsigned long long id;
    Component* host;
    Sequence::Handle handle;
    bool dead = false;
  };
  void Step(Entry& e);
  void Collect();

  std::vector<Entry> entries_;
  unsigned long long nextId_ = 1;
  int depth_ = 0;  // nesting of Step; dead entries are only erased at depth 0
  double now_ = 0;
  long long frame_ = 0;
};

}  // namespace engine
