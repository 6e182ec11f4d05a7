// Scripted sequences: waits by seconds, by condition and by frame; who stops them; their
// marks in the trace.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "tests/support/test_engine.h"

namespace {

struct Host : engine::Component {
  int step = 0;
  bool flag = false;
  double resumedAt = -1;

  engine::Sequence WaitSeconds(double s) {
    step = 1;
    co_await engine::Seconds(s);
    step = 2;
    resumedAt = Time().Now();
  }
  engine::Sequence WaitFlag() {
    step = 1;
    co_await engine::Until([this] { return flag; });
    step = 2;
  }
  engine::Sequence Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await engine::NextFrame();
      ++step;
    }
  }
  // Awaits a child on the same host; notes when it got back.
  engine::Sequence AwaitChild(double childSeconds) {
    if (childSeconds > 0) {
      co_await WaitSeconds(childSeconds);
    } else {
      co_await WaitFlag();
    }
    ++step;
    resumedAt = Time().Now();
  }
  engine::Sequence AwaitFirstOf(engine::SequenceHandle a, engine::SequenceHandle b) {
    co_await engine::FirstOf(a, b);
    resumedAt = Time().Now();
  }
  // Marked in the trace; waits for the flag, then fails or returns.
  engine::Sequence Traced(bool fail) {
    co_await engine::TraceAs("Traced");
    step = 1;
    co_await engine::Until([this] { return flag; });
    if (fail) throw std::runtime_error("it broke");
    step = 2;
  }
  // Awaits a traced child: its end is written in the frame the child ends, before the parent
  // (resumed a frame later) goes on.
  engine::Sequence AwaitTraced() {
    co_await engine::TraceAs("Parent");
    co_await Traced(false);
    GetEngine().GetTrace().Write("parent-resumed");
  }
  // Starts a sequence of another host, as the story director does with the runner's nodes.
  engine::Sequence StartOn(Host* other) {
    other->StartSequence(other->WaitFlag());
    co_await engine::Seconds(10);
  }
};
TEST_REGISTER_COMPONENT(Host, 0);

TEST(Sequence, RunsAtOnceToItsFirstWait) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* h = t.Make<Host>("h");
  h->StartSequence(h->WaitSeconds(1));
  EXPECT_EQ(h->step, 1);
}

TEST(Sequence, SecondsCountScaledGameTime) {
  struct Case {
    double wait;
    float timeScale;
    double expectedResume;
  } cases[] = {{0.5, 1, 0.5}, {1.0, 1, 1.0}, {1.0, 0.5f, 1.0}, {0.01, 1, 1.0 / 60}};
  for (const auto& c : cases) {
    testing_support::TestEngine t;
    t.NewScene();
    t.GetEngine().Time().timeScale = c.timeScale;
    auto* h = t.Make<Host>("h");
    double start = t.Now();
    h->StartSequence(h->WaitSeconds(c.wait));
    t.Run(c.wait * 4 / c.timeScale + 0.2);
    ASSERT_EQ(h->step, 2) << c.wait;
    EXPECT_NEAR(h->resumedAt - start, c.expectedResume, 1.0 / 60 + 1e-6) << c.wait;
    EXPECT_GE(h->resumedAt - start + 1e-6, c.wait) << "never early";
  }
}

TEST(Sequence, UntilDoesNotSuspendWhenItAlreadyHoldsAndIsTestedOncePerFrame) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* h = t.Make<Host>("h");
  h->flag = true;
  h->StartSequence(h->WaitFlag());
  EXPECT_EQ(h->step, 2);

  h->flag = false;
  h->step = 0;
  h->StartSequence(h->WaitFlag());
  t.Step(3);
  EXPECT_EQ(h->step, 1);
  h->flag = true;
  EXPECT_EQ(h->step, 1) << "resumes only in a frame";
  t.Step();
  EXPECT_EQ(h->step, 2);
}

