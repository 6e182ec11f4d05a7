#include "engine/core/sequence.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

double SequenceNow(Sequence::Handle h) {
  ENGINE_ASSERT(h.promise().scheduler && "wait only inside a sequence started by a host");
  return h.promise().scheduler->Now();
}

long long SequenceFrame(Sequence::Handle h) {
  ENGINE_ASSERT(h.promise().scheduler && "wait only inside a sequence started by a host");
  return h.promise().scheduler->Frame();
}

namespace {

void TraceMark(const Sequence::promise_type& p, const char* event) {
  ENGINE_ASSERT(p.host && "trace only a sequence that a component hosts");
  p.host->GetEngine().GetTrace().Write(event, {{"name", p.name}});
}

}  // namespace

// Called when the body returns, before its locals go: the end is written in the very step in
// which the sequence ends, as a last line of the body would be.
void Sequence::promise_type::return_void() {
  if (traced) TraceMark(*this, "sequence-end");
}

bool TraceAs::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  p.name = std::move(name);
  p.traced = true;
  TraceMark(p, "sequence-start");
  return false;
}

bool FirstOf::await_suspend(Sequence::Handle h) {
  auto& p = h.promise();
  ENGINE_ASSERT(p.scheduler && "wait only inside a sequence started by a host");
  SequenceScheduler* scheduler = p.scheduler;
  auto anyEnded = [scheduler, hs = handles] {
    for (SequenceHandle x : hs)
      if (!scheduler->IsRunning(x)) return true;
    return false;
  };
  if (anyEnded()) return false;
  p.wait = Sequence::WaitKind::Until;
  p.condition = std::move(anyEnded);
  p.suspendedFrame = scheduler->Frame();
  return true;
}

SequenceScheduler::~SequenceScheduler() { Clear(); }

SequenceHandle SequenceScheduler::Start(Component* host, Sequence s) {
  if (!s.Valid()) return {};
  unsigned long long id = nextId_++;
  Sequence::Handle h = s.Release();
  h.promise().scheduler = this;
  h.promise().host = host;
  entries_.push_back({id, host, h});
  // Step by id: the vector may grow while the sequence runs and starts others.
  ++depth_;
  for (size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i].id == id) {
      Step(entries_[i]);
      break;
    }
  }
  --depth_;
  bool alive = IsRunning(SequenceHandle(id));
  if (depth_ == 0) Collect();
  return alive ? SequenceHandle(id) : SequenceHandle();
}

void SequenceScheduler::Step(Entry& e) {
  // Copy what we need: e may move when resume() starts other sequences.
  unsigned long long id = e.id;
  Sequence::Handle h = e.handle;
  h.promise().wait = Sequence::WaitKind::None;
  h.resume();
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [id](const Entry& x) { return x.id == id; });
  if (it == entries_.end()) return;
  if (h.done()) {
    if (h.promise().error) {
      try {
        std::rethrow_exception(h.promise().error);
      } catch (const std::exception& ex) {
        Log("sequence " + h.promise().name + " stopped: " + ex.what());
      } catch (...) {
        Log("sequence " + h.promise().name + " stopped by an unknown error");
      }
    }
    it->dead = true;
  }
}

void SequenceScheduler::StopAll(const Component* host) {
  for (auto& e : entries_)
    if (e.host == host) e.dead = true;
  if (depth_ == 0) Collect();
}

void SequenceScheduler::Stop(SequenceHandle h) {
  for (auto& e : entries_)
    if (e.id == h.Id()) e.dead = true;
  if (depth_ == 0) Collect();
}

bool SequenceScheduler::IsRunning(SequenceHandle h) const {
  for (const auto& e : entries_)
    if (e.id == h.Id()) return !e.dead;
  return false;
}

size_t SequenceScheduler::Count() const {
  size_t n = 0;
  for (const auto& e : entries_) n += e.dead ? 0 : 1;
  return n;
}

void SequenceScheduler::ResumeAll(double now, long long frame) {
  SetClock(now, frame);
  // Only sequences that exist now are looked at; those started meanwhile have already run
  // to their first wait.
  unsigned long long lastId = nextId_;
  ++depth_;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].id >= lastId) break;
    if (entries_[i].dead) continue;
    auto& p = entries_[i].handle.promise();
    if (p.suspendedFrame >= frame) continue;
    bool ready = false;
    switch (p.wait) {
      case Sequence::WaitKind::Seconds:
        ready = now + 1e-6 >= p.resumeAt;
        break;
      case Sequence::WaitKind::Until:
        ready = p.condition && p.condition();
        break;
      case Sequence::WaitKind::Frame:
        ready = true;
        break;
      case Sequence::WaitKind::None:
        ready = false;
        break;
    }
    if (ready && !entries_[i].dead) Step(entries_[i]);
  }
  --depth_;
  Collect();
}

void SequenceScheduler::Collect() {
  if (depth_ != 0) return;
  // Destroying a frame may destroy captured objects whose destructors stop sequences;
  // take the dead ones out first.
  std::vector<Sequence::Handle> dead;
  auto it = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    if (e.dead) dead.push_back(e.handle);
    return e.dead;
  });
  entries_.erase(it, entries_.end());
  ++depth_;
  for (auto h : dead) h.destroy();
  --depth_;
}

void SequenceScheduler::Clear() {
  for (auto& e : entries_) e.dead = true;
  int saved = depth_;
  depth_ = 0;
  Collect();
  depth_ = saved;
}

}  // namespace engine
