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
//
// Sequences compose: co_await Child() runs the child on the same host and resumes when it
// has ended; co_await Finished(handle) waits for a sequence started elsewhere;
// co_await FirstOf(a, b) waits for whichever of several ends first.
//
// A sequence the trace should follow says so once, in its first line:
//
//   co_await TraceAs("OffBench");
//
// which names it (for the log) and writes sequence-start at once and sequence-end in the step
// in which it returns; a sequence stopped or failed has no end in the trace.

#include <coroutine>
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/assert.h"

namespace engine {

class Component;
class SequenceScheduler;

class Sequence {
 public:
  enum class WaitKind { None, Seconds, Until, Frame };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double resumeAt = 0;           // game time at which a Seconds wait is over
    long long suspendedFrame = 0;  // frame in which the sequence last suspended
    std::function<bool()> condition;
    std::exception_ptr error;
    std::string name;
    bool traced = false;  // co_await TraceAs(name): it writes its end to the trace
    // Set when the sequence is started: the scheduler whose clock its waits read, and the
    // host that owns it (children awaited with co_await run on the same one).
    SequenceScheduler* scheduler = nullptr;
    Component* host = nullptr;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void();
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

  // co_await Child(): starts the child on the awaiting sequence's host and resumes once it
  // has ended (at once if it ends before its first wait).
  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The time of the frame the awaiting sequence runs in, from its own scheduler.
double SequenceNow(Sequence::Handle h);
long long SequenceFrame(Sequence::Handle h);

// co_await TraceAs(name): never suspends; see the top of this file.
struct TraceAs {
  explicit TraceAs(std::string n) : name(std::move(n)) {}
  std::string name;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};

// co_await Seconds(t): resume in the first frame at least t scaled seconds later.
struct Seconds {
  explicit Seconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::WaitKind::Seconds;
    p.resumeAt = SequenceNow(h) + seconds;
    p.suspendedFrame = SequenceFrame(h);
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
    p.suspendedFrame = SequenceFrame(h);
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Sequence::WaitKind::Frame;
    p.suspendedFrame = SequenceFrame(h);
  }
  void await_resume() const noexcept {}
};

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

// co_await FirstOf(a, b): resume once any of the sequences has ended (at once if one has
// already). Finished(h) is the same for one sequence.
struct FirstOf {
  // Handles one by one: a braced list inside a co_await trips GCC 12.
  template <class... Handles>
  explicit FirstOf(SequenceHandle first, Handles... rest) : handles{first, rest...} {}
  std::vector<SequenceHandle> handles;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Sequence::Handle h);
  void await_resume() const noexcept {}
};
inline FirstOf Finished(SequenceHandle h) { return FirstOf(h); }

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
  double Now() const { return now_; }
  long long Frame() const { return frame_; }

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

struct Sequence::ChildAwaiter {
  Sequence child;
  SequenceHandle started;
  SequenceScheduler* scheduler = nullptr;
  ChildAwaiter(Sequence c) : child(std::move(c)) {}
  ChildAwaiter(const ChildAwaiter&) = delete;
  ChildAwaiter& operator=(const ChildAwaiter&) = delete;
  // A parent stopped while it waits takes its child with it.
  ~ChildAwaiter() {
    if (scheduler && started) scheduler->Stop(started);
  }
  bool await_ready() const noexcept { return !child.Valid(); }
  bool await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    ENGINE_ASSERT(p.scheduler && "await a child only inside a started sequence");
    scheduler = p.scheduler;
    started = scheduler->Start(p.host, std::move(child));
    if (!scheduler->IsRunning(started)) return false;
    SequenceHandle id = started;
    p.wait = Sequence::WaitKind::Until;
    p.condition = [s = scheduler, id] { return !s->IsRunning(id); };
    p.suspendedFrame = scheduler->Frame();
    return true;
  }
  void await_resume() const noexcept {}
};

inline Sequence::ChildAwaiter Sequence::operator co_await() && {
  return ChildAwaiter(std::move(*this));
}

}  // namespace engine
