#ifdef __EMSCRIPTEN__

#include "app/web_host.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/text/text_label.h"
#include "engine/ui/interface_scale.h"
#include "engine/ui/ui.h"

namespace app {
namespace {

FrameLoop* gLoop = nullptr;
engine::Engine* gEngine = nullptr;
engine::SdlPlatform* gPlatform = nullptr;
bool gEnded = false;

// The window follows the page's size in CSS pixels, through every rotation and fullscreen
// (the page's own, so the canvas is always the page's); SDL draws the canvas at the ratio
// the page gives it (Module.drawingRatio), and the game letterboxes its picture into
// whatever it gets.
void FitWindowToPage() {
  SDL_Window* window = gPlatform->Window();
  if (!window) return;
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
  if (iw < 1 || ih < 1) return;
  // A phone's screen is small in the hand whatever its pixels: its interface grows.
  gEngine->Config().uiScale = engine::InterfaceScaleFor(
      {static_cast<float>(w), static_cast<float>(h)}, gEngine->DesignSize());
  int cw = 0, ch = 0;
  SDL_GetWindowSize(window, &cw, &ch);
  if (cw != iw || ch != ih) SDL_SetWindowSize(window, iw, ih);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  FitWindowToPage();
  return EM_FALSE;
}

// A hidden page gets no animation frames, so the game would stand still by itself; it is
// paused as a window in the background is (its card waits for a press when the page comes
// back), and the page's sound is suspended until then.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (gEnded) return EM_FALSE;
  if (e->hidden) {
    if (gEngine) gEngine->Pause("page hidden");
    emscripten_pause_main_loop();
    EM_ASM({
      if (Module.pageHidden) Module.pageHidden();
    });
  } else {
    EM_ASM({
      if (Module.pageShown) Module.pageShown();
    });
    emscripten_resume_main_loop();
  }
  return EM_FALSE;
}

void Frame() {
  bool goOn = false;
  try {
    goOn = gLoop->Step(false);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "the game stopped: %s\n", e.what());
  }
  if (goOn) return;
  gEnded = true;
  emscripten_cancel_main_loop();
  int code = gLoop->Finish();
  EM_ASM(
      {
        if (Module.onGameEnd) Module.onGameEnd($0);
      },
      code);
}

EM_JS(int, FileOnTheWay, (const char* path),
      { return Module.gameFileOnTheWay && Module.gameFileOnTheWay(UTF8ToString(path)) ? 1 : 0; });

EM_JS(void, FileAwaited, (const char* path), {
  if (Module.gameAwaits) Module.gameAwaits(UTF8ToString(path));
});

}  // namespace

void FollowArrivals(engine::Assets& assets) {
  assets.SetArrivals({
      [](const std::string& path) { return FileOnTheWay(path.c_str()) != 0; },
      [](const std::string& path) { FileAwaited(path.c_str()); },
  });
}

// Where a scene object is on the page, in CSS pixels from the canvas's top left, as JSON:
// {"x":..,"y":..,"w":..,"h":..,"font":..,"active":true}, or null when the scene has no such
// object; w and h are a canvas graphic's drawn size and font its text's, in CSS pixels. The page's
// tests aim their touches with it, as a player aims with their eyes; canvas objects are placed in
// design pixels around the canvas's centre, the others through the active camera.
extern "C" EMSCRIPTEN_KEEPALIVE const char* gameLocate(const char* name) {
  static std::string json;
  json = "null";
  engine::Scene* scene = gEngine ? gEngine->CurrentScene() : nullptr;
  engine::SceneObject* o = scene && name ? scene->FindObject(name) : nullptr;
  if (!o) return json.c_str();
  engine::SceneObject* root = o;
  while (root->Parent()) root = root->Parent();
  engine::Vec3 w = o->WorldPosition();
  engine::Vec2 pixel{-1, -1};
  engine::Vec2 screen = gEngine->ScreenSize();
  // A graphic on the canvas also says how large it is drawn: its rectangle and its type's
  // size, in window pixels (0 where it has none).
  engine::Vec2 extent{0, 0};
  float fontPixels = 0;
  if (root->GetComponent<engine::Canvas>()) {
    engine::Affine2 toCanvas = engine::CanvasSpaceMatrix(*o, *root, gEngine->Config().uiScale);
    engine::Vec2 canvas = toCanvas.Apply(engine::Vec2{0, 0});
    engine::Letterbox box = engine::Letterbox::For(screen, scene->DesignSize());
    pixel = box.CanvasToWindow(canvas);
    if (auto* g = o->GetComponent<engine::Graphic>()) {
      engine::Vec2 across = toCanvas.ApplyVector({g->size.x, 0});
      engine::Vec2 up = toCanvas.ApplyVector({0, g->size.y});
      extent = {std::hypot(across.x, across.y) * box.scale, std::hypot(up.x, up.y) * box.scale};
      if (auto* label = dynamic_cast<engine::TextLabel*>(g)) {
        engine::Vec2 em = toCanvas.ApplyVector({0, label->fontSize});
        fontPixels = std::hypot(em.x, em.y) * box.scale;
      }
    }
  } else if (engine::Camera* cam = engine::Camera::Active(*scene)) {
    pixel = cam->WorldToScreen({w.x, w.y}, screen);
  }
  // The window's pixels are the device's; the page speaks in CSS pixels.
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  double scale = screen.x > 0 ? cssW / screen.x : 1;
  char buf[192];
  // The engine counts pixels from the bottom; the page from the top.
  std::snprintf(buf, sizeof buf,
                "{\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f,\"font\":%.1f,\"active\":%s}",
                pixel.x * scale, (screen.y - pixel.y) * scale, extent.x * scale, extent.y * scale,
                fontPixels * scale, o->ActiveInHierarchy() ? "true" : "false");
  json = buf;
  return json.c_str();
}

// The page covers the game (a phone held upright, where the page asks for it to be turned):
// the game stands still under the cover, and goes on by itself once the page takes it away,
// unless something else paused it meanwhile, which then waits for its press as ever.
extern "C" EMSCRIPTEN_KEEPALIVE void gameSetAside(int aside) {
  static bool setAside = false;
  if (!gEngine || gEnded) return;
  if (aside && !setAside && !gEngine->Paused()) {
    setAside = true;
    gEngine->Pause("page covered");
  } else if (!aside && setAside) {
    setAside = false;
    gEngine->Resume();
  }
}

void RunInBrowser(FrameLoop& loop, engine::SdlPlatform& platform, engine::Engine& engine) {
  gLoop = &loop;
  gEngine = &engine;
  gPlatform = &platform;
  FitWindowToPage();
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  EM_ASM({
    if (Module.onGameStart) Module.onGameStart();
  });
  // 0: at the browser's own frame rate; 1: main's stack (engine, loop) stays as it is.
  emscripten_set_main_loop(Frame, 0, 1);
  __builtin_unreachable();
}

}  // namespace app

#endif
