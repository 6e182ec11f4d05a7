#include "engine/platform/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/log.h"

namespace engine {
namespace {

bool MapKey(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_LEFT:
      out = Key::Left;
      return true;
    case SDLK_RIGHT:
      out = Key::Right;
      return true;
    case SDLK_UP:
      out = Key::Up;
      return true;
    case SDLK_DOWN:
      out = Key::Down;
      return true;
    case SDLK_ESCAPE:
      out = Key::Escape;
      return true;
    case SDLK_SPACE:
      out = Key::Space;
      return true;
    case SDLK_RETURN:
      out = Key::Return;
      return true;
    case SDLK_h:
      out = Key::H;
      return true;
    case SDLK_PAGEUP:
      out = Key::PageUp;
      return true;
    case SDLK_PAGEDOWN:
      out = Key::PageDown;
      return true;
    case SDLK_HOME:
      out = Key::Home;
      return true;
    case SDLK_END:
      out = Key::End;
      return true;
    case SDLK_F11:
      out = Key::F11;
      return true;
    case SDLK_LALT:
      out = Key::LeftAlt;
      return true;
    case SDLK_RALT:
      out = Key::RightAlt;
      return true;
    case SDLK_TAB:
      out = Key::Tab;
      return true;
    case SDLK_KP_ENTER:
      out = Key::Return;
      return true;
    default:
      break;
  }
  if (k >= SDLK_0 && k <= SDLK_9) {
    out = static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    return true;
  }
  return false;
}

bool MapPadButton(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_X:
      out = PadButton::X;
      return true;
    case SDL_CONTROLLER_BUTTON_Y:
      out = PadButton::Y;
      return true;
    case SDL_CONTROLLER_BUTTON_BACK:
      out = PadButton::Back;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      out = PadButton::LeftShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      out = PadButton::RightShoulder;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DpadDown;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DpadRight;
      return true;
    default:
      return false;
  }
}

// SDL's axes run -32768..32767 with the stick's y positive downwards; ours are -1..1 with
// y positive upwards, like the screen's pixels.
bool MapPadAxis(Uint8 a, Sint16 raw, PadAxis& out, float& value) {
  float v = raw < 0 ? raw / 32768.0f : raw / 32767.0f;
  switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = PadAxis::LeftX;
      value = v;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = PadAxis::LeftY;
      value = -v;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      out = PadAxis::LeftTrigger;
      value = v;
      return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      out = PadAxis::RightTrigger;
      value = v;
      return true;
    default:
      return false;
  }
}

int MapButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return kPrimaryButton;
    case SDL_BUTTON_RIGHT:
      return kSecondaryButton;
    case SDL_BUTTON_MIDDLE:
      return kMiddleButton;
    default:
      return -1;
  }
}

// Desktops show a window's icon at 128 pixels at most; a drawing rasterised at its own size
// (the makers' logo is 500) would keep the window waiting some 15 ms for pixels nobody sees.
SDL_Surface* LoadIcon(const std::string& path) {
  constexpr int kIconSize = 128;
  const bool svg = path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
  if (!svg) return IMG_Load(path.c_str());
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return nullptr;
  SDL_Surface* icon = IMG_LoadSizedSVG_RW(file, kIconSize, 0);
  SDL_RWclose(file);
  return icon;
}

// Shrinks width x height, keeping its shape, until it fits within w x h.
void FitWithin(int w, int h, int& width, int& height) {
  if (w <= 0 || h <= 0 || (width <= w && height <= h)) return;
  const double scale = std::min(static_cast<double>(w) / width, static_cast<double>(h) / height);
  width = std::max(1, static_cast<int>(width * scale));
  height = std::max(1, static_cast<int>(height * scale));
}

}  // namespace

SdlPlatform::SdlPlatform(const Options& options) : options_(options) {
  if (options_.headless) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Touches arrive as touch events only; the mouse stays the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string("no display could be opened (") + SDL_GetError() +
                             "); to run without a window, start the game with --headless");
  }
  // Controllers are optional: without the subsystem the game still plays with the rest.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log(std::string("no game controllers: ") + SDL_GetError());
  if (options_.headless) return;
  // With no display SDL falls back on drivers that show nothing; the game would run
  // unseen and end as if it had been played. Only asked for by name are they taken.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && std::strstr(asked, driver))) {
    const std::string name = driver;
    SDL_Quit();
    throw std::runtime_error(
        "no display could be opened (only SDL's " + name +
        " driver, which shows nothing); to run without a window, start the game with --headless");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Rect usable{};
  const bool knowsScreen =
      SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  int width = options_.width, height = options_.height;
  if (knowsScreen && !options_.fullscreen) FitWithin(usable.w, usable.h, width, height);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             width, height, flags);
  if (!window_) {
    std::string err = SDL_GetError();
    SDL_Quit();
    throw std::runtime_error("the game window could not be opened (" + err +
                             "); to run without a window, start the game with --headless");
  }
  SDL_SetWindowMinimumSize(window_, 1, 1);
  SDL_AddEventWatch(&SdlPlatform::WatchEvent, this);
  if (knowsScreen && !options_.fullscreen) {
    usableX_ = usable.x;
    usableY_ = usable.y;
    usableW_ = usable.w;
    usableH_ = usable.h;
    fitChecks_ = kFitChecks;
  }
  if (!options_.iconPath.empty()) {
    if (SDL_Surface* icon = LoadIcon(options_.iconPath)) {
      SDL_SetWindowIcon(window_, icon);
      SDL_FreeSurface(icon);
    } else {
      Log("no window icon: " + std::string(IMG_GetError()));
    }
  }
}

