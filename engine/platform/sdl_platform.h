#pragma once
// The desktop platform on SDL2: the window, events into the engine's input, the pointer,
// the browser. With headless set there is no window (SDL's dummy video driver) and the
// screen is a virtual one of the requested size.

#include <functional>
#include <map>
#include <string>

#include "engine/core/engine.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;

namespace engine {

class SdlPlatform : public Platform {
 public:
  struct Options {
    bool headless = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::string title = "The Long Way Home";
    std::string iconPath;  // a PNG or SVG picture for the window's icon (optional)
  };
  // Throws std::runtime_error with a message for the player when no display is there.
  explicit SdlPlatform(const Options& options);
  ~SdlPlatform() override;

  void SetPointerVisible(bool on) override;
  bool OpenUrl(const std::string& url) override;
  bool CanQuit() const override;
  Vec2 ScreenSize() const override;
  bool Fullscreen() const override;
  void SetFullscreen(bool on) override;

  // Called when the window is minimised, hidden or loses focus, or the app goes to the
  // background, with the reason (the frame loop pauses the game).
  std::function<void(const std::string& why)> onBackground;
  // Called for each event as the window system hands it over. Under a flood of events
  // SDL's reading of them does not return between them, so this is where a run that must
  // end now can still end in order.
  std::function<void()> whileReadingEvents;

  // Moves SDL's events into input; returns false when the window was closed.
  bool PumpEvents(InputState& input);
  void ToggleFullscreen();
  SDL_Window* Window() const { return window_; }
  bool Headless() const { return options_.headless; }
  bool Focused() const { return focused_; }

 private:
  Options options_;
  SDL_Window* window_ = nullptr;
  bool focused_ = true;
  // Pumps left in which a pointer move is the window's doing, not the player's: going
  // fullscreen moves and grows the window under a parked pointer.
  int windowSettling_ = 0;
  // The first window is fitted to the screen's usable part once its frame is known: for
  // this many event pumps at most (a window manager frames a window within a few).
  static constexpr int kFitChecks = 120;
  int fitChecks_ = 0;
  int usableX_ = 0, usableY_ = 0, usableW_ = 0, usableH_ = 0;
  void FitFirstWindow();
  static int WatchEvent(void* self, SDL_Event* event);
  bool readingEvents_ = false;
  std::map<int, _SDL_GameController*> pads_;  // open controllers by instance id
};

}  // namespace engine
