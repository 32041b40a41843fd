// The window drawn by the GPU through SDL's renderer.

#include "window_draw.h"
#include "window_status.h"

#include "platform/picture/row_threads.h"
#include "platform/picture/scale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// The picture's way to the screen: video memory through the DAC into one texture, enlarged
// by whole multiples into another (nearest neighbour), which the GPU scales smoothly.
struct gpu_textures {
    SDL_Texture* picture = nullptr;   // the video memory through the DAC, one texel a pixel
    SDL_Texture* sharp = nullptr;     // the picture enlarged by whole multiples, nearest neighbour
    int picture_w = 0, picture_h = 0;
    int sharp_w = 0, sharp_h = 0;
    std::vector<uint32_t> mixed;      // two frames mixed, for blended motion
    void (*finish)() = nullptr;       // OpenGL's glFinish, when the renderer draws with it
    SDL_Texture* crt = nullptr;       // the picture at its size on the screen, drawn with the CRT look here
    int crt_w = 0, crt_h = 0;
    compose_plan crt_plan;
};

gpu_textures gpu;

void destroy_textures()
{
    if (gpu.picture)
        SDL_DestroyTexture(gpu.picture);
    if (gpu.sharp)
        SDL_DestroyTexture(gpu.sharp);
    if (gpu.crt)
        SDL_DestroyTexture(gpu.crt);
    gpu.picture = gpu.sharp = gpu.crt = nullptr;
    gpu.picture_w = gpu.picture_h = gpu.sharp_w = gpu.sharp_h = gpu.crt_w = gpu.crt_h = 0;
}

// The CRT look, drawn on the processor into a texture the size of the picture on the screen
// (the same code as the framebuffer's): false when there is none.
bool upload_crt(SDL_Renderer* renderer, const shown_picture& shown, const screen_rect& picture)
{
    if (picture.w != gpu.crt_w || picture.h != gpu.crt_h) {
        if (gpu.crt)
            SDL_DestroyTexture(gpu.crt);
        gpu.crt = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, picture.w, picture.h);
        gpu.crt_w = picture.w;
        gpu.crt_h = picture.h;
    }
    void* texels = nullptr;
    int pitch = 0;
    if (!gpu.crt || SDL_LockTexture(gpu.crt, nullptr, &texels, &pitch) != 0)
        return false;
    gpu.crt_plan.crt.parts = row_thread_parts();
    draw_crt_picture(shown, colour_map{}, gpu.crt_plan, static_cast<uint8_t*>(texels), picture.w, picture.h, pitch);
    SDL_UnlockTexture(gpu.crt);
    return true;
}

SDL_Rect to_sdl(const screen_rect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

void ensure_textures(SDL_Renderer* renderer, int w, int h, const screen_rect& picture)
{
    if (w != gpu.picture_w || h != gpu.picture_h) {
        destroy_textures();
        gpu.picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_SetTextureScaleMode(gpu.picture, SDL_ScaleModeNearest);
        gpu.picture_w = w;
        gpu.picture_h = h;
    }
    const int sw = w * std::max(1, picture.w / w);
    const int sh = h * std::max(1, picture.h / h);
    if (sw != gpu.sharp_w || sh != gpu.sharp_h) {
        if (gpu.sharp)
            SDL_DestroyTexture(gpu.sharp);
        gpu.sharp = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, sw, sh);
        if (gpu.sharp)
            SDL_SetTextureScaleMode(gpu.sharp, SDL_ScaleModeLinear);
        gpu.sharp_w = sw;
        gpu.sharp_h = sh;
    }
}

// The picture through the DAC into the texture (32-bit RGB, its fourth byte unused), or two
// frames mixed, or the gentle mode's picture.
void upload(const shown_picture& shown)
{
    const vga_view& view = shown.frame;
    uint32_t colours[256];
    make_screen_colours(view, colours);
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(gpu.picture, nullptr, &texels, &pitch) != 0)
        return;
    if (shown.older_weight > 0 || shown.softened) {
        const uint32_t* pixels = shown.softened;
        if (!pixels) {
            uint32_t older_colours[256];
            make_screen_colours(shown.older, older_colours);
            gpu.mixed.resize(static_cast<size_t>(view.width) * view.height);
            mix_screens(shown.older, older_colours, view, colours, shown.older_weight, gpu.mixed.data());
            pixels = gpu.mixed.data();
        }
        for (int y = 0; y < view.height; ++y)
            std::memcpy(static_cast<uint8_t*>(texels) + y * pitch, pixels + static_cast<size_t>(y) * view.width,
                        static_cast<size_t>(view.width) * 4);
    } else {
        for (int y = 0; y < view.height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
            const uint8_t* src = view.pixels + static_cast<size_t>(y) * view.width;
            for (int x = 0; x < view.width; ++x)
                row[x] = colours[src[x]];
        }
    }
    SDL_UnlockTexture(gpu.picture);
}

}  // namespace

