// Checks the trace of a played story: every scene in story order, every node the director
// begins, the music parts in order, the last framings, the ending and the reload of scene "1".
//
//   trace_check TRACE [--debug] [--device keys|mouse|touch|pad]
//
// With --debug the story starts without the bench (debug mode begins no node), so the
// bench scene and node 0 are not expected. With --device the count of input events at the
// end must show that device and no other.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Reads a trace line by line, gathers one field from each event of interest into a list per kind,
// and then compares the lists with the expected order. Extra entries between the expected ones are
// tolerated. The times of the ending and of the last scene load are kept beside the lists for the
// limit on leaving the credits. Failed checks are counted and do not stop the run, so one run
// reports them all. The exit code is 0 when all pass, 1 after a failed check and 2 for bad
// arguments or an unreadable file.
constexpr double kLeaveCreditsWithin = 60;

// A plain text search, not a JSON parser: the first "key": in the line counts, and a string is
// recognised only if its quote follows the colon directly. From {"t":1.5,"event":"music"} it
// returns 1.5 for t and music for event. An absent key gives "", the same as an empty value.
std::string Field(const std::string& line, const std::string& key) {
  std::string k = "\"" + key + "\":";
  auto p = line.find(k);
  if (p == std::string::npos) return "";
  p += k.size();
  if (line[p] == '"') {
    auto e = line.find('"', p + 1);
    return line.substr(p + 1, e - p - 1);
  }
  auto e = line.find_first_of(",}", p);
  // With no comma or brace left, e is npos and substr cuts the huge count down to the rest of the
  // line.
  return line.substr(p, e - p);
}