TEST(Sequence, NextFrameResumesOncePerFrame) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* h = t.Make<Host>("h");
  h->StartSequence(h->Frames(3));
  EXPECT_EQ(h->step, 0);
  t.Step();
  EXPECT_EQ(h->step, 1);
  t.Step(5);
  EXPECT_EQ(h->step, 3);
}

TEST(Sequence, StopsWithItsHostNotWithTheObjectThatDefinedIt) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* a = t.Make<Host>("a");
  auto* b = t.Make<Host>("b");
  // a starts b's routine on b: b hosts it.
  a->StartSequence(a->StartOn(b));
  EXPECT_EQ(b->step, 1);
  a->StopAllSequences();
  b->flag = true;
  t.Step();
  EXPECT_EQ(b->step, 2) << "stopping a does not stop what b hosts";

  // Now b's routine hosted by a: stopping a ends it.
  b->step = 0;
  b->flag = false;
  auto handle = a->StartSequence(b->WaitFlag());
  EXPECT_TRUE(a->IsSequenceRunning(handle));
  a->StopAllSequences();
  EXPECT_FALSE(a->IsSequenceRunning(handle));
  b->flag = true;
  t.Step();
  EXPECT_EQ(b->step, 1);
}

TEST(Sequence, EndsWhenItsHostIsDestroyedOrTheSceneUnloads) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* h = t.Make<Host>("h");
  auto* watcher = t.Make<Host>("w");
  auto handle = h->StartSequence(h->WaitSeconds(5));
  t.GetScene().Destroy(&h->Object());
  t.Step();
  EXPECT_FALSE(watcher->IsSequenceRunning(handle));

  watcher->StartSequence(watcher->WaitSeconds(5));
  EXPECT_EQ(t.GetScene().Sequences().Count(), 1u);
  t.NewScene();  // the old scene and its sequences are gone; nothing dangles
  t.Step(10);
  EXPECT_EQ(t.GetScene().Sequences().Count(), 0u);
}

TEST(Sequence, AwaitingAChildResumesWhenItEndsAndAtOnceWhenItNeverWaits) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* h = t.Make<Host>("h");
  // The child ends before its first wait: the parent goes straight on, in the same frame.
  h->flag = true;
  h->StartSequence(h->AwaitChild(0));
  EXPECT_EQ(h->step, 3) << "the child's two steps, then the parent's";

  h->step = 0;
  const double start = t.Now();
  h->StartSequence(h->AwaitChild(1));
  EXPECT_EQ(h->step, 1) << "the child runs at once to its wait";
  t.Run(0.5);
  EXPECT_EQ(h->step, 1);
  t.Run(1);
  EXPECT_EQ(h->step, 3);
  EXPECT_GE(h->resumedAt - start + 1e-6, 1.0);
  EXPECT_LE(h->resumedAt - start, 1.0 + 2.0 / 60 + 1e-6)
      << "the parent resumes a frame after the child ends";
}

TEST(Sequence, AParentStoppedWhileItWaitsTakesItsChildWithIt) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* h = t.Make<Host>("h");
  auto parent = h->StartSequence(h->AwaitChild(5));
  EXPECT_EQ(t.GetScene().Sequences().Count(), 2u);
  h->StopSequence(parent);
  t.Step();
  EXPECT_EQ(t.GetScene().Sequences().Count(), 0u);
}

TEST(Sequence, FirstOfResumesWhenTheFirstOfSeveralEnds) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* a = t.Make<Host>("a");
  auto* b = t.Make<Host>("b");
  auto* w = t.Make<Host>("w");
  auto slow = a->StartSequence(a->WaitSeconds(5));
  auto quick = b->StartSequence(b->WaitFlag());
  const double start = t.Now();
  w->StartSequence(w->AwaitFirstOf(slow, quick));
  t.Run(1);
  EXPECT_LT(w->resumedAt, 0) << "neither has ended";
  b->flag = true;
  t.Step(2);
  EXPECT_GT(w->resumedAt, start);
  EXPECT_LT(w->resumedAt - start, 2) << "the quick one ended first";
  EXPECT_TRUE(a->IsSequenceRunning(slow)) << "the other goes on";

  // One that has already ended lets the waiter through at once.
  w->resumedAt = -1;
  w->StartSequence(w->AwaitFirstOf(slow, quick));
  EXPECT_GE(w->resumedAt, 0);
}