int SdlPlatform::WatchEvent(void* self, SDL_Event*) {
  auto* platform = static_cast<SdlPlatform*>(self);
  if (platform->readingEvents_ && platform->whileReadingEvents) platform->whileReadingEvents();
  return 1;
}

SdlPlatform::~SdlPlatform() {
  if (window_) SDL_DelEventWatch(&SdlPlatform::WatchEvent, this);
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlPlatform::SetPointerVisible(bool on) {
  if (window_) SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlPlatform::OpenUrl(const std::string& url) {
  if (options_.headless) return true;  // nothing to show it in
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log(std::string("could not open the browser: ") + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlPlatform::CanQuit() const {
#ifdef __EMSCRIPTEN__
  return false;  // a page is closed by its browser, not by the game
#else
  return true;
#endif
}

Vec2 SdlPlatform::ScreenSize() const {
  if (!window_) return {static_cast<float>(options_.width), static_cast<float>(options_.height)};
  int w = 0, h = 0;
  SDL_GetWindowSizeInPixels(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlPlatform::Fullscreen() const {
#ifdef __EMSCRIPTEN__
  // The page's fullscreen, as last asked for: the browser grants it a moment later, and the
  // options menu shows the row's new value at once. The page follows the browser leaving it
  // by itself (Escape).
  return window_ &&
         EM_ASM_INT({ return Module.isFullscreen && Module.isFullscreen() ? 1 : 0; }) != 0;
#else
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
#endif
}

// The window's change reaches the events some pumps later: the pointer's moves until then
// are not the player's.
constexpr int kWindowSettlePumps = 3;

void SdlPlatform::SetFullscreen(bool on) {
  if (!window_ || on == Fullscreen()) return;
  windowSettling_ = kWindowSettlePumps;
#ifdef __EMSCRIPTEN__
  // Never SDL's own canvas fullscreen: it keeps the canvas at the size it had, so that a
  // phone turned afterwards shows a small picture and maps touches for the old size.
  ToggleFullscreen();
#else
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#endif
}

void SdlPlatform::ToggleFullscreen() {
  if (!window_) return;
  windowSettling_ = kWindowSettlePumps;
#ifdef __EMSCRIPTEN__
  // In a page the whole page goes fullscreen, by the browser's own request (the key or tap
  // that asked still counts as the player's gesture); the window follows the page's size.
  EM_ASM({
    if (Module.toggleFullscreen) Module.toggleFullscreen();
  });
  return;
#endif
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlPlatform::FitFirstWindow() {
  if (fitChecks_ <= 0 || !window_) return;
  --fitChecks_;
  // The window manager's title bar and frame are known only once it has framed the window,
  // some events after it was made: the whole window, frame and all, stays on the screen's
  // usable part, its shape kept.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0 ||
      top + left + bottom + right == 0)
    return;
  fitChecks_ = 0;
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const int roomW = usableW_ - left - right, roomH = usableH_ - top - bottom;
  if (width <= roomW && height <= roomH) return;
  FitWithin(roomW, roomH, width, height);
  SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, usableX_ + left + (roomW - width) / 2,
                        usableY_ + top + (roomH - height) / 2);
}

bool SdlPlatform::PumpEvents(InputState& input) {
  bool open = true;
  Vec2 screen = ScreenSize();
  // SDL's window coordinates may differ from pixels on high-density screens.
  float pixelScale = 1;
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0) pixelScale = screen.x / ww;
  }
  auto toPixels = [&](int x, int y) { return Vec2{x * pixelScale, screen.y - y * pixelScale}; };
  // Why the game went into the background in these events, and the window flag that says
  // it still is (SDL_WINDOW_INPUT_FOCUS: while it is missing).
  const char* away = nullptr;
  Uint32 awayFlag = 0;
  // The pointer's moves are positions: only the last of a run matters, and it is judged at
  // the end of the run, when this pump's window events are known.
  bool moved = false;
  Vec2 movedTo;
  auto flushMove = [&] {
    if (moved) input.MoveMouse(movedTo, windowSettling_ == 0);
    moved = false;
  };
  SDL_Event e;
  // What has come in by now, once: SDL_PollEvent reads the window system again before each
  // event, and under a flood of them (a stuck key repeater, a fuzzer) the frame would never
  // end, nor would a stop asked for meanwhile be seen.
  readingEvents_ = true;
  SDL_PumpEvents();
  readingEvents_ = false;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_KEYDOWN: {
        if (e.key.repeat != 0) break;
        // The modifiers as they were with this key, not after the events queued behind it.
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        const SDL_Keycode sym = e.key.keysym.sym;
        Key k;
        if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
          // The fullscreen key is nobody else's: Alt+Enter starts no story and answers
          // nothing.
          input.PressOtherInput(Device::Keyboard);
          ToggleFullscreen();
        } else if (MapKey(sym, k)) {
          input.PressKey(k);
        } else {
          input.PressOtherInput(Device::Keyboard);
        }
        break;
      }
      case SDL_KEYUP: {
        Key k;
        if (MapKey(e.key.keysym.sym, k)) input.ReleaseKey(k);
        break;
      }
      case SDL_MOUSEMOTION:
        moved = true;
        movedTo = toPixels(e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        moved = false;
        input.MoveMouse(toPixels(e.button.x, e.button.y));
        if (int b = MapButton(e.button.button); b >= 0)
          input.PressMouseButton(b);
        else
          input.PressOtherInput(Device::Mouse);
        break;
      case SDL_MOUSEBUTTONUP:
        flushMove();
        if (int b = MapButton(e.button.button); b >= 0) input.ReleaseMouseButton(b);
        break;
      case SDL_MOUSEWHEEL:
        input.ScrollWheel(e.wheel.preciseY);
        break;
      case SDL_FINGERDOWN:
        input.TouchDown(e.tfinger.fingerId, {e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y});
        break;
      case SDL_FINGERMOTION:
        input.TouchMove(e.tfinger.fingerId, {e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y});
        break;
      case SDL_FINGERUP:
        input.TouchUp(e.tfinger.fingerId);
        break;
      case SDL_CONTROLLERDEVICEADDED: {
        // The event names a device index; later events name the instance id.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (pads_.count(id)) {
            SDL_GameControllerClose(pad);  // already open: SDL opens a pad once per open
          } else {
            pads_[id] = pad;
            input.PadAdded(id);
            Log(std::string("game controller connected: ") +
                (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed"));
          }
        } else {
          Log(std::string("a game controller could not be opened: ") + SDL_GetError());
        }
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        int id = e.cdevice.which;
        input.PadRemoved(id);
        if (auto it = pads_.find(id); it != pads_.end()) {
          SDL_GameControllerClose(it->second);
          pads_.erase(it);
          Log("game controller removed");
        }
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        PadButton b;
        if (!MapPadButton(e.cbutton.button, b)) {
          if (e.type == SDL_CONTROLLERBUTTONDOWN) input.PressOtherInput(Device::Pad);
          break;
        }
        if (e.type == SDL_CONTROLLERBUTTONDOWN)
          input.PressPadButton(e.cbutton.which, b);
        else
          input.ReleasePadButton(e.cbutton.which, b);
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        PadAxis a;
        float v;
        if (MapPadAxis(e.caxis.axis, e.caxis.value, a, v)) input.MovePadAxis(e.caxis.which, a, v);
        break;
      }
      case SDL_APP_WILLENTERBACKGROUND:
        away = "background";
        awayFlag = 0;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          focused_ = false;
          input.ReleaseAll();
          Log("window lost focus: every key and button counts as released");
          away = "focus lost";
          awayFlag = SDL_WINDOW_INPUT_FOCUS;
        } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          away = "minimised";
          awayFlag = SDL_WINDOW_MINIMIZED;
        } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
          away = "hidden";
          awayFlag = SDL_WINDOW_HIDDEN;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          // The first focus of a new window is no return.
          if (!focused_) Log("window has focus again");
          focused_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
          windowSettling_ = kWindowSettlePumps;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          windowSettling_ = kWindowSettlePumps;
          Log("window is now " + std::to_string(e.window.data1) + "x" +
              std::to_string(e.window.data2));
        }
        break;
      default:
        break;
    }
  }
  flushMove();
  if (windowSettling_ > 0) --windowSettling_;
  FitFirstWindow();
  if (away && onBackground) {
    // A window that is mapped, or focused, again within the same events (a new window is
    // reported hidden before it is first shown) was never away.
    bool still = true;
    if (window_ && awayFlag != 0) {
      const Uint32 flags = SDL_GetWindowFlags(window_);
      still =
          awayFlag == SDL_WINDOW_INPUT_FOCUS ? (flags & awayFlag) == 0 : (flags & awayFlag) != 0;
    }
    if (still) onBackground(away);
  }
  return open;
}

}  // namespace engine
