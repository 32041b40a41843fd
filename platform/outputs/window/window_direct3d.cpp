// Whether SDL's Direct3D renderer draws on the CPU. Windows without a GPU driver (virtual
// machines, remote desktops, a fresh install) renders Direct3D with Microsoft's Basic Render
// Driver, whose adapter is Microsoft's own; Wine renders it with the host's OpenGL, and makes
// up the adapter's description (a GeForce, whatever the host has), so under Wine the host's
// OpenGL renderer is asked instead.
#include "window_draw.h"

#include <SDL_system.h>

#include <d3d11.h>
#include <d3d9.h>
#include <dxgi.h>
#include <windows.h>

namespace {

constexpr UINT microsoft_vendor = 0x1414;  // the Basic Render Driver, WARP, the remote display adapter

bool running_under_wine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Under Wine: whether the host has a GPU's render node (/dev/dri/renderD*, as Wine names it
// with the drive it maps the host's root to); true when that cannot be told.
bool host_has_render_node()
{
    using to_windows_name = WCHAR*(CDECL*)(const char*);
    const auto convert = reinterpret_cast<to_windows_name>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    WCHAR* nodes = convert ? convert("/dev/dri/renderD*") : nullptr;
    if (!nodes)
        return true;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(nodes, &found);
    HeapFree(GetProcessHeap(), 0, nodes);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

// Under Wine: the host's OpenGL renderer, from a hidden window of its own.
bool host_opengl_is_software()
{
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe)
        return false;
    const SDL_GLContext context = SDL_GL_CreateContext(probe);
    const bool software = context && is_software_gl_name(current_gl_renderer());
    if (context)
        SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(probe);
    return software;
}

bool adapter_is_software(UINT vendor, const char* description)
{
    return vendor == microsoft_vendor || SDL_strstr(description, "Basic Render") ||
           is_software_gl_name(description) || SDL_strstr(description, "SwiftShader");
}

bool direct3d9_is_software(SDL_Renderer* renderer)
{
    IDirect3DDevice9* device = SDL_RenderGetD3D9Device(renderer);  // with a reference for us
    if (!device)
        return false;
    bool software = false;
    IDirect3D9* d3d = nullptr;
    D3DDEVICE_CREATION_PARAMETERS created{};
    D3DADAPTER_IDENTIFIER9 adapter{};
    if (SUCCEEDED(device->GetDirect3D(&d3d)) && SUCCEEDED(device->GetCreationParameters(&created)) &&
        SUCCEEDED(d3d->GetAdapterIdentifier(created.AdapterOrdinal, 0, &adapter)))
        software = adapter_is_software(adapter.VendorId, adapter.Description);
    if (d3d)
        d3d->Release();
    device->Release();
    return software;
}

bool direct3d11_is_software(SDL_Renderer* renderer)
{
    ID3D11Device* device = SDL_RenderGetD3D11Device(renderer);  // with a reference for us
    if (!device)
        return false;
    bool software = false;
    IDXGIDevice* dxgi = nullptr;
    IDXGIAdapter* adapter = nullptr;
    DXGI_ADAPTER_DESC desc{};
    if (SUCCEEDED(device->QueryInterface(__uuidof(IDXGIDevice), reinterpret_cast<void**>(&dxgi))) &&
        SUCCEEDED(dxgi->GetAdapter(&adapter)) && SUCCEEDED(adapter->GetDesc(&desc))) {
        char description[128 * 3];
        WideCharToMultiByte(CP_UTF8, 0, desc.Description, -1, description, sizeof description, nullptr, nullptr);
        software = adapter_is_software(desc.VendorId, description);
    }
    if (adapter)
        adapter->Release();
    if (dxgi)
        dxgi->Release();
    device->Release();
    return software;
}

}  // namespace

bool wine_draws_direct3d_in_software()
{
    if (!running_under_wine())
        return false;
    return !host_has_render_node() || host_opengl_is_software();
}

bool direct3d_is_software(SDL_Renderer* renderer, const char* name)
{
    if (running_under_wine())
        return false;  // asked of the host before the renderer was made
    if (SDL_strcmp(name, "direct3d") == 0)
        return direct3d9_is_software(renderer);
    if (SDL_strcmp(name, "direct3d11") == 0)
        return direct3d11_is_software(renderer);
    return false;  // Direct3D 12, only when SDL_RENDER_DRIVER asks for it
}
