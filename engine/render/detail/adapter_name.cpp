#include "engine/render/detail/adapter_name.h"

#include <cstring>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <d3d11.h>
#include <d3d9.h>
#include <dxgi.h>
#include <windows.h>
#endif

namespace engine::detail {
namespace {

std::string GlRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

#ifdef _WIN32

// Wine draws Direct3D through the system's OpenGL and names a made-up card for it (an
// "NVIDIA GeForce GTX 470" over Mesa's llvmpipe): there OpenGL tells what really draws.
bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string GlRendererOfAHiddenWindow() {
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return "";
  SDL_GLContext context = SDL_GL_CreateContext(window);
  std::string name = context ? GlRendererName() : "";
  if (context) SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return name;
}

std::string Direct3D9AdapterName(SDL_Renderer* renderer) {
  IDirect3DDevice9* device = SDL_RenderGetD3D9Device(renderer);
  if (!device) return "";
  std::string name;
  IDirect3D9* d3d = nullptr;
  D3DDEVICE_CREATION_PARAMETERS made{};
  if (SUCCEEDED(device->GetDirect3D(&d3d)) && SUCCEEDED(device->GetCreationParameters(&made))) {
    D3DADAPTER_IDENTIFIER9 id{};
    if (SUCCEEDED(d3d->GetAdapterIdentifier(made.AdapterOrdinal, 0, &id))) name = id.Description;
  }
  if (d3d) d3d->Release();
  device->Release();  // SDL_RenderGetD3D9Device adds a reference
  return name;
}

std::string Direct3D11AdapterName(SDL_Renderer* renderer) {
  ID3D11Device* device = SDL_RenderGetD3D11Device(renderer);
  if (!device) return "";
  std::string name;
  IDXGIDevice* dxgi = nullptr;
  IDXGIAdapter* adapter = nullptr;
  DXGI_ADAPTER_DESC desc{};
  if (SUCCEEDED(device->QueryInterface(__uuidof(IDXGIDevice), reinterpret_cast<void**>(&dxgi))) &&
      SUCCEEDED(dxgi->GetAdapter(&adapter)) && SUCCEEDED(adapter->GetDesc(&desc))) {
    char utf8[sizeof desc.Description * 2] = {};
    WideCharToMultiByte(CP_UTF8, 0, desc.Description, -1, utf8, sizeof utf8 - 1, nullptr, nullptr);
    name = utf8;
  }
  if (adapter) adapter->Release();
  if (dxgi) dxgi->Release();
  device->Release();
  return name;
}

#endif

}  // namespace

std::optional<std::string> AdapterBeforeMaking() {
#ifdef _WIN32
  if (UnderWine()) {
    const std::string gl = GlRendererOfAHiddenWindow();
    if (!gl.empty()) return gl + " under Wine";
  }
#endif
  return std::nullopt;
}

std::string AdapterName(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "";
  if (std::strncmp(info.name, "opengl", 6) == 0) return GlRendererName();
#ifdef _WIN32
  const bool direct3d = std::strncmp(info.name, "direct3d", 8) == 0;
  if (direct3d && UnderWine()) {
    const std::string gl = GlRendererOfAHiddenWindow();
    if (!gl.empty()) return gl + " under Wine";
  }
  if (std::strcmp(info.name, "direct3d") == 0) return Direct3D9AdapterName(renderer);
  if (std::strcmp(info.name, "direct3d11") == 0) return Direct3D11AdapterName(renderer);
#endif
  return "";
}

}  // namespace engine::detail
