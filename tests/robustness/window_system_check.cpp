// The game in a real window on a virtual X display (Xvfb), under what a window system can do
// to it: a window manager that takes the window and never maps it, a display that goes away
// in the middle of the story, and a flood of key events when the game is told to stop.
// Skipped where there is no Xvfb.

// gtest first: Xlib's macros (None, True, Status) would rename its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// clang-format on
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutSeconds = 180;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// An X server of its own for one test, on a display number it picks itself.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) name_ = ":" + number;
  }
  ~VirtualDisplay() { Stop(); }
  const std::string& Name() const { return name_; }
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  std::string name_;
};

class Scratch {
 public:
  Scratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("window_system_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() { fs::remove_all(dir_); }
  fs::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  fs::path dir_;
};

struct Game {
  pid_t pid = 0;
  fs::path err;
};

Game StartGame(const std::string& display, const Scratch& scratch,
               const std::vector<std::string>& args) {
  Game g;
  g.err = scratch / "stderr.txt";
  g.pid = fork();
  if (g.pid == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!freopen(g.err.c_str(), "w", stderr)) _exit(127);
    std::vector<std::string> copy = args;
    std::vector<char*> argv{const_cast<char*>(GAME_BINARY)};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(GAME_BINARY, argv.data());
    _exit(127);
  }
  return g;
}

// The exit status, or -1 if the game was still running after the time allowed.
int WaitFor(pid_t pid) {
  int status = 0;
  for (int i = 0; i < kTimeoutSeconds * 50; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

bool WaitForLine(const fs::path& trace, pid_t pid) {
  for (int i = 0; i < kTimeoutSeconds * 50; ++i) {
    if (Read(trace).find("\"event\":\"line\"") != std::string::npos) return true;
    if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class WindowSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "no Xvfb";
    if (display_.Name().empty()) GTEST_SKIP() << "Xvfb did not start";
  }
  VirtualDisplay display_;
  Scratch scratch_;
};

// A window asked for larger than the screen (1280x720 here) opens within it, its shape kept;
// and the first focus of a new window is no return of the focus to tell the player about.
TEST_F(WindowSystem, TheFirstWindowFitsTheScreenAndItsFocusIsNoReturn) {
  const fs::path shot = scratch_ / "shot.png";
  Game g = StartGame(display_.Name(), scratch_,
                     {"--mute", "--window", "1920x1080", "--seconds", "3", "--screenshot-at",
                      "2:" + shot.string()});
  const int status = WaitFor(g.pid);
  ASSERT_NE(status, -1) << "the game did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  ASSERT_EQ(WEXITSTATUS(status), 0) << Read(g.err);
  // The frame's size is the PNG's: big-endian width and height after the signature.
  const std::string png = Read(shot);
  ASSERT_GE(png.size(), 24u);
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  const unsigned width = be32(16), height = be32(20);
  EXPECT_LE(width, 1280u);
  EXPECT_LE(height, 720u);
  EXPECT_NEAR(static_cast<double>(width) / height, 16.0 / 9.0, 0.01) << width << "x" << height;
  EXPECT_EQ(Read(g.err).find("window has focus again"), std::string::npos) << Read(g.err);
}

// A window manager that is starting has taken the windows' map requests and not yet
// answered them: SDL would wait for the map for good.
TEST_F(WindowSystem, AWindowThatIsNeverMappedEndsTheStartWithALine) {
  Display* wm = XOpenDisplay(display_.Name().c_str());
  ASSERT_NE(wm, nullptr);
  XSelectInput(wm, DefaultRootWindow(wm), SubstructureRedirectMask);
  XSync(wm, False);
  Game g = StartGame(display_.Name(), scratch_, {"--mute", "--seconds", "5"});
  const int status = WaitFor(g.pid);
  XCloseDisplay(wm);
  ASSERT_NE(status, -1) << "the game still waited after " << kTimeoutSeconds << " s";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 3) << Read(g.err);
  EXPECT_NE(Read(g.err).find("the window did not show its first frame"), std::string::npos)
      << Read(g.err);
}

// The X server goes away in the middle of the story: the run ends as a run ends, its
// trace closed, with a line and exit code 3.
TEST_F(WindowSystem, ALostDisplayClosesTheTrace) {
  const fs::path trace = scratch_ / "trace.jsonl";
  Game g = StartGame(display_.Name(), scratch_, {"--mute", "--autoplay", "--trace", trace});
  ASSERT_TRUE(WaitForLine(trace, g.pid)) << Read(g.err);
  display_.Stop();
  const int status = WaitFor(g.pid);
  ASSERT_NE(status, -1) << "the game did not end";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 3) << Read(g.err);
  EXPECT_NE(Read(g.err).find("the display was lost"), std::string::npos) << Read(g.err);
  const std::string events = Read(trace);
  EXPECT_NE(events.find("\"event\":\"input-devices\""), std::string::npos)
      << "the trace has no closing line";
}

// Key events at the window as fast as the X server takes them, then SIGTERM: the game stops
// cleanly, its trace closed.
TEST_F(WindowSystem, AFloodOfKeysStillLetsTheGameStop) {
  const fs::path trace = scratch_ / "trace.jsonl";
  Game g = StartGame(display_.Name(), scratch_, {"--mute", "--autoplay", "--trace", trace});
  ASSERT_TRUE(WaitForLine(trace, g.pid)) << Read(g.err);
  std::atomic<bool> flooding{true};
  std::atomic<long> sent{0};
  std::thread flood([&] {
    Display* d = XOpenDisplay(display_.Name().c_str());
    if (!d) return;
    // Real input, as a keyboard (or a stuck key repeater) makes it, to whichever window has
    // the focus: the game's, the only one there is.
    const KeyCode key = XKeysymToKeycode(d, XK_Left);
    while (flooding) {
      for (int i = 0; i < 30; ++i) {
        XTestFakeKeyEvent(d, key, True, CurrentTime);
        XTestFakeKeyEvent(d, key, False, CurrentTime);
        sent += 2;
      }
      XSync(d, False);
    }
    XCloseDisplay(d);
  });
  // Stopped once the flood has gone on for a while, counted in the events it sent.
  while (sent < 200000 && waitpid(g.pid, nullptr, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(g.pid, SIGTERM);
  const int status = WaitFor(g.pid);
  flooding = false;
  flood.join();
  ASSERT_NE(status, -1) << "the game did not stop";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << Read(g.err);
  const std::string events = Read(trace);
  EXPECT_NE(events.find("\"event\":\"input-devices\""), std::string::npos)
      << "the trace has no closing line";
}

}  // namespace