// True for the name OpenGL gives its renderer when it is a rasteriser on the CPU: Mesa's
// llvmpipe, softpipe and swrast, OpenSWR, and Windows' own OpenGL 1.1 ("GDI Generic").
bool is_software_gl_name(const char* name)
{
    return name && (SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "Software") ||
                    SDL_strstr(name, "SWR") || SDL_strstr(name, "GDI Generic"));
}

// The current OpenGL context's renderer name, or null.
const char* current_gl_renderer()
{
    using get_string = const unsigned char* (*)(unsigned int);
    const auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    return gl_get_string ? reinterpret_cast<const char*>(gl_get_string(0x1F01)) : nullptr;  // GL_RENDERER
}

namespace {

// True when the renderer draws on the CPU: SDL's own software renderer, OpenGL on a software
// rasteriser, or Direct3D on one (window_direct3d.cpp).
bool renderer_is_software(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return true;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || SDL_strcmp(info.name, "software") == 0)
        return true;
    if (SDL_strncmp(info.name, "opengl", 6) == 0)
        return is_software_gl_name(current_gl_renderer());
#ifdef _WIN32
    if (SDL_strncmp(info.name, "direct3d", 8) == 0)
        return direct3d_is_software(renderer, info.name);
#endif
    return false;
}

// False when the machine plainly has no GPU to render with: on Linux, no render node. Then
// OpenGL could only be a software rasteriser, and loading one only to find that out costs
// more memory than the whole show. Under Wine, Direct3D draws through the host's OpenGL, and a
// Direct3D renderer made on the window only to be given up leaves the window's own drawing
// dearer: the host is asked first (window_direct3d.cpp).
bool may_have_gpu()
{
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
#elif defined(_WIN32)
    return !wine_draws_direct3d_in_software();
#else
    return true;
#endif
}

}  // namespace

SDL_Renderer* open_gpu_drawing(SDL_Window* window)
{
    const char* forced = SDL_getenv("DEMO_PRESENTATION");  // "gpu" or "framebuffer", for measuring
    const bool want_gpu = forced && SDL_strcmp(forced, "gpu") == 0;
    const bool want_framebuffer = (forced && SDL_strcmp(forced, "framebuffer") == 0) || (!want_gpu && !may_have_gpu());
    SDL_Renderer* renderer = nullptr;
    if (!want_framebuffer) {
        // With vsync the present returns at the display's refresh: its time keeps the window's
        // refresh clock in phase (window_refresh.cpp).
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer && !want_gpu && renderer_is_software(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_RendererInfo info;
    const bool gl = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && SDL_strncmp(info.name, "opengl", 6) == 0;
    gpu.finish = gl ? reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish")) : nullptr;
    return renderer;
}

bool renderer_waits_for_refresh(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

void draw_with_renderer(SDL_Renderer* renderer, const shown_picture& shown)
{
    const vga_view& view = shown.frame;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    screen_rect picture_area, frame_area;
    fit_screen(w, h, &picture_area, &frame_area);
    const SDL_Rect picture = to_sdl(picture_area);
    ensure_textures(renderer, view.width, view.height, picture_area);
    if (!gpu.picture)
        return;
    const bool crt = picture_area.w > 0 && draws_as_crt(shown, picture_area.h) && upload_crt(renderer, shown, picture_area);
    if (!crt)
        upload(shown);

    // The border's colour fills the whole window around the picture, as a monitor's overscan
    // fills the screen: no black slivers where the window is not exactly 4:3.
    const uint8_t* border = view.dac + (view.border & view.pixel_mask) * 3;
    SDL_SetRenderDrawColor(renderer, dac_to_8bit(border[0]), dac_to_8bit(border[1]), dac_to_8bit(border[2]), 255);
    SDL_RenderClear(renderer);
    if (crt) {
        SDL_RenderCopy(renderer, gpu.crt, nullptr, &picture);
    } else if (gpu.sharp && SDL_SetRenderTarget(renderer, gpu.sharp) == 0) {
        SDL_RenderCopy(renderer, gpu.picture, nullptr, nullptr);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, gpu.sharp, nullptr, &picture);
    } else {
        SDL_RenderCopy(renderer, gpu.picture, nullptr, &picture);
    }
    draw_status_with_renderer(renderer, picture_area);
    SDL_RenderPresent(renderer);
    // OpenGL queues the swap and returns; waiting for it to be done returns at the refresh it
    // went out at, whose time the window's refresh clock takes.
    if (gpu.finish)
        gpu.finish();
}

void close_gpu_drawing(SDL_Renderer* renderer, bool lost)
{
    forget_status_texture(lost);
    if (lost) {
        gpu.picture = gpu.sharp = gpu.crt = nullptr;  // gone with the display, never to be destroyed
        gpu.picture_w = gpu.picture_h = gpu.sharp_w = gpu.sharp_h = gpu.crt_w = gpu.crt_h = 0;
        return;
    }
    destroy_textures();
    if (renderer)
        SDL_DestroyRenderer(renderer);
}
