// The game started on broken data: a folder given with --assets, searched before the
// game's own, holds one broken or missing file per case. Every case must end start-up with
// a non-zero exit code and a line that names the file, the place in it and the fault; never
// a crash (an exit by a signal) or a hang. Also: no display for a windowed start, and an
// empty voice slot, which is allowed and plays nothing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Bounds one run of the game, both in RunGame and in the stop-signal test, so a hang shows up as a
// failed test instead of a stalled suite.
constexpr int kTimeoutSeconds = 120;

// Returns the bytes as they are. A file that does not exist or cannot be opened gives an empty
// string and no error; the stop-signal test relies on that when it polls a trace the game may not
// have created yet.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file and creates missing folders on the way. The temporary stream closes at
// the end of the statement, so the text is on file before the game is started.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// A folder of data for one run, removed afterwards.
class DataFolder {
 public:
  // Needs a running test, because the folder takes its name from the current one; outside a test
  // there is no test info to ask.
  DataFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->name());
    // A parameterised test's name holds a slash, as in StartUpEndsWithOneClearLine/graph_empty,
    // which would otherwise become a nested folder.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps test processes that run side by side out of each other's folders;
    // within one process the test name does.
    dir_ = fs::temp_directory_path() / ("broken_data_" + std::to_string(::getpid()) + "_" + name);
    // Process ids come round again, so a folder left by a killed run could have this very name;
    // its old files must not mix into this case.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // The game's captured output lies in here too, so the object has to live until the run is over
  // and its output has been read.
  ~DataFolder() { fs::remove_all(dir_); }
  const fs::path& Dir() const { return dir_; }

  // The path is relative to the folder and an existing file is overwritten, so this can replace a
  // copied scene as a whole.
  void Put(const std::string& rel, const std::string& text) const { Write(dir_ / rel, text); }
  // The game's scene files, copied: a scene's includes are read beside it, so a broken
  // include only counts with the scene that includes it in the same folder.
  void CopyScenes() const {
    // Call this before Put or Edit on a scene: the copy overwrites files of the same name, and a
    // change made earlier would be lost.
    fs::create_directories(dir_ / "scenes");
    for (const auto& e : fs::directory_iterator(fs::path(SOURCE_ASSETS_DIR) / "scenes"))
      fs::copy_file(e.path(), dir_ / "scenes" / e.path().filename(),
                    fs::copy_options::overwrite_existing);
  }
  // Replaces the first `from` in a copied file; the case fails if the file no longer has it.
  void Edit(const std::string& rel, const std::string& from, const std::string& to) const {
    // Works only on a file already in this folder, so a scene has to be copied first; a missing
    // file reads as empty and fails the check below.
    std::string text = Read(dir_ / rel);
    auto at = text.find(from);
    // A fatal assertion leaves only this function, not the test that called it. Callers therefore
    // look at HasFatalFailure before they start the game.
    ASSERT_NE(at, std::string::npos) << rel << " no longer holds \"" << from << "\"";
    text.replace(at, from.size(), to);
    Write(dir_ / rel, text);
  }

 private:
  fs::path dir_;
};

// How one run ended. With timedOut set, the signal and exit code keep their defaults; signal
// counts only when signalled is set, and exitCode stays -1 unless the game exited by itself.
struct GameRun {
  bool timedOut = false;
  bool signalled = false;
  int signal = 0;
  int exitCode = -1;
  std::string err;
};

// A limit the game runs under (setrlimit).
struct Limit {
  int resource;
  // Used for both the soft and the hard limit, so the game cannot raise it again.
  rlim_t value;
};

