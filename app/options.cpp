#include "app/options.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <utility>

#include "engine/core/files.h"
#include "engine/render/render_path.h"

namespace app {
namespace {

// A plain finite number: no spaces around it, no "nan" or "inf".
bool ToDouble(const std::string& s, double& out) {
  // strtod skips leading white space by itself, and for an empty string it leaves end on the
  // terminating zero, which would pass as the number 0; both are refused before the call.
  if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole text has to be used up: "12.5s" stops at the "s" and is refused. isfinite also turns
  // down a number too large for a double, such as 1e999.
  return end && *end == '\0' && std::isfinite(out);
}

// "the value" of a message: quoted as given.
std::string Quoted(const std::string& v) { return "\"" + v + "\""; }

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool ToVolume(const std::string& s, float& out) {
  double v;
  if (!ToDouble(s, v) || v < 0 || v > 1) return false;
  out = static_cast<float>(v);
  return true;
}

// A second value would silently replace the first: only the switches that add to a list
// may be given more than once.
std::optional<std::string> GivenTwice(const std::string& name, std::set<std::string>& given) {
  if (name == "--screenshot-at" || name == "--assets" || name.rfind("--", 0) != 0) return {};
  if (!given.insert(name).second) return name + " is given twice; give it once";
  return {};
}

// The same file reached by two names is still one file.
std::string SameFileKey(const std::string& path) {
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : canonical.string();
}

// Switches that only mean something beside another, or that would write over each other.
std::optional<std::string> CheckTogether(const Options& o, const std::set<std::string>& given) {
  if (given.count("--loops") && o.autoplay.empty())
    return "--loops repeats the built-in player's story: give --autoplay with it";
  for (const auto& shot : o.engine.screenshots)
    if (o.seconds >= 0 && shot.time > o.seconds)
      return "--screenshot-at " + Number(shot.time) + ":" + shot.file +
             " comes after the run ends at --seconds " + Number(o.seconds);
  std::vector<std::pair<std::string, std::string>> outputs;  // switch, file
  if (!o.tracePath.empty()) outputs.emplace_back("--trace", o.tracePath);
  if (!o.frameStatsPath.empty()) outputs.emplace_back("--frame-stats", o.frameStatsPath);
  for (const auto& shot : o.engine.screenshots) outputs.emplace_back("--screenshot-at", shot.file);
  for (size_t i = 0; i < outputs.size(); ++i)
    for (size_t k = i + 1; k < outputs.size(); ++k)
      if (SameFileKey(outputs[i].second) == SameFileKey(outputs[k].second))
        return outputs[i].first + " and " + outputs[k].first + " both name " + outputs[k].second +
               "; give each its own file";
  return {};
}

}  // namespace

std::string VersionLine() { return std::string("longwayhome ") + GAME_VERSION_TEXT; }

std::string Usage() {
  return "usage: longwayhome [switches]\n"
         "  --help, -h              this list of switches\n"
         "  --version, -V           the game's version\n"
         "  --headless              no window, no sound device; fixed 1/60 s steps, no waiting\n"
         "  --seconds N             quit after N seconds of game time\n"
         "  --no-draw               with --headless: draw only the frames that are saved\n"
         "  --debug                 debug mode: story shortcuts (number keys, Space, 0)\n"
         "  --autoplay[=keys|mouse|touch|pad]  a built-in player plays the whole story with\n"
         "                          that device alone (pad: a game controller)\n"
         "  --loops N               with --autoplay: play the story N times\n"
         "  --idle                  with --autoplay: the player does nothing at each wait\n"
         "                          until a prompt or cue shows what to do (it gives up\n"
         "                          when none shows within 10 s)\n"
         "  --monkey SEED           a random player presses, clicks and touches anything\n"
         "  --trace FILE            write the story's events, one JSON object per line\n"
         "  --record-sound FILE     write the sound to a WAV file instead of the speakers\n"
         "                          (with --headless too: the mix of every frame)\n"
         "  --frame-stats FILE      write frame times (percentiles), memory use and the draw\n"
         "                          calls, batches and texture uploads at the end\n"
         "  --fast-forward N        play N frames of 1/60 s for each frame shown (watching a\n"
         "                          whole story in a browser in a fraction of its time)\n"
         "  --screenshot-at T:FILE  save a PNG of the frame at game time T (repeatable)\n"
         "  --window WxH            window size in pixels (default 1280x720)\n"
         "  --fullscreen            start in fullscreen (F11 or Alt+Enter toggles)\n"
         "  --renderer auto|software|gpu   how the window is drawn (auto: software where\n"
         "                          OpenGL runs on the CPU, the GPU where there is one)\n"
         "  --volume V, --music-volume V, --voice-volume V   0 to 1\n"
         "  --effects-volume V      0 to 1: footsteps, clicks and the other sounds\n"
         "  --mute                  no sound\n"
         "  --text-size S           normal, large or largest: bubbles and prompts\n"
         "  --text-speed S          slow, normal or fast typing of the lines\n"
         "  --hold-free             a hold completes with one press, no holding\n"
         "  --language CODE         en, de or ja: the language of the texts (default: the\n"
         "                          system's own, else English); the voices stay English\n"
         "  --walk-assist           holding one step input walks, no alternating\n"
         "  --scene NAME            start another scene (\"Promo\")\n"
         "  --assets DIR            look for data in DIR first (repeatable)\n";
}

std::optional<std::string> Parse(int argc, char** argv, Options& o) {
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) -> bool {
      auto eq = a.find('=');
      if (eq != std::string::npos) {
        out = a.substr(eq + 1);
        a = a.substr(0, eq);
        return true;
      }
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    std::string name = a.substr(0, a.find('='));
    const bool flag = name == "--help" || name == "-h" || name == "--version" || name == "-V" ||
                      name == "--headless" || name == "--debug" || name == "--fullscreen" ||
                      name == "--mute" || name == "--no-draw" || name == "--hold-free" ||
                      name == "--idle" || name == "--walk-assist";
    // A flag twice is the same flag; a value twice would drop the first.
    if (!flag)
      if (auto twice = GivenTwice(name, given)) return twice;
    // "--headless=no" would otherwise turn it on.
    if (flag && name != a) return name + " takes no value (found " + Quoted(a) + ")";
    if (name == "--help" || name == "-h")
      o.showHelp = true;
    else if (name == "--version" || name == "-V")
      o.showVersion = true;
    else if (name == "--headless")
      o.engine.headless = true;
    else if (name == "--debug")
      o.debug = true;
    else if (name == "--fullscreen")
      o.engine.fullscreen = true;
    else if (name == "--mute")
      o.engine.mute = true;
    else if (name == "--hold-free")
      o.engine.holdFree = true;
    else if (name == "--walk-assist")
      o.engine.walkAssist = true;
    else if (name == "--text-size") {
      if (!value(v)) return "--text-size needs normal, large or largest";
      if (v == "normal")
        o.engine.textSize = engine::TextSize::Normal;
      else if (v == "large")
        o.engine.textSize = engine::TextSize::Large;
      else if (v == "largest")
        o.engine.textSize = engine::TextSize::Largest;
      else
        return "--text-size needs normal, large or largest";
    } else if (name == "--text-speed") {
      if (!value(v)) return "--text-speed needs slow, normal or fast";
      if (v == "slow")
        o.engine.textSpeed = engine::TextSpeed::Slow;
      else if (v == "normal")
        o.engine.textSpeed = engine::TextSpeed::Normal;
      else if (v == "fast")
        o.engine.textSpeed = engine::TextSpeed::Fast;
      else
        return "--text-speed needs slow, normal or fast";
    } else if (name == "--no-draw")
      o.engine.drawFrames = false;
    else if (name == "--autoplay") {
      auto eq = a.find('=');
      o.autoplay = eq == std::string::npos ? "keys" : a.substr(eq + 1);
      if (o.autoplay != "keys" && o.autoplay != "mouse" && o.autoplay != "touch" &&
          o.autoplay != "pad")
        return "--autoplay takes keys, mouse, touch or pad";
    } else if (name == "--idle") {
      o.idlePlayer = true;
    } else if (name == "--seconds") {
      if (!value(v)) return "--seconds needs a number of seconds";
      if (!ToDouble(v, o.seconds) || o.seconds < 0)
        return "--seconds needs a number of seconds, 0 or more, not " + Quoted(v);
    } else if (name == "--loops") {
      double n;
      if (!value(v)) return "--loops needs a whole number, 1 or more";
      if (!ToDouble(v, n) || n < 1 || n > 10000 || n != std::floor(n))
        return "--loops needs a whole number from 1 to 10000, not " + Quoted(v);
      o.loops = static_cast<int>(n);
    } else if (name == "--monkey") {
      if (!value(v) || v.empty() || v.size() > 18 ||
          v.find_first_not_of("0123456789") != std::string::npos)
        return "--monkey needs a seed, a whole number";
      o.monkey = true;
      o.monkeySeed = std::stoull(v);
    } else if (name == "--fast-forward") {
      double n;
      if (!value(v) || !ToDouble(v, n) || n < 1 || n > 100 || n != static_cast<int>(n))
        return "--fast-forward needs a whole number from 1 to 100";
      o.fastForward = static_cast<int>(n);
    } else if (name == "--frame-stats") {
      if (!value(o.frameStatsPath) || o.frameStatsPath.empty()) return "--frame-stats needs a file";
    } else if (name == "--record-sound") {
      if (!value(o.engine.recordSoundPath) || o.engine.recordSoundPath.empty())
        return "--record-sound needs a file";
    } else if (name == "--trace") {
      if (!value(o.tracePath) || o.tracePath.empty()) return "--trace needs a file";
    } else if (name == "--assets") {
      std::string dir;
      if (!value(dir) || dir.empty()) return "--assets needs a folder";
      std::error_code ec;
      if (!std::filesystem::is_directory(engine::FsPath(dir), ec))
        return "--assets " + dir + ": there is no such folder";
      o.assetDirs.push_back(dir);
    } else if (name == "--language") {
      if (!value(o.language) || o.language.empty())
        return "--language needs a language's code (en, de, ja)";
    } else if (name == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return "--scene needs a scene name";
    } else if (name == "--screenshot-at") {
      if (!value(v)) return "--screenshot-at needs T:FILE";
      auto colon = v.find(':');
      engine::Screenshot s;
      if (colon == std::string::npos || !ToDouble(v.substr(0, colon), s.time) || s.time < 0 ||
          colon + 1 >= v.size())
        return "--screenshot-at needs T:FILE, for example 12.5:menu.png";
      s.file = v.substr(colon + 1);
      o.engine.screenshots.push_back(s);
    } else if (name == "--window") {
      if (!value(v)) return "--window needs WxH";
      // Up to the largest screens there are: the frames of a window are kept in memory.
      static const std::regex kSize("([0-9]{1,5})x([0-9]{1,5})");
      std::smatch m;
      int w = 0, h = 0;
      if (std::regex_match(v, m, kSize)) {
        w = std::stoi(m[1].str());
        h = std::stoi(m[2].str());
      }
      if (w < 1 || h < 1 || w > 7680 || h > 4320)
        return "--window needs WxH up to 7680x4320, for example 1280x720, not " + Quoted(v);
      o.engine.windowWidth = w;
      o.engine.windowHeight = h;
    } else if (name == "--renderer") {
      auto path = value(v) ? engine::ParseRenderPath(v) : std::nullopt;
      if (!path) return "--renderer takes auto, software or gpu";
      o.engine.renderPath = *path;
    } else if (name == "--volume") {
      if (!value(v) || !ToVolume(v, o.engine.masterVolume))
        return "--volume needs a number from 0 to 1, not " + Quoted(v);
    } else if (name == "--music-volume") {
      if (!value(v) || !ToVolume(v, o.engine.musicVolume))
        return "--music-volume needs a number from 0 to 1, not " + Quoted(v);
    } else if (name == "--effects-volume") {
      if (!value(v) || !ToVolume(v, o.engine.effectsVolume))
        return "--effects-volume needs a number from 0 to 1, not " + Quoted(v);
    } else if (name == "--voice-volume") {
      if (!value(v) || !ToVolume(v, o.engine.voiceVolume))
        return "--voice-volume needs a number from 0 to 1, not " + Quoted(v);
    } else {
      return "unknown switch " + a;
    }
  }
  if (o.monkey && !o.autoplay.empty()) return "--monkey and --autoplay cannot play together";
  if (o.idlePlayer && o.autoplay.empty()) return "--idle needs --autoplay";
  return CheckTogether(o, given);
}

}  // namespace app