// "event name" of every trace line after the scene's load, in order.
std::vector<std::string> Marks(testing_support::TestEngine& t) {
  std::vector<std::string> out;
  for (const std::string& l : t.GetEngine().GetTrace().Lines()) {
    auto field = [&](const std::string& key) {
      auto at = l.find("\"" + key + "\":\"");
      if (at == std::string::npos) return std::string();
      at += key.size() + 4;
      return l.substr(at, l.find('"', at) - at);
    };
    if (field("event") != "scene-load") out.push_back(field("event") + " " + field("name"));
  }
  return out;
}

TEST(SequenceTrace, MarksItsStartAtOnceAndItsEndInTheStepItReturns) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* h = t.Make<Host>("h");
  h->StartSequence(h->Traced(false));
  EXPECT_EQ(Marks(t), std::vector<std::string>{"sequence-start Traced"});
  t.Step(3);
  EXPECT_EQ(Marks(t).size(), 1u) << "no end while it waits";

  // The end comes in the same frame as the last step, before the next frame's events.
  h->flag = true;
  t.Step();
  EXPECT_EQ(h->step, 2);
  EXPECT_EQ(Marks(t), (std::vector<std::string>{"sequence-start Traced", "sequence-end Traced"}));
}

TEST(SequenceTrace, ASequenceStoppedOrFailedHasNoEndMark) {
  struct Case {
    const char* how;
    bool fail;
  };
  for (const Case c : {Case{"stopped", false}, Case{"failed", true}}) {
    SCOPED_TRACE(c.how);
    testing_support::TestEngine t;
    t.NewScene();
    auto* h = t.Make<Host>("h");
    testing_support::LogCapture log;
    auto s = h->StartSequence(h->Traced(c.fail));
    if (c.fail) {
      h->flag = true;
    } else {
      h->StopSequence(s);
    }
    t.Step(2);
    EXPECT_EQ(Marks(t), std::vector<std::string>{"sequence-start Traced"});
    // The log names the sequence by its traced name.
    EXPECT_EQ(log.Contains("sequence Traced stopped: it broke"), c.fail);
  }
}

TEST(SequenceTrace, AChildsMarksComeInsideItsParentsInTheirOwnFrames) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* h = t.Make<Host>("h");
  h->StartSequence(h->AwaitTraced());
  h->flag = true;
  t.Step();
  EXPECT_EQ(Marks(t), (std::vector<std::string>{"sequence-start Parent", "sequence-start Traced",
                                                "sequence-end Traced"}));
  t.Step();
  EXPECT_EQ(Marks(t), (std::vector<std::string>{"sequence-start Parent", "sequence-start Traced",
                                                "sequence-end Traced", "parent-resumed ",
                                                "sequence-end Parent"}));
}

TEST(Sequence, EachSceneKeepsItsOwnClock) {
  // Two engines (as tests and tools have) at different times: a wait counts on its own.
  testing_support::TestEngine early, late;
  early.NewScene();
  late.NewScene();
  late.Run(100);
  auto* e = early.Make<Host>("e");
  auto* l = late.Make<Host>("l");
  e->StartSequence(e->WaitSeconds(1));
  l->StartSequence(l->WaitSeconds(1));
  early.Run(1.1);
  late.Run(1.1);
  EXPECT_EQ(e->step, 2);
  EXPECT_EQ(l->step, 2);
  EXPECT_NEAR(l->resumedAt, 101, 0.05);
}

}  // namespace