// Runs the game with args; env holds "NAME=value" to set and "-NAME" to unset.
GameRun RunGame(const fs::path& scratch, const std::vector<std::string>& args,
                const std::vector<std::string>& env = {}, const std::vector<Limit>& limits = {}) {
  // The output goes to files, not pipes: a pipe that nobody reads while the game runs could fill
  // up and block it.
  const fs::path errFile = scratch / "stderr.txt";
  const fs::path outFile = scratch / "stdout.txt";
  // From here to execv the child sets up its own environment, limits and streams, so none of these
  // changes reach the test process or later cases.
  pid_t pid = fork();
  if (pid == 0) {
    // putenv keeps the pointer it is given instead of copying the text. The strings stay alive in
    // the child until execv replaces the process, so the pointer holds long enough.
    for (const std::string& e : env) {
      if (e[0] == '-')
        unsetenv(e.c_str() + 1);
      else
        putenv(const_cast<char*>(e.c_str()));
    }
    for (const Limit& l : limits) {
      rlimit r{l.value, l.value};
      // Failures in the child leave by _exit, not exit or return, so it neither flushes output
      // buffers inherited from the test process nor runs its exit handlers. 126 marks a refused
      // limit; 127 marks a failed redirection or a failed execv.
      if (setrlimit(l.resource, &r) != 0) _exit(126);
    }
    if (!freopen(errFile.c_str(), "w", stderr) || !freopen(outFile.c_str(), "w", stdout))
      _exit(127);
    // execv wants pointers to writable text, so the path and the arguments are copied into strings
    // of their own. Those strings must not be moved or resized once their pointers are in the
    // list.
    std::vector<char*> argv;
    std::string game = GAME_BINARY;
    argv.push_back(game.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    execv(game.c_str(), argv.data());
    // Reached only if execv failed, since on success it does not return.
    _exit(127);
  }
  GameRun r;
  int status = 0;
  // The steady clock is not moved by changes of the system time, which could otherwise cut a run
  // short or stretch it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kTimeoutSeconds);
  for (;;) {
    // WNOHANG returns 0 at once while the game still runs, which leaves room to check the
    // deadline; a blocking wait would hang together with the game.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      // SIGKILL cannot be caught, so the blocking wait after it comes back, and it collects the
      // child so that no zombie stays behind.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // After a timeout the status reports the SIGKILL sent above; evaluating it would make a hang
  // look like a crash.
  if (!r.timedOut) {
    if (WIFSIGNALED(status)) {
      r.signalled = true;
      r.signal = WTERMSIG(status);
    } else if (WIFEXITED(status)) {
      r.exitCode = WEXITSTATUS(status);
    }
  }
  // Read only after the game has ended, so the text is all it wrote. Standard output is kept in
  // its file but not returned.
  r.err = Read(errFile);
  return r;
}

// Splits without the newlines. A newline at the very end adds no empty line: "a\nb\n" gives two
// entries, and an empty text gives none, which the line counts in the tests depend on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// --- the broken files ---

struct BrokenCase {
  // Also the last part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // Fills the folder before the game starts. It runs inside the test, so a failed Edit counts
  // against this case.
  std::function<void(const DataFolder&)> prepare;
  // Added after the arguments common to the cases.
  std::vector<std::string> extraArgs;
  // The one line the player gets: file, place, fault.
  const char* line;
  // The cases below expect 1 for broken data or output that cannot be written, 2 for a bad switch,
  // and 0 where the game must run on.
  int exitCode = 1;
  std::vector<Limit> limits = {};
};

// For cases whose fault lies in the switches or in the limits, not in a data file.
void Nothing(const DataFolder&) {}

// Adds a file of objects to scene "1", read after the game's own.
std::function<void(const DataFolder&)> ExtraObjects(std::string yaml) {
  // The text is captured by value, because the returned function runs long after the argument is
  // gone.
  return [yaml](const DataFolder& d) {
    d.CopyScenes();
    // The search text includes the closing bracket, so extra.yaml lands at the end of the include
    // list.
    d.Edit("scenes/1.yaml", "1.ui.yaml]", "1.ui.yaml, extra.yaml]");
    d.Put("scenes/extra.yaml", "objects:\n" + yaml);
  };
}

std::function<void(const DataFolder&)> EditScene(std::string file, std::string from,
                                                 std::string to) {
  // Captures copies, as the function outlives the arguments. The file is named relative to the
  // scenes folder.
  return [=](const DataFolder& d) {
    d.CopyScenes();
    d.Edit("scenes/" + file, from, to);
  };
}

// Typed as rlim_t so that products with it are computed in that type: 2048 MiB is 2^31 bytes, one
// more than a 32-bit int can hold.
constexpr rlim_t kMiB = 1024 * 1024;

// A scene file of objects that name each other through YAML aliases, ten at each of eight
// levels: some 10^8 objects from under a kilobyte.
std::string AliasBomb() {
  // The two-space indent makes each line an entry of the "objects:" list that ExtraObjects puts in
  // front.
  std::string y = "  - &o0 {name: leaf}\n";
  for (int level = 1; level <= 8; ++level) {
    y += "  - &o" + std::to_string(level) + " {name: n" + std::to_string(level) + ", children: [";
    // Level 1 comes out as "{name: n1, children: [*o0, *o0, ...]}" with ten aliases. Counting each
    // alias as an object of its own, the entries stand for 1, 11, 111 and so on up to 111111111
    // objects, far past the 20000 the case expects as the limit.
    for (int k = 0; k < 10; ++k) y += (k ? ", *o" : "*o") + std::to_string(level - 1);
    y += "]}\n";
  }
  return y;
}

// Scene files that include the next ten times, over eight levels.
void IncludeFan(const DataFolder& d) {
  d.CopyScenes();
  d.Edit("scenes/1.yaml", "1.ui.yaml]", "1.ui.yaml, fan1.yaml]");
  // Followed without a limit, the files would be read 1, 10, 100 and so on up to 10^7 times. The
  // expected message allows any digit after "fan", so the case does not depend on which level the
  // count runs out at.
  for (int level = 1; level <= 8; ++level) {
    std::string next = "fan" + std::to_string(level + 1) + ".yaml";
    // The last level holds an empty object list and includes nothing, so the chain ends there and
    // the number of reads is the only fault.
    std::string y = level == 8 ? "objects: []\n" : "include: [";
    for (int k = 0; level < 8 && k < 10; ++k) y += (k ? ", " : "") + next;
    if (level < 8) y += "]\n";
    d.Put("scenes/fan" + std::to_string(level) + ".yaml", y);
  }
}

// A PNG whose header says 20000x20000 pixels.
std::string HugePng() {
  // PNG stores its numbers with the highest byte first: 20000 is 0x4E20 and becomes 00 00 4E 20.
  auto be32 = [](unsigned v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  };
  // After width and height come bit depth 8, colour type 6 (RGBA), and zeros for compression,
  // filter and interlacing: 4 + 4 + 5 = 13 bytes, the length given for this chunk below.
  std::string ihdr = "IHDR" + be32(20000) + be32(20000) + std::string{8, 6, 0, 0, 0};
  // Only a header and an end chunk, with no pixel data, and both checksums written as zero. At
  // four bytes a pixel the claimed size would need 1.6 GB, so the file is tiny while decoding it
  // by its header would not be.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + ihdr + be32(0) + be32(0) + "IEND" +
         be32(0);
}

// Points the first use of the gesture picture at rel and writes the bytes under that path, so the
// game meets them while it loads a scene that is otherwise whole.
std::function<void(const DataFolder&)> Picture(std::string rel, std::string bytes) {
  return [=](const DataFolder& d) {
    d.CopyScenes();
    d.Edit("scenes/1.ui.yaml", "art/ui/gesture_hold.svg", rel);
    d.Put(rel, bytes);
  };
}

std::function<void(const DataFolder&)> Graph(std::string body) {
  return [=](const DataFolder& d) {
    d.Put("dialogue/Vizer_and_Ridavid.graph",
          "dialogue Vizer_and_Ridavid\nspeakers: Vizer Ridavid\n" + body);
  };
}

// A WAV file: a fmt chunk as given and a data chunk of data; riff, when not -1, is what
// the RIFF header says the file holds.
std::string Wav(int channels, unsigned rate, int bits, int format, const std::string& data,
                long long riff = -1) {
  auto le = [](unsigned long long v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
  };
  const unsigned block = static_cast<unsigned>(channels * bits / 8);
  const std::string fmt = le(format, 2) + le(channels, 2) + le(rate, 4) +
                          le(static_cast<unsigned long long>(rate) * block, 4) + le(block, 2) +
                          le(bits, 2);
  const std::string body =
      "WAVE" + std::string("fmt ") + le(fmt.size(), 4) + fmt + "data" + le(data.size(), 4) + data;
  return "RIFF" + le(riff < 0 ? body.size() : static_cast<unsigned long long>(riff), 4) + body;
}

std::string FloatSamples(std::initializer_list<float> pattern, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    for (float f : pattern) out.append(reinterpret_cast<const char*>(&f), sizeof f);
  return out;
}

std::function<void(const DataFolder&)> Sound(std::string rel, std::string bytes) {
  return [=](const DataFolder& d) { d.Put(rel, bytes); };
}

// A rig of bones each hanging from the one before.
std::string RigOfBones(int count) {
  std::string y = "bones:\n  - {name: b0}\n";
  for (int i = 1; i < count; ++i)
    y += "  - {name: b" + std::to_string(i) + ", parent: b" + std::to_string(i - 1) + "}\n";
  return y;
}

std::string AnimatorOfFrames(int count) {
  std::string y = "states:\n  - name: Idle\n    frames:\n";
  for (int i = 0; i < count; ++i)
    y += "      - {texture: art/characters/vizer/walk2_idle.svg, duration: 1}\n";
  return y;
}

// Objects each the child of the one before, each scaled up a million times; the last holds
// components (indented as a top-level object's).
std::string NestedScales(int depth, const std::string& components) {
  std::string y, indent = "  ";
  for (int i = 0; i < depth; ++i) {
    if (i > 0) {
      y += indent + "  children:\n";
      indent += "    ";
    }
    y += indent + "- name: L" + std::to_string(i) + "\n" + indent + "  scale: [1000000, 1000000]\n";
  }
  y += indent + "  components:\n";
  std::istringstream lines(components);
  for (std::string l; std::getline(lines, l);) y += indent.substr(2) + l + "\n";
  return y;
}

// Lists of ten of the list before, through seven levels, in one component's field.
std::string FieldAliasBomb() {
  std::string y =
      "  - name: Bomb\n    components:\n      - type: SpriteRenderer\n        sortingOrder: "
      "[&b0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]";
  for (int level = 1; level <= 7; ++level) {
    y += ", &b" + std::to_string(level) + " [";
    for (int k = 0; k < 10; ++k) y += (k ? ", *b" : "*b") + std::to_string(level - 1);
    y += "]";
  }
  return y + "]\n";
}

std::string Svg(const std::string& inside,
                const std::string& size = R"(width="100" height="100")") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" )" + size + ">" + inside + "</svg>";
}

std::string Repeated(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// A picture path that is not a plain file: prepare makes it.
std::function<void(const DataFolder&)> OddPicture(std::string rel,
                                                  std::function<void(const fs::path&)> make) {
  return [=](const DataFolder& d) {
    d.CopyScenes();
    d.Edit("scenes/1.ui.yaml", "art/ui/gesture_hold.svg", rel);
    fs::create_directories((d.Dir() / rel).parent_path());
    make(d.Dir() / rel);
  };
}

const BrokenCase kCases[] = {
    {"graph_link_to_nowhere",
     [](const DataFolder& d) {
       d.Put("dialogue/Vizer_and_Ridavid.graph",
             "dialogue Vizer_and_Ridavid\nspeakers: Vizer Ridavid\nnode 0 Ridavid\n  say: Hello.\n "
             " next: 77777\n");
     },
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:5: .*there is no node 77777)"},
    {"graph_empty",
     [](const DataFolder& d) { d.Put("dialogue/Vizer_and_Ridavid.graph", ""); },
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph: no "dialogue NAME" header)"},
    {"scene_not_yaml",
     [](const DataFolder& d) {
       d.CopyScenes();
       // The bracket opened after "position:" is never closed. Where a parser notices that is its
       // own affair, so the expected message asks for some line number but not a certain one.
       d.Put("scenes/1.town.yaml",
             "objects:\n  - name: Bench\n    position: [1, 2\n  - name: Swings\n");
     },
     {},
     R"(scenes/1\.town\.yaml:[0-9]+: )"},
    {"scene_unknown_component",
     [](const DataFolder& d) {
       d.CopyScenes();
       // Inserts the object at the head of the list and leaves the rest of the town as it was, so
       // the unknown type is the only fault.
       d.Edit("scenes/1.town.yaml", "objects:\n",
              "objects:\n  - name: Puddle\n    components:\n      - type: Puddle\n");
     },
     {},
     R"(scenes/1\.town\.yaml:[0-9]+: object 'Puddle': unknown component type 'Puddle')"},
    {"scene_missing",
     [](const DataFolder&) {},
     {"--scene", "Nowhere"},
     R"(scenes/Nowhere\.yaml: scene "Nowhere" not found)"},
    {"rig_bone_without_parent",
     [](const DataFolder& d) {
       d.Put("rigs/vizer_normal.rig.yaml",
             "bones:\n  - {name: root}\n  - {name: hip, parent: ghost}\n");
     },
     {},
     R"(1\.characters\.yaml:[0-9]+: .*field 'skeletonData': .*rigs/vizer_normal\.rig\.yaml:3: .*ghost)"},
    {"animator_unknown_state",
     [](const DataFolder& d) {
       d.Put("animators/vizer_walk.anim.yaml",
             "states:\n  - name: Idle\n    frames:\n      - {texture: "
             "art/characters/vizer/walk2_idle.svg, duration: 1}\n"
             "transitions:\n  - {from: Idle, to: Run, parameter: isWalking, value: true}\n");
     },
     {},
     R"(animators/vizer_walk\.anim\.yaml:6: .*Run)"},
    {"audio_clip_not_sound",
     [](const DataFolder& d) { d.Put("music/part1.ogg", "OggS but not really a sound at all\n"); },
     {},
     R"(field 'part1': .*music/part1\.ogg: cannot read the sound)"},
    {"voice_clip_missing",
     [](const DataFolder& d) {
       d.CopyScenes();
       // The "{node}" mark stays in the path, so the message must show it filled in: node 0 gives
       // voices/lost_0.wav. The place named is the node in the graph, not the scene that holds the
       // pattern.
       d.Edit("scenes/1.story.yaml", "voices/line_{node}.wav", "voices/lost_{node}.wav");
     },
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:[0-9]+: node 0 has no voice: voices/lost_0\.wav: file not found)"},
    {"picture_not_svg",
     [](const DataFolder& d) { d.Put("art/ui/gesture_hold.svg", "<svg this is not"); },
     {},
     R"(\.yaml:[0-9]+: .*art/ui/gesture_hold\.svg: cannot read)"},
    {"picture_missing",
     [](const DataFolder& d) {
       d.CopyScenes();
       d.Edit("scenes/1.ui.yaml", "art/ui/gesture_hold.svg", "art/ui/gesture_lost.svg");
     },
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/gesture_lost\.svg: file not found)"},
    {"font_missing",
     [](const DataFolder& d) {
       d.CopyScenes();
       // The new key has the same indent as fontSize, which makes it a field of the same
       // component.
       d.Edit("scenes/1.ui.yaml", "            fontSize: 64\n",
              "            fontSize: 64\n            font: fonts/lost.ttf\n");
     },
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*field 'font': fonts/lost\.ttf: file not found)"},
    {"font_not_a_font",
     [](const DataFolder& d) {
       d.CopyScenes();
       d.Edit("scenes/1.ui.yaml", "            fontSize: 64\n",
              "            fontSize: 64\n            font: fonts/broken.ttf\n");
       // The file exists here, so the message must call it unreadable; the case before covers a
       // font that is not found.
       d.Put("fonts/broken.ttf", "no glyphs here");
     },
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*field 'font': .*fonts/broken\.ttf: not a readable font)"},
    // Numbers that are not finite, or far beyond any the town uses.
    {"position_not_finite",
     EditScene("1.town.yaml", "position: [-3.2, 4.2, 1]", "position: [.nan, 4.2, 1]"),
     {},
     R"(scenes/1\.town\.yaml:[0-9]+: object 'Bench', position: expected a finite number, found "\.nan")"},
    {"rotation_too_large",
     EditScene("1.town.yaml", "position: [-3.2, 4.2, 1]\n",
               "position: [-3.2, 4.2, 1]\n    rotation: 1e39\n"),
     {},
     R"(scenes/1\.town\.yaml:[0-9]+: object 'Bench', rotation: expected a number of at most a million in size, found "1e39")"},
    {"field_not_finite",
     EditScene("1.story.yaml", "        speed: 0\n", "        speed: .inf\n"),
     {},
     R"(scenes/1\.story\.yaml:[0-9]+: object '[^']+', component Animator, field 'speed': expected a finite number, found "\.inf")"},
    {"collider_size_not_finite",
     EditScene("1.town.yaml", "        size: [2.5, 4]\n", "        size: [2.5, -.inf]\n"),
     {},
     R"(scenes/1\.town\.yaml:[0-9]+: .*component Collider2D, field 'size': expected a finite number, found "-\.inf")"},
    {"rig_bone_not_finite",
     [](const DataFolder& d) {
       d.Put("rigs/vizer_normal.rig.yaml", "bones:\n  - {name: root, x: .nan}\n");
     },
     {},
     R"(rigs/vizer_normal\.rig\.yaml:2: .*must be a finite number, not "\.nan")"},
    {"animator_duration_not_finite",
     [](const DataFolder& d) {
       d.Put("animators/vizer_walk.anim.yaml",
             "states:\n  - name: Idle\n    frames:\n      - {texture: "
             "art/characters/vizer/walk2_idle.svg, duration: .inf}\n");
     },
     {},
     R"(animators/vizer_walk\.anim\.yaml:4: .*frame duration must be a finite number, not "\.inf")"},
    // A frame far shorter than a game frame: the animator still walks each frame once.
    {"animator_frames_tiny",
     [](const DataFolder& d) {
       // A single game frame holds an immense number of such durations. An animator that used up
       // the elapsed time one picture at a time would not come to an end, and the run would hit
       // the timeout.
       d.Put(
           "animators/vizer_walk.anim.yaml",
           "parameters: {isWalking: false}\nstates:\n  - name: Idle\n    loop: true\n    frames:\n"
           "      - {texture: art/characters/vizer/walk2_idle.svg, duration: 1e-30}\n"
           "      - {texture: art/characters/vizer/walk2_sit.svg, duration: 1e-30}\n");
     },
     {"--seconds", "3"},
     nullptr,
     0},
    // Components without what they need, and a second of a kind the others find by type.
    {"second_story_director",
     ExtraObjects("  - name: Director2\n    components:\n      - type: StoryLogic\n"),
     {},
     R"(scenes/extra\.yaml:4: object 'Director2': a second StoryLogic; the scene has one already, on object 'StoryLogic' \(.*scenes/1\.story\.yaml:[0-9]+\))"},
    {"second_companion",
     ExtraObjects("  - name: Ridavid2\n    components:\n      - type: Ridavid\n"),
     {},
     R"(scenes/extra\.yaml:4: object 'Ridavid2': a second Ridavid; the scene has one already, on object 'Ridavid')"},
    {"second_rig_control",
     ExtraObjects("  - name: Rigs2\n    components:\n      - {type: SkeletonControl}\n"),
     {},
     R"(scenes/extra\.yaml:4: object 'Rigs2': a second SkeletonControl; the scene has one already, on object 'SkeletonControl')"},
    {"second_overlays",
     ExtraObjects("  - name: Overlays2\n    components:\n      - type: UIController\n"),
     {},
     R"(scenes/extra\.yaml:4: object 'Overlays2': a second UIController)"},
    {"story_without_the_camera_follower",
     EditScene("1.story.yaml", "      - type: MyCamera\n        hero: Vizer\n", ""),
     {},
     R"(scenes/1\.story\.yaml:[0-9]+: object '[^']+', component StoryLogic needs a MyCamera in the scene; there is none)"},
    {"walker_without_animator",
     EditScene("1.characters.yaml", "        vizerAnimator: VizerPicture\n", ""),
     {},
     R"(scenes/1\.characters\.yaml:9: object 'Vizer', component Vizer, field 'vizerAnimator': is empty, and Vizer cannot work without it)"},
    {"overlays_without_gestures",
     EditScene("1.ui.yaml", "        mouse: GestureInput\n", ""),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: object 'Overlays', component UIController, field 'mouse': is empty, and UIController cannot work without it)"},
    {"director_without_prompt",
     EditScene("1.story.yaml", "        subs: PromptLabel\n", ""),
     {},
     R"(scenes/1\.story\.yaml:[0-9]+: object 'StoryLogic', component StoryLogic, field 'subs': is empty, and StoryLogic cannot work without it)"},
    {"dialogue_without_answer_buttons",
     EditScene("1.story.yaml", "        choice2f: ChoiceF2\n", ""),
     {},
     R"(scenes/1\.story\.yaml:[0-9]+: object 'Dialogue', component Dialogue, field 'choice2f': is empty, and Dialogue cannot work without it)"},
    // The social page answers a press only, never a trigger.
    {"trigger_opens_page",
     EditScene(
         "1.town.yaml", "        target: Clock\n        component: Clock\n        action: Tick\n",
         "        target: Overlays\n        component: UIController\n        action: Twitter\n"),
     {},
     R"(scenes/1\.town\.yaml:[0-9]+: .*component TriggerAction, field 'action': UIController\.Twitter answers only a player's press on a button)"},
    // No thread can start (every thread's stack would pass the address-space limit): the
    // loading goes on on the main thread.
    {"threads_cannot_start",
     Nothing,
     {"--seconds", "2"},
     R"(cannot start another thread .*; loading goes on with fewer threads)",
     0,
     {{RLIMIT_STACK, 2048 * kMiB}, {RLIMIT_AS, 1536 * kMiB}}},

    // Small files that would cost without bound, and paths out of the asset folders.
    {"scene_alias_bomb",
     ExtraObjects(AliasBomb()),
     {},
     R"(scenes/extra\.yaml:[0-9]+: the file stands for more than 1000000 values once its aliases are expanded)"},
    {"scene_include_fan",
     IncludeFan,
     {},
     R"(scenes/fan[0-9]\.yaml: the scene reads more than 64 files through its includes)"},
    {"scene_file_huge",
     [](const DataFolder& d) {
       d.CopyScenes();
       // 9 MiB of '#' is one long YAML comment, so the file is valid and only its size, above the
       // 8 MiB limit, can be the fault.
       d.Put("scenes/1.town.yaml", "objects: []\n" + std::string(9 << 20, '#'));
     },
     {},
     R"(scenes/1\.town\.yaml: the file has [0-9]+ KiB; a scene file has at most 8 MiB)"},
    // Sparse files: a size past the limit, refused before a byte of it is read.
    {"picture_file_huge",
     [](const DataFolder& d) {
       // Picture returns a function, which is called at once to point the scene at an empty file;
       // the next line then stretches that file to 65 MiB, which is the 66560 KiB in the message.
       Picture("art/ui/huge.svg", "")(d);
       fs::resize_file(d.Dir() / "art/ui/huge.svg", 65ull << 20);
     },
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/huge\.svg: the file has 66560 KiB; an asset has at most 64 MiB)"},
    {"graph_file_huge",
     [](const DataFolder& d) {
       // The file has to exist before it can be resized. 17 MiB is 17 * 1024 = 17408 KiB, just
       // over the limit of 16 MiB.
       d.Put("dialogue/Vizer_and_Ridavid.graph", "");
       fs::resize_file(d.Dir() / "dialogue/Vizer_and_Ridavid.graph", 17ull << 20);
     },
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph: the file has 17408 KiB; a graph has at most 16 MiB)"},
    {"sprite_special_file",
     EditScene("1.ui.yaml", "art/ui/gesture_hold.svg", "/dev/zero"),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*/dev/zero: asset paths are relative to the asset folders, not absolute)"},
    {"sprite_out_of_the_folders",
     EditScene("1.ui.yaml", "art/ui/gesture_hold.svg", "art/../../../../etc/passwd"),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*asset paths may not lead out of the asset folders)"},
    {"include_out_of_the_folders",
     EditScene("1.yaml", "1.ui.yaml]", "1.ui.yaml, ../../x.yaml]"),
     {},
     R"(scenes/1\.yaml:[0-9]+: include \.\./\.\./x\.yaml: asset paths may not lead out of the asset folders)"},
    {"picture_huge_png",
     Picture("art/ui/huge.png", HugePng()),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/huge\.png: the picture has 20000x20000 pixels)"},
    {"svg_sized_in_millimetres",
     Picture(
         "art/ui/vast.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000mm" height="100000mm"><rect width="9" height="9"/></svg>)"),
     {"--seconds", "1"},
     nullptr,
     0},
    {"svg_without_size",
     Picture("art/ui/nosize.svg",
             R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="9" height="9"/></svg>)"),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/nosize\.svg: cannot read the SVG picture: it gives no size)"},
    {"svg_cut_short",
     Picture(
         "art/ui/cut.svg",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9"><rect width="9" heig)"),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/cut\.svg: .*no closing </svg>)"},
    // Values taken quietly before.
    {"tag_is_a_list",
     ExtraObjects("  - name: Tagged\n    tag: [Vizer]\n"),
     {},
     R"(scenes/extra\.yaml:3: object 'Tagged', tag: expected one tag, a text)"},
    {"object_key_twice",
     ExtraObjects("  - name: Twice\n    position: [1, 2]\n    position: [3, 4]\n"),
     {},
     R"(scenes/extra\.yaml:4: an object: 'position' is given twice)"},
    {"component_key_twice",
     ExtraObjects("  - name: Twice\n    components:\n      - {type: SpriteRenderer, sortingOrder: "
                  "1, sortingOrder: 2}\n"),
     {},
     R"(scenes/extra\.yaml:4: object 'Twice', component SpriteRenderer: 'sortingOrder' is given twice)"},
    {"colour_not_hexadecimal",
     ExtraObjects(
         "  - name: Tinted\n    components:\n      - {type: SpriteRenderer, color: '#f4f1eg'}\n"),
     {},
     R"(scenes/extra\.yaml:4: .*field 'color': bad colour "#f4f1eg")"},
    {"nesting_too_deep",
     ExtraObjects("  - name: Deep\n    position: " + std::string(5000, '[') +
                  std::string(5000, ']') + "\n"),
     {},
     R"(scenes/extra\.yaml:[0-9]+: lists and mappings nest more than [0-9]+ levels deep)"},
    // Graphs that graph-check refuses are refused at start too.
    {"graph_line_too_long",
     Graph("node 0 Ridavid\n  say: " + std::string(2070, 'a') + "\n  next: 1\n\nnode 1 end\n"),
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:4: text has 2070 characters; a speech bubble holds at most 160)"},
    {"graph_loops_for_ever",
     Graph("node 0 Ridavid\n  say: Again.\n  next: 0\n"),
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:3: node 0 never reaches an end node)"},
    {"graph_not_utf8",
     Graph("node 0 Ridavid\n  say: caf\xe9\n  next: 1\n\nnode 1 end\n"),
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:4: text is not UTF-8)"},
    // Physics values Box2D asserts on, refused at the field before a body is made.
    {"rigidbody_damping_negative",
     ExtraObjects("  - name: Sled\n    components:\n      - {type: Collider2D, size: [1, 1]}\n"
                  "      - {type: Rigidbody2D, bodyType: dynamic, linearDamping: -1}\n"),
     {},
     R"(scenes/extra\.yaml:5: object 'Sled', component Rigidbody2D, field 'linearDamping': expected 0 or more, found -1)"},
    {"rigidbody_without_mass",
     ExtraObjects("  - name: Sled\n    components:\n      - {type: Collider2D, size: [1, 1]}\n"
                  "      - {type: Rigidbody2D, bodyType: dynamic, mass: 0}\n"),
     {},
     R"(scenes/extra\.yaml:5: object 'Sled', component Rigidbody2D, field 'mass': expected a mass above 0, found 0)"},
    {"rigidbody_unknown_body_type",
     ExtraObjects("  - name: Sled\n    components:\n      - {type: Collider2D, size: [1, 1]}\n"
                  "      - {type: Rigidbody2D, bodyType: static}\n"),
     {},
     R"(scenes/extra\.yaml:5: .*field 'bodyType': expected kinematic or dynamic, found "static")"},
    {"collider_tiny_far_from_centre",
     ExtraObjects("  - name: Sled\n    components:\n"
                  "      - {type: Collider2D, size: [0.002, 0.002], offset: [100000, 0]}\n"
                  "      - {type: Rigidbody2D, bodyType: dynamic}\n"),
     {},
     R"(scenes/extra\.yaml:4: object 'Sled', component Collider2D, field 'offset': the box is too small for the physics)"},
    {"collider_flat",
     ExtraObjects("  - name: Sled\n    components:\n      - {type: Collider2D, size: [1, 0]}\n"),
     {},
     R"(scenes/extra\.yaml:4: .*component Collider2D, field 'size': expected a width and a height above 0, found \[1, 0\])"},
    {"collider_radius_negative",
     ExtraObjects("  - name: Ball\n    components:\n"
                  "      - {type: Collider2D, shape: circle, radius: -2}\n"),
     {},
     R"(scenes/extra\.yaml:4: .*field 'radius': expected a radius above 0, found -2)"},
    {"collider_unknown_shape",
     ExtraObjects("  - name: Ball\n    components:\n      - {type: Collider2D, shape: cirle}\n"),
     {},
     R"(scenes/extra\.yaml:4: .*field 'shape': expected box or circle, found "cirle")"},

    {"scales_multiply_past_a_float",
     ExtraObjects(NestedScales(8,
                               "      - {type: Collider2D, size: [1, 1]}\n"
                               "      - {type: Rigidbody2D, bodyType: dynamic}\n")),
     {},
     R"(scenes/extra\.yaml:[0-9]+: object 'L0/L1/L2/L3/L4/L5/L6': its place in the world is not a finite number)"},

    // YAML that stands for more than it holds, or for values of a kind the readers never take.
    {"scene_alias_to_itself",
     ExtraObjects("  - &a {name: Loop, children: [*a]}\n"),
     {},
     R"(scenes/extra\.yaml:2: an alias inside the list or mapping it names)"},
    {"scene_alias_to_its_parent",
     ExtraObjects("  - &p {name: Up, children: [{name: Down, children: [*p]}]}\n"),
     {},
     R"(scenes/extra\.yaml:2: an alias inside the list or mapping it names)"},
    {"scene_alias_bomb_in_a_field",
     ExtraObjects(FieldAliasBomb()),
     {},
     R"(scenes/extra\.yaml:5: the file stands for more than 1000000 values once its aliases are expanded)"},
    {"rig_alias_to_itself",
     [](const DataFolder& d) { d.Put("rigs/vizer_normal.rig.yaml", "bones: &b [*b]\n"); },
     {},
     R"(rigs/vizer_normal\.rig\.yaml:1: an alias inside the list or mapping it names)"},
    {"scene_binary_tag",
     ExtraObjects("  - name: Tagged\n    tag: !!binary aGVsbG8=\n"),
     {},
     R"(scenes/extra\.yaml:3: the tag !!binary is not read here)"},
    {"component_type_tagged_number",
     ExtraObjects("  - name: Typed\n    components:\n      - type: !!int 5\n"),
     {},
     R"(scenes/extra\.yaml:4: the tag !!int is not read here)"},
    {"animator_custom_tag",
     [](const DataFolder& d) {
       d.Put("animators/vizer_walk.anim.yaml",
             "states:\n  - name: Idle\n    frames:\n      - {texture: !pic "
             "art/characters/vizer/walk2_idle.svg, duration: 1}\n");
     },
     {},
     R"(animators/vizer_walk\.anim\.yaml:4: the tag !pic is not read here)"},

    // Text that is not UTF-8, and controls that would reach a terminal.
    {"scene_latin1",
     ExtraObjects("  - name: Caf\xe9\n"),
     {},
     R"(scenes/extra\.yaml:2: the text is not UTF-8 \(byte 0xe9\))"},
    {"scene_cesu8_surrogates",
     ExtraObjects("  - name: Snow\xed\xa0\xbd\xed\xb8\x80\n"),
     {},
     R"(scenes/extra\.yaml:2: the text is not UTF-8 \(byte 0xed\))"},
    {"scene_escape_sequence_in_an_error",
     ExtraObjects("  - name: Odd\n    components:\n      - type: \"Pud\\e[2J\\e]0;owned\\adle\"\n"),
     {},
     R"(scenes/extra\.yaml:4: object 'Odd': unknown component type 'Pud\\x1b\[2J\\x1b\]0;owned\\x07dle')"},
    {"graph_escape_sequence",
     Graph("node 0 Ridavid\n  say: Look\x1b[2J here.\n  next: 1\n\nnode 1 end\n"),
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:4: text holds the control character U\+001B)"},
    {"graph_c1_control",
     Graph("node 0 Ridavid\n  say: Next\xc2\x85line.\n  next: 1\n\nnode 1 end\n"),
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:4: text holds the control character U\+0085)"},
    {"graph_cesu8_surrogates",
     Graph("node 0 Ridavid\n  say: Snow\xed\xa0\xbd\xed\xb8\x80\n  next: 1\n\nnode 1 end\n"),
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:4: text is not UTF-8)"},
    {"graph_tag_huge",
     Graph("node 0 Ridavid\n  say: Wait.\n  tag: 99999999999\n  next: 1\n\nnode 1 end\n"),
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:5: tag "99999999999" is not -1 or a wait from 0 to 60 seconds)"},
    {"graph_tag_negative",
     Graph("node 0 Ridavid\n  say: Wait.\n  tag: -5\n  next: 1\n\nnode 1 end\n"),
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:5: tag "-5" is not -1 or a wait from 0 to 60 seconds)"},

    // Pictures: only formats whose header is read first, and SVGs within what they may cost.
    {"picture_bmp_header_lies",
     Picture("art/ui/huge.bmp", std::string("BM\x36\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"
                                            "\x28\x00\x00\x00\xff\xff\x00\x00\xff\xff\x00\x00"
                                            "\x01\x00\x20\x00\x00\x00\x00\x00",
                                            38)),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/huge\.bmp: cannot read the picture: it is not SVG, PNG or JPEG)"},
    {"picture_gif_header_lies",
     Picture("art/ui/huge.gif", std::string("GIF89a\xff\xff\xff\xff\x00\x00\x00", 13)),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/huge\.gif: cannot read the picture: it is not SVG, PNG or JPEG)"},
    {"picture_pnm_header_lies",
     Picture("art/ui/huge.ppm", "P6\n60000 60000\n255\n"),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/huge\.ppm: cannot read the picture: it is not SVG, PNG or JPEG)"},
    {"svg_too_many_shapes",
     Picture("art/ui/many.svg", Svg(Repeated(R"(<rect width="1" height="1"/>)", 30000))),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/many\.svg: the SVG picture costs too much to draw: it has more than 20000 elements)"},
    {"svg_path_too_long",
     Picture("art/ui/long.svg",
             Svg(R"(<path d="M0 0)" + Repeated(" L1 1 L2 2", 250000) + R"("/>)")),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/long\.svg: .*costs too much to draw: its paths hold [0-9]+ characters)"},
    {"svg_tiny_dashes",
     Picture("art/ui/dash.svg",
             Svg(R"(<path d="M0 0 L100 100" stroke="#000" stroke-dasharray="0.001 0.001"/>)")),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/dash\.svg: .*a dash pattern of it .*repeats more than 1000 times)"},
    {"svg_entities",
     Picture(
         "art/ui/entity.svg",
         R"(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)" +
             Svg("<text>&b;</text>")),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/entity\.svg: .*it declares a DOCTYPE or entities)"},
    {"svg_tiny_viewbox_scaled_up",
     Picture("art/ui/tiny.svg", Svg(R"(<circle cx="0.0005" cy="0.0005" r="0.0005"/>)",
                                    R"(width="1000" height="1000" viewBox="0 0 0.001 0.001")")),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/tiny\.svg: .*it scales its viewBox up 1000000 times)"},

    // Asset paths that are not plain files, in the first folder that holds the name.
    {"picture_is_a_folder",
     OddPicture("art/ui/folder.svg", [](const fs::path& p) { fs::create_directories(p); }),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/folder\.svg: not a plain file but a folder)"},
    {"picture_link_to_itself",
     OddPicture("art/ui/loop.svg", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/loop\.svg: not a plain file but a link that leads round in a loop)"},
    {"picture_link_to_a_device",
     OddPicture("art/ui/zero.svg", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }),
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*art/ui/zero\.svg: not a plain file but a device)"},
    {"music_is_a_pipe",
     [](const DataFolder& d) {
       fs::create_directories(d.Dir() / "music");
       ASSERT_EQ(mkfifo((d.Dir() / "music/part1.ogg").c_str(), 0600), 0);
     },
     {},
     R"(field 'part1': music/part1\.ogg: not a plain file but a pipe)"},
    {"voice_is_a_folder",
     [](const DataFolder& d) { fs::create_directories(d.Dir() / "voices/line_0.wav"); },
     {},
     R"(node 0 has no voice: voices/line_0\.wav: not a plain file but a folder)"},
    {"font_link_to_a_device",
     [](const DataFolder& d) {
       d.CopyScenes();
       d.Edit("scenes/1.ui.yaml", "            fontSize: 64\n",
              "            fontSize: 64\n            font: fonts/zero.ttf\n");
       fs::create_directories(d.Dir() / "fonts");
       fs::create_symlink("/dev/zero", d.Dir() / "fonts/zero.ttf");
     },
     {},
     R"(scenes/1\.ui\.yaml:[0-9]+: .*field 'font': fonts/zero\.ttf: not a plain file but a device)"},
    {"graph_is_a_folder",
     [](const DataFolder& d) {
       fs::create_directories(d.Dir() / "dialogue/Vizer_and_Ridavid.graph");
     },
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph: not a plain file but a folder)"},
    {"rig_is_a_folder",
     [](const DataFolder& d) { fs::create_directories(d.Dir() / "rigs/vizer_normal.rig.yaml"); },
     {},
     R"(field 'skeletonData': rigs/vizer_normal\.rig\.yaml: not a plain file but a folder)"},

    // Sounds whose format no sound of the game has.
    {"sound_1024_channels",
     Sound("voices/line_0.wav", Wav(1024, 44100, 16, 1, std::string(2048 * 4, '\0'))),
     {},
     R"(voices/line_0\.wav: the sound has 1024 channels; a sound has at most 8)"},
    {"sound_largest_sample_rate",
     Sound("voices/line_0.wav", Wav(1, 0x7fffffff, 16, 1, std::string(200, '\0'))),
     {},
     R"(voices/line_0\.wav: the sound's sample rate is 2147483647 Hz; a sound has 1000 to 384000 Hz)"},
    {"sound_riff_size_zero",
     Sound("voices/line_0.wav", Wav(1, 44100, 16, 1, std::string(200, '\0'), 0)),
     {"--seconds", "1"},
     nullptr,
     0},
    {"sound_with_no_samples",
     Sound("voices/line_0.wav", Wav(1, 44100, 16, 1, "")),
     {},
     R"(voices/line_0\.wav: the sound holds no samples)"},
    {"sound_longer_than_half_an_hour",
     Sound("sfx/ui_click.wav", Wav(1, 1000, 8, 1, std::string(31 * 60 * 1000, '\x80'))),
     {},
     R"(sfx/ui_click\.wav: the sound lasts 31 minutes by its header; a sound lasts at most 30)"},
    {"voice_longer_than_any_line",
     Sound("voices/line_0.wav", Wav(1, 1000, 8, 1, std::string(120 * 1000, '\x80'))),
     {},
     R"(dialogue/Vizer_and_Ridavid\.graph:[0-9]+: node 0's voice voices/line_0\.wav lasts 120 s; a voice lasts at most 60 s)"},
    // Decoded as silence where it is not a number, and said once.
    {"sound_not_a_number",
     Sound("voices/line_0.wav", Wav(1, 44100, 32, 3,
                                    FloatSamples({std::numeric_limits<float>::quiet_NaN(),
                                                  std::numeric_limits<float>::infinity(), 0.25f},
                                                 1000))),
     {"--seconds", "2"},
     R"(voices/line_0\.wav: 2000 samples are not numbers \(NaN or infinite\); they play as silence)",
     0},

    // Rigs and animators far past any the game has.
    {"rig_too_many_bones",
     [](const DataFolder& d) { d.Put("rigs/vizer_normal.rig.yaml", RigOfBones(30000)); },
     {},
     R"(rigs/vizer_normal\.rig\.yaml:2: the rig has 30000 bones; a rig has at most 1000)"},
    {"animator_too_many_frames",
     [](const DataFolder& d) { d.Put("animators/vizer_walk.anim.yaml", AnimatorOfFrames(50000)); },
     {},
     R"(animators/vizer_walk\.anim\.yaml:4: state "Idle" has 50000 frames; a state has at most 1000)"},
    // Switches: a value is taken exactly as a whole, or refused with its name and the value.
    {"seconds_not_a_number",
     Nothing,
     {"--seconds", "nan"},
     R"(^--seconds needs a number of seconds, 0 or more, not "nan")",
     2},
    {"switch_value_with_an_escape",
     Nothing,
     {"--seconds", "\x1b[2J"},
     R"(^--seconds needs a number of seconds, 0 or more, not "\\x1b\[2J")",
     2},
    {"flag_with_a_value",
     Nothing,
     {"--headless=no"},
     R"(^--headless takes no value \(found "--headless=no"\))",
     2},
    {"window_with_junk",
     Nothing,
     {"--window", "100x100junk"},
     R"(^--window needs WxH up to 7680x4320, .*"100x100junk")",
     2},
    {"window_too_large",
     Nothing,
     {"--window", "16384x16384"},
     R"(^--window needs WxH up to 7680x4320, .*"16384x16384")",
     2},
    {"volume_not_a_number",
     Nothing,
     {"--volume", "nan"},
     R"(^--volume needs a number from 0 to 1, not "nan")",
     2},
    {"assets_not_a_folder",
     Nothing,
     {"--assets", "/nonexistent"},
     R"(^--assets /nonexistent: there is no such folder)",
     2},
    {"loops_too_many",
     Nothing,
     {"--loops", "1e12"},
     R"(^--loops needs a whole number from 1 to 10000, not "1e12")",
     2},

    // Switches that would be dropped, or do nothing, or undo each other.
    {"switch_given_twice",
     Nothing,
     {"--volume", "0.5", "--volume", "0.2"},
     R"(^--volume is given twice; give it once)",
     2},
    {"loops_without_autoplay",
     Nothing,
     {"--loops", "3"},
     R"(^--loops repeats the built-in player's story: give --autoplay with it)",
     2},
    {"screenshot_after_the_end",
     Nothing,
     {"--seconds", "2", "--screenshot-at", "30:{dir}/late.png"},
     R"(^--screenshot-at 30:.*/late\.png comes after the run ends at --seconds 2)",
     2},
    {"trace_and_frame_stats_one_file",
     Nothing,
     {"--trace", "{dir}/out.txt", "--frame-stats", "{dir}/./out.txt"},
     R"(^--trace and --frame-stats both name .*/\./out\.txt; give each its own file)",
     2},
    {"two_screenshots_one_file",
     Nothing,
     {"--screenshot-at", "1:{dir}/a.png", "--screenshot-at", "2:{dir}/a.png"},
     R"(^--screenshot-at and --screenshot-at both name .*/a\.png)",
     2},

    // Limits the game cannot run under are raised, or refused before anything is loaded.
    {"address_space_too_small",
     Nothing,
     {},
     R"(^the game needs 1024 MiB of address space and may have only 256 MiB \(ulimit -v\))",
     1,
     {{RLIMIT_AS, 256 * kMiB}}},
    {"stack_too_small",
     Nothing,
     {},
     R"(^the game needs a stack of 1024 KiB and may have only 64 KiB \(ulimit -s\))",
     1,
     {{RLIMIT_STACK, 64 * 1024}}},

    // Every output switch: a file whose folder is missing or closed, or that cannot be
    // opened without waiting, is refused before anything runs.
    {"trace_into_a_missing_folder",
     Nothing,
     {"--trace", "{dir}/no/such/trace.jsonl"},
     R"(^cannot write the trace file .*/no/such/trace\.jsonl: there is no folder .*/no/such$)"},
    {"frame_stats_into_a_missing_folder",
     Nothing,
     {"--frame-stats", "{dir}/no/stats.txt"},
     R"(^cannot write the frame statistics to .*/no/stats\.txt: there is no folder .*/no$)"},
    {"screenshot_into_a_missing_folder",
     Nothing,
     {"--screenshot-at", "1:{dir}/no/such/shot.png"},
     R"(^cannot write screenshot .*/no/such/shot\.png: there is no folder .*/no/such$)"},
    {"trace_into_a_closed_folder",
     Nothing,
     {"--trace", "/proc/self/trace.jsonl"},
     R"(^cannot write the trace file /proc/self/trace\.jsonl: the folder /proc/self cannot be written)"},
    {"frame_stats_into_a_closed_folder",
     Nothing,
     {"--frame-stats", "/proc/self/stats.txt"},
     R"(^cannot write the frame statistics to /proc/self/stats\.txt: the folder /proc/self cannot be written)"},
    {"screenshot_into_a_closed_folder",
     Nothing,
     {"--screenshot-at", "1:/proc/self/shot.png"},
     R"(^cannot write screenshot /proc/self/shot\.png: the folder /proc/self cannot be written)"},
    {"trace_is_a_folder",
     Nothing,
     {"--trace", "{dir}"},
     R"(^cannot write the trace file .*: it is a folder$)"},
    {"trace_into_a_pipe_nobody_reads",
     [](const DataFolder& d) { ASSERT_EQ(mkfifo((d.Dir() / "pipe").c_str(), 0600), 0); },
     {"--trace", "{dir}/pipe"},
     R"(^cannot write the trace file .*/pipe: it is a pipe that nothing reads$)"},
    {"frame_stats_into_a_pipe_nobody_reads",
     [](const DataFolder& d) { ASSERT_EQ(mkfifo((d.Dir() / "pipe").c_str(), 0600), 0); },
     {"--seconds", "1", "--frame-stats", "{dir}/pipe"},
     R"(cannot write the frame statistics to .*/pipe: it is a pipe that nothing reads$)"},
    {"trace_held_by_another_game",
     [](const DataFolder& d) {
       // Held as a running game holds its trace; closed when this test process ends.
       const int fd = open((d.Dir() / "held.jsonl").c_str(), O_WRONLY | O_CREAT, 0600);
       ASSERT_GE(fd, 0);
       ASSERT_EQ(flock(fd, LOCK_EX), 0);
     },
     {"--trace", "{dir}/held.jsonl"},
     R"(^cannot write the trace file .*/held\.jsonl: another running game writes it$)"},
    {"frame_stats_to_a_full_disk",
     Nothing,
     {"--seconds", "1", "--frame-stats", "/dev/full"},
     R"(^cannot write the frame statistics to /dev/full: No space left on device)"},

    // Output the player asked for that cannot be written is an error, not a silent loss.
    {"trace_to_a_full_disk",
     Nothing,
     {"--trace", "/dev/full"},
     R"(^cannot write the trace file /dev/full: No space left on device)"},
    {"sound_recording_to_a_full_disk",
     Nothing,
     {"--record-sound", "/dev/full"},
     R"(^could not start: cannot record the sound to /dev/full: .*No space left on device)"},
    {"screenshot_to_a_full_disk",
     Nothing,
     {"--seconds", "1", "--screenshot-at", "0.5:/dev/full"},
     R"(^could not write screenshot /dev/full: No space left on device)"},
};

// Names the case in test listings instead of its bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own: each case builds its folder inside the test, so the cases can run
// alone, in any order or side by side.
class BrokenData : public ::testing::TestWithParam<BrokenCase> {};

// The line must name the file, the place and the fault; it comes first, and once. A case
// without a line must run cleanly.
TEST_P(BrokenData, StartUpEndsWithOneClearLine) {
  const BrokenCase& c = GetParam();
  DataFolder data;
  c.prepare(data);
  if (::testing::Test::HasFatalFailure()) return;
  std::vector<std::string> args = {"--headless", "--no-draw", "--mute", "--assets",
                                   data.Dir().string()};
  // A case that gives its own --seconds gives it once: a switch given twice is refused.
  bool ownSeconds = false;
  for (std::string a : c.extraArgs) {
    ownSeconds = ownSeconds || a == "--seconds";
    for (auto at = a.find("{dir}"); at != std::string::npos; at = a.find("{dir}"))
      a.replace(at, 5, data.Dir().string());
    args.push_back(a);
  }
  if (!ownSeconds) args.insert(args.end(), {"--seconds", "5"});
  GameRun r = RunGame(data.Dir(), args, {}, c.limits);
  ASSERT_FALSE(r.timedOut) << "the game still ran after " << kTimeoutSeconds << " s\n" << r.err;
  ASSERT_FALSE(r.signalled) << "the game crashed with signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  if (!c.line) return;
  const std::regex want(c.line);
  const std::vector<std::string> lines = Lines(r.err);
  int matching = 0;
  for (const std::string& l : lines)
    if (std::regex_search(l, want)) ++matching;
  EXPECT_EQ(matching, 1) << "wanted one line like /" << c.line << "/; the game said:\n" << r.err;
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::regex_search(lines.front(), want)) << "the first line was: " << lines.front();
}

INSTANTIATE_TEST_SUITE_P(OneFile, BrokenData, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the platform and the voices ---

TEST(GameStart, WithoutADisplayAWindowedStartSuggestsHeadless) {
  DataFolder scratch;
  // Without --headless this is a windowed start. Both display variables are removed and SDL is
  // held to its X11 driver, which then has no display to connect to.
  GameRun r = RunGame(scratch.Dir(), {"--seconds", "1"},
                      {"-DISPLAY", "-WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11"});
  ASSERT_FALSE(r.timedOut);
  ASSERT_FALSE(r.signalled) << "signal " << r.signal << "\n" << r.err;
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  // Two lines at most: the advice must not drown in a list of driver errors.
  EXPECT_LE(Lines(r.err).size(), 2u) << r.err;
}

// SDL's fallback driver shows nothing: a windowed start without a display must not run
// unseen and end as if it had been played.
TEST(GameStart, WithoutADisplayNoInvisibleWindow) {
  DataFolder scratch;
  // SDL_VIDEODRIVER is removed as well, so that SDL chooses by itself; a value inherited from the
  // test's own environment would decide the outcome instead.
  GameRun r = RunGame(scratch.Dir(), {"--seconds", "1"},
                      {"-DISPLAY", "-WAYLAND_DISPLAY", "-SDL_VIDEODRIVER"});
  ASSERT_FALSE(r.timedOut);
  ASSERT_FALSE(r.signalled) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 3) << r.err;
  EXPECT_NE(r.err.find("start the game with --headless"), std::string::npos) << r.err;
}

// A player that gives up ends the run, with or without --seconds.
TEST(GameStart, AFailedAutoplayEndsTheRunWithoutSeconds) {
  DataFolder data;
  data.Put("scenes/Empty.yaml", "objects: []\n");  // nothing the player could play
  // With no --seconds given, the player that gives up is what has to end the run; if it does not,
  // RunGame's timeout fails the test.
  GameRun r = RunGame(data.Dir(), {"--headless", "--no-draw", "--mute", "--autoplay", "--scene",
                                   "Empty", "--assets", data.Dir().string()});
  ASSERT_FALSE(r.timedOut) << r.err;
  ASSERT_FALSE(r.signalled) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 4) << r.err;
  EXPECT_NE(r.err.find("autoplay did not finish"), std::string::npos) << r.err;
}

// SIGTERM and SIGINT stop a running game cleanly: the trace is complete JSON and the exit
// code says which signal it was.
TEST(GameStart, StopSignalsEndTheGameCleanly) {
  // A closed terminal (SIGHUP) and Ctrl+\ (SIGQUIT) stop it as Ctrl+C does.
  for (const char* name : {"SIGTERM", "SIGINT", "SIGHUP", "SIGQUIT"}) {
    SCOPED_TRACE(name);
    const int sig = std::string(name) == "SIGTERM"  ? SIGTERM
                    : std::string(name) == "SIGINT" ? SIGINT
                    : std::string(name) == "SIGHUP" ? SIGHUP
                                                    : SIGQUIT;
    DataFolder scratch;
    const fs::path trace = scratch.Dir() / "trace.jsonl";
    const fs::path err = scratch.Dir() / "stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
      if (!freopen(err.c_str(), "w", stderr)) _exit(127);
      execl(GAME_BINARY, GAME_BINARY, "--headless", "--no-draw", "--mute", "--autoplay", "--loops",
            "1000", "--trace", trace.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Once the story has begun (its trace has lines), the signal comes in the middle of it.
    for (int i = 0; i < 3000 && Read(trace).find("\"event\":\"line\"") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, sig);
    int status = 0;
    for (int i = 0; i < kTimeoutSeconds * 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the game did not stop";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    EXPECT_NE(Read(err).find(std::string("stopped by ") + name), std::string::npos) << Read(err);
    const std::string events = Read(trace);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), '\n') << "the trace ends in the middle of a line";
    EXPECT_NE(events.find("\"event\":\"input-devices\""), std::string::npos)
        << "the trace has no closing line";
  }
}

// Signals that mean nothing to the game, or only that a write will fail, leave it playing:
// the run ends as asked, its trace closed.
TEST(GameStart, OtherSignalsLeaveTheGamePlaying) {
  const std::pair<const char*, int> kIgnored[] = {{"SIGUSR1", SIGUSR1},
                                                  {"SIGUSR2", SIGUSR2},
                                                  {"SIGPIPE", SIGPIPE},
                                                  {"SIGALRM", SIGALRM},
                                                  {"SIGXFSZ", SIGXFSZ}};
  for (const auto& [name, sig] : kIgnored) {
    SCOPED_TRACE(name);
    DataFolder scratch;
    const fs::path trace = scratch.Dir() / "trace.jsonl";
    const fs::path err = scratch.Dir() / "stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
      if (!freopen(err.c_str(), "w", stderr)) _exit(127);
      execl(GAME_BINARY, GAME_BINARY, "--headless", "--no-draw", "--mute", "--autoplay",
            "--seconds", "120", "--trace", trace.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 3000 && Read(trace).find("\"event\":\"line\"") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(pid, sig);
    int status = 0;
    for (int i = 0; i < kTimeoutSeconds * 50 && waitpid(pid, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the game did not end";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << Read(err);
    const std::string events = Read(trace);
    EXPECT_NE(events.find("\"event\":\"input-devices\""), std::string::npos)
        << "the trace has no closing line";
  }
}

// `longwayhome --help | head -0`: the reader is gone before the game writes; a failed
// write and exit code 1, never a kill by SIGPIPE.
TEST(GameStart, AClosedPipeOnTheOutputIsAWriteError) {
  for (const char* sw : {"--help", "--version"}) {
    SCOPED_TRACE(sw);
    DataFolder scratch;
    const fs::path err = scratch.Dir() / "stderr.txt";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    close(fds[0]);
    pid_t pid = fork();
    if (pid == 0) {
      if (dup2(fds[1], STDOUT_FILENO) < 0 || !freopen(err.c_str(), "w", stderr)) _exit(127);
      execl(GAME_BINARY, GAME_BINARY, sw, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Read(err).find("cannot write to the standard output: Broken pipe"), std::string::npos)
        << Read(err);
  }
}

// A file size limit (ulimit -f) is a write that fails, said once, and exit code 1.
TEST(GameStart, AFileSizeLimitEndsTheTraceWithAnError) {
  DataFolder scratch;
  const fs::path trace = scratch.Dir() / "trace.jsonl";
  GameRun r = RunGame(
      scratch.Dir(), {"--headless", "--no-draw", "--mute", "--autoplay", "--trace", trace.string()},
      {}, {{RLIMIT_FSIZE, 16 * 1024}});
  ASSERT_FALSE(r.timedOut);
  ASSERT_FALSE(r.signalled) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("cannot write the trace file " + trace.string() + ": File too large"),
            std::string::npos)
      << r.err;
}

// Screenshots asked for at one time are each taken.
TEST(GameStart, TwoScreenshotsAtOneTimeAreBothSaved) {
  DataFolder scratch;
  const fs::path a = scratch.Dir() / "a.png", b = scratch.Dir() / "b.png";
  GameRun r = RunGame(scratch.Dir(),
                      {"--headless", "--no-draw", "--mute", "--seconds", "1", "--screenshot-at",
                       "0.5:" + a.string(), "--screenshot-at", "0.5:" + b.string()});
  ASSERT_FALSE(r.timedOut);
  ASSERT_FALSE(r.signalled) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  for (const fs::path& shot : {a, b}) {
    std::error_code ec;
    EXPECT_GT(fs::file_size(shot, ec), 0u) << shot << " was not saved";
  }
}

// The story played to its end before the time of a screenshot: said, and not a success.
TEST(GameStart, AScreenshotTheRunNeverReachesIsAnError) {
  DataFolder scratch;
  const fs::path late = scratch.Dir() / "late.png";
  GameRun r = RunGame(scratch.Dir(), {"--headless", "--no-draw", "--mute", "--autoplay",
                                      "--screenshot-at", "100000:" + late.string()});
  ASSERT_FALSE(r.timedOut);
  ASSERT_FALSE(r.signalled) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("no screenshot " + late.string() + " at 100000 s: the run ended at"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(late));
}

// The version is the one the main menu shows.
TEST(GameStart, VersionSaysTheGamesVersion) {
  for (const char* sw : {"--version", "-V"}) {
    SCOPED_TRACE(sw);
    DataFolder scratch;
    GameRun r = RunGame(scratch.Dir(), {sw});
    ASSERT_FALSE(r.signalled);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(scratch.Dir() / "stdout.txt"), "longwayhome 1.08a\n");
  }
}

TEST(GameStart, ASilentNodeIsShownWithoutAVoiceAndTheStoryGoesOn) {
  // Node 1 listed as silent: its line is still shown, and the story goes on past it.
  DataFolder data;
  data.CopyScenes();
  // The node's voice file stays where it is; only the list in the scene changes.
  data.Edit("scenes/1.story.yaml", "silentNodes: []", "silentNodes: [1]");
  // If the edit failed, node 1 would still have its voice and the run would prove nothing.
  if (HasFatalFailure()) return;
  const std::string trace = (data.Dir() / "trace.jsonl").string();
  GameRun r = RunGame(data.Dir(), {"--headless", "--no-draw", "--mute", "--autoplay", "--seconds",
                                   "90", "--trace", trace, "--assets", data.Dir().string()});
  ASSERT_FALSE(r.timedOut);
  ASSERT_FALSE(r.signalled) << "signal " << r.signal << "\n" << r.err;
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string events = Read(trace);
  // The comma after the number belongs to the search text, so node 1 is not mistaken for node 10
  // or 12.
  auto line1 = events.find(R"("event":"line","node":1,)");
  ASSERT_NE(line1, std::string::npos) << "node 1's line was not shown";
  // The search starts at node 1's line, so node 3 counts only if it was shown after it.
  EXPECT_NE(events.find(R"("event":"line","node":3,)", line1), std::string::npos)
      << "the story stopped after the line without a voice";
}

}  // namespace