// Finds want as a subsequence of got; returns the first missing item or "".
std::string MissingInOrder(const std::vector<std::string>& got,
                           const std::vector<std::string>& want) {
  // i is not reset between items, so each must come after the match of the one before. With got 0,
  // 3, 14, wanting 0, 14 passes, while wanting 14, 0 returns "0".
  size_t i = 0;
  for (const auto& w : want) {
    while (i < got.size() && got[i] != w) ++i;
    if (i == got.size()) return w;
    // Stepping past the match makes a repeated item need a second occurrence; the check for scene
    // "1" loaded twice rests on this.
    ++i;
  }
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: trace_check TRACE [--debug] [--device keys|mouse|touch|pad]\n");
    return 2;
  }
  bool debug = false;
  std::string device;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--debug")
      debug = true;
    else if (a == "--device" && i + 1 < argc)
      device = argv[++i];
    else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::vector<std::string> scenes, nodes, music, loads, framings;
  std::string line, last, devices;
  std::vector<std::string> promptDevices;
  double endingAt = -1, reloadAt = -1;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    last = line;
    std::string ev = Field(line, "event");
    // A line without a time counts as 0, since atof gives 0 for an empty string.
    double t = std::atof(Field(line, "t").c_str());
    if (ev == "sequence-start" && Field(line, "name") == "ShowLogo") endingAt = t;
    // Later loads overwrite earlier ones. Without a reload the value stays at the first load,
    // before the ending, and the credits check fails.
    if (ev == "scene-load") reloadAt = t;
    if (ev == "sequence-start")
      scenes.push_back(Field(line, "name"));
    else if (ev == "node-begin")
      nodes.push_back(Field(line, "node"));
    else if (ev == "music")
      music.push_back(Field(line, "part"));
    else if (ev == "scene-load")
      loads.push_back(Field(line, "name"));
    else if (ev == "camera")
      framings.push_back(Field(line, "framing"));
    else if (ev == "input-devices")
      devices = line;
    else if (ev == "prompt-shown")
      promptDevices.push_back(Field(line, "device") + ": " + Field(line, "text"));
  }
  int failures = 0;
  auto expect = [&](const char* what, const std::vector<std::string>& got,
                    std::vector<std::string> want) {
    std::string missing = MissingInOrder(got, want);
    if (!missing.empty()) {
      std::fprintf(stderr, "FAIL %s: \"%s\" is missing or out of order\n", what, missing.c_str());
      ++failures;
    } else {
      std::printf("ok   %s\n", what);
    }
  };
  std::vector<std::string> story = {"BeginTheScript",
                                    "OffBench",
                                    "ILoveSnow",
                                    "ThrowASnowball",
                                    "ChillyHands1",
                                    "ChillyHands2",
                                    "ChillyHands3",
                                    "BeforeSwings",
                                    "BeforeSwings2",
                                    "Swings",
                                    "FinishingSwingsConversation",
                                    "GetOffSwings",
                                    "AskAboutFriends1",
                                    "AskAboutFriends2",
                                    "StopByWindow",
                                    "StopByTheDoor",
                                    "HoldHands",
                                    "FromHeadToToe",
                                    "ShowLogo"};
  std::vector<std::string> director = {"0", "14", "17", "88", "92", "114", "118", "125", "135"};
  // Searched in the same list of nodes as the director's, but on its own, so the order between the
  // two lists is not checked.
  std::vector<std::string> areas = {"3", "7", "11", "19", "45", "53", "90", "110", "112"};
  if (debug) {
    story.erase(story.begin() + 1);  // no bench in debug mode
    director.erase(director.begin());
  }
  expect("story scenes in order", scenes, story);
  expect("director's nodes in order", nodes, director);
  expect("script areas in order", nodes, areas);
  expect("music parts 1 to 7 in order", music, {"1", "2", "3", "4", "5", "6", "sting", "7"});
  expect("the last scenes' framings in order", framings,
         {"finalScene1", "finalScene11", "finalScene2"});
  expect("scene \"1\" loaded, then loaded again after the credits", loads, {"1", "1"});
  // The six calls of expect above and the credits check below; the device checks add their own. It
  // only feeds the final count, so keep it in step when adding a check.
  int checks = 7;
  // The roll starts about 20 s into the ending and the player leaves it some 10 s later; a
  // player whose presses go astray in the credits takes far longer.
  if (endingAt < 0 || reloadAt < endingAt || reloadAt - endingAt > kLeaveCreditsWithin) {
    // Also reached when a time was not found: both start at -1, and the message then shows -1.0.
    std::fprintf(stderr,
                 "FAIL the credits were left within %.0f s of the ending's start (ending at %.1f, "
                 "reload at %.1f)\n",
                 kLeaveCreditsWithin, endingAt, reloadAt);
    ++failures;
  } else {
    std::printf("ok   the credits were left %.1f s after the ending began\n", reloadAt - endingAt);
  }
  if (!device.empty()) {
    ++checks;
    std::string wrong;
    if (devices.empty()) {
      wrong = "the trace has no count of input events";
    } else {
      for (const char* d : {"keys", "mouse", "touch", "pad"}) {
        // A missing count reads as 0, which fails for the chosen device and passes for the others.
        long long n = std::atoll(Field(devices, d).c_str());
        if (d == device && n == 0) wrong += std::string(" no ") + d + " events;";
        if (d != device && n != 0) wrong += " " + std::to_string(n) + " " + d + " events;";
      }
    }
    if (!wrong.empty()) {
      std::fprintf(stderr, "FAIL only the %s were used:%s (%s)\n", device.c_str(), wrong.c_str(),
                   devices.c_str());
      ++failures;
    } else {
      std::printf("ok   only the %s were used: %s\n", device.c_str(), devices.c_str());
    }
  }
  if (!device.empty()) {
    ++checks;
    std::string other;
    // Searching back from position 0 can match only at the start, so this tests the prefix. The
    // first prompt that fails it is kept for the message.
    for (const auto& p : promptDevices)
      if (p.rfind(device + ": ", 0) != 0 && other.empty()) other = p;
    // Without the test for an empty list, a trace with no prompts would pass, as the loop finds
    // nothing wrong in it.
    if (promptDevices.empty() || !other.empty()) {
      std::fprintf(stderr, "FAIL every prompt in the words of the %s: %s\n", device.c_str(),
                   promptDevices.empty() ? "no prompt was shown" : other.c_str());
      ++failures;
    } else {
      std::printf("ok   every prompt in the words of the %s (%zu)\n", device.c_str(),
                  promptDevices.size());
    }
  }
  if (failures) {
    std::fprintf(stderr, "last trace line: %s\n", last.c_str());
    return 1;
  }
  std::printf("%d passed, 0 failed\n", checks);
  return 0;
}
