// Broken contracts stop at the line that broke them, with the message that says what to do.

#include "engine/core/assert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/component.h"
#include "engine/core/input.h"

namespace {

struct Broken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throwing turns a broken contract into an exception, which unwinds out of the failing call and
// lets the loop go on to its next case. The condition text follows the file and line, and it has
// to carry the advice the test searches for.
void Throwing(const char* condition, const char* file, int line) {
  throw Broken(std::string(file) + ":" + std::to_string(line) + ": " + condition);
}

class Contracts : public ::testing::Test {
 protected:
  // SetAssertHandler hands back the handler it replaces; TearDown reinstates it, so later tests in
  // the same process don't inherit the throwing one.
  void SetUp() override { previous_ = engine::SetAssertHandler(&Throwing); }
  void TearDown() override { engine::SetAssertHandler(previous_); }
  engine::AssertHandler previous_ = nullptr;
};

struct First : engine::Component {};
struct Second : engine::Component {};

TEST_F(Contracts, BrokenContractsNameWhatToDoInstead) {
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so each case builds its own
    // objects.
    void (*breakIt)();
    const char* message;
  } cases[] = {
      {"a touch that is not down",
       [] {
         engine::InputState input;
         input.BeginFrame();
         (void)input.GetTouch(0);
       },
       "ask for a touch below TouchCount()"},
      {"two component types under one name",
       [] {
         engine::ComponentRegistry registry;
         registry.Register<First>("Twice", 0);
         registry.Register<Second>("Twice", 0);
       },
       "give each component type a name of its own"},
  };
  for (const Case& c : cases) {
    try {
      c.breakIt();
      ADD_FAILURE() << c.what << ": no contract was broken";
    } catch (const Broken& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

TEST_F(Contracts, RegisteringTheSameTypeAgainUnderItsNameIsAllowed) {
  engine::ComponentRegistry registry;
  registry.Register<First>("Once", 0);
  // The repeat takes effect rather than being ignored: the order goes from 0 to 1.
  EXPECT_NO_THROW(registry.Register<First>("Once", 1));
  ASSERT_NE(registry.ByName("Once"), nullptr);
  EXPECT_EQ(registry.ByName("Once")->order, 1);
}

}  // namespace
