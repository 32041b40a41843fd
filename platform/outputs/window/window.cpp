#include "window.h"

#include "platform/host/x11_display.h"
#include "platform/keys/port_keys.h"
#include "platform/keys/sdl_keys.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/machine/output.h"
#include "platform/machine/pc.h"
#include "platform/machine/stats.h"
#include "platform/picture/scale.h"
#include "platform/picture/screenshot.h"
#include "window_fit.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Two ways to the screen: the GPU through SDL's renderer, or, where the only OpenGL is a
// software rasteriser (a machine without a GPU, Xvfb), the window's own framebuffer with the
// scaling done here, which costs a fraction of what the rasteriser does.
struct window_state {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;   // the framebuffer path
    scale_plan plan;                  // also what the surface holds, so only changed rows are drawn
    SDL_Rect surface_frame{};         // where the border was last drawn
    void* surface_pixels = nullptr;   // the surface that was drawn into
    int surface_w = 0, surface_h = 0;
    bool update_all = true;           // the window needs all of the surface, not only what changed
    SDL_Texture* picture = nullptr;   // the video memory through the DAC, one texel a pixel
    SDL_Texture* sharp = nullptr;     // the picture enlarged by whole multiples, nearest neighbour
    int picture_w = 0, picture_h = 0;
    int sharp_w = 0, sharp_h = 0;
    bool fullscreen = false;
    int display_hz = 0;
    int64_t last_slot = -1;           // the display refresh the last frame went out in
    bool swallowed[SDL_NUM_SCANCODES] = {};  // window keys whose release must not reach the port
    // What the window shows now: a frame that looks the same is not drawn again, and a
    // paused show is drawn again from it.
    std::vector<uint8_t> shown;
    vga_view shown_view{};
    bool stale = true;
    window_options options;
    char title[128] = "";
    // Whether the window is the size SDL takes it for is checked a moment after each change.
    uint64_t fit_due = 0;          // SDL_GetTicks64() of the next check, 0: none
    bool restore_due = false;      // the check after leaving fullscreen restores `windowed`
    SDL_Rect windowed{};           // place and size before fullscreen
    // The display went away: nothing may call SDL's video or Xlib again.
    bool lost = false;
    bool closing = false;             // inside window_close
    bool finishing = false;           // inside window_finish, with the program's status
    int finish_status = 0;
};

window_state win;
constexpr uint64_t fit_delay_ms = 250;

void toggle_fullscreen()
{
    if (!win.window)
        return;
    win.fullscreen = !win.fullscreen;
    if (win.fullscreen) {
        SDL_GetWindowPosition(win.window, &win.windowed.x, &win.windowed.y);
        SDL_GetWindowSize(win.window, &win.windowed.w, &win.windowed.h);
    }
    SDL_SetWindowFullscreen(win.window, win.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(win.fullscreen ? SDL_DISABLE : SDL_ENABLE);
    win.restore_due = !win.fullscreen;
    win.fit_due = SDL_GetTicks64() + fit_delay_ms;
    win.stale = true;
}

// A window manager answers a change in its own time; what it has not done by now, it will not.
void check_fit()
{
    if (!win.window || win.fit_due == 0 || SDL_GetTicks64() < win.fit_due)
        return;
    const bool restore = win.restore_due && win.windowed.w > 0;
    win.fit_due = 0;
    win.restore_due = false;
    if (fit_window(win.window, win.fullscreen, restore ? &win.windowed : nullptr))
        win.stale = true;
}

// Alt+Enter, F11 and the screenshot keys F12 and Shift+F12 belong to the window, not to the show.
bool is_window_key(const SDL_KeyboardEvent& key)
{
    if (key.keysym.scancode == SDL_SCANCODE_F11 || key.keysym.scancode == SDL_SCANCODE_F12)
        return true;
    return key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT) != 0;
}

// What the window shows: the last frame drawn, or before the first one the screen itself.
vga_view view_shown()
{
    return win.shown_view.width != 0 ? win.shown_view : vga_current_view();
}

void take_screenshot(bool raw)
{
    if (raw) {
        write_screenshot_raw(view_shown());
        return;
    }
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(win.window, &w, &h);
    write_screenshot_as_seen(view_shown(), w, h);
}

void do_window_key(const SDL_KeyboardEvent& key)
{
    if (key.repeat)
        return;
    if (key.keysym.scancode == SDL_SCANCODE_F12)
        take_screenshot((key.keysym.mod & KMOD_SHIFT) != 0);
    else
        toggle_fullscreen();
}

// The window's title tells the port's state: paused, muted, the volume just set.
void show_port_state()
{
    if (!win.window)
        return;
    // Composed on the stack: this runs at every touch point and allocates nothing.
    char state[96];
    describe_port_state(SDL_GetTicks64(), state, sizeof state);
    char title[sizeof win.title];
    std::snprintf(title, sizeof title, "QUOBIND%s%s", state[0] ? " - " : "", state);
    if (std::strcmp(title, win.title) != 0) {
        SDL_SetWindowTitle(win.window, title);
        std::memcpy(win.title, title, sizeof title);
    }
}

void destroy_textures()
{
    if (win.picture)
        SDL_DestroyTexture(win.picture);
    if (win.sharp)
        SDL_DestroyTexture(win.sharp);
    win.picture = win.sharp = nullptr;
    win.picture_w = win.picture_h = win.sharp_w = win.sharp_h = 0;
}

SDL_Rect to_sdl(const screen_rect& r) { return SDL_Rect{r.x, r.y, r.w, r.h}; }

void ensure_textures(int w, int h, const screen_rect& picture)
{
    if (w != win.picture_w || h != win.picture_h) {
        destroy_textures();
        win.picture = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_SetTextureScaleMode(win.picture, SDL_ScaleModeNearest);
        win.picture_w = w;
        win.picture_h = h;
    }
    const int sw = w * std::max(1, picture.w / w);
    const int sh = h * std::max(1, picture.h / h);
    if (sw != win.sharp_w || sh != win.sharp_h) {
        if (win.sharp)
            SDL_DestroyTexture(win.sharp);
        win.sharp = SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, sw, sh);
        if (win.sharp)
            SDL_SetTextureScaleMode(win.sharp, SDL_ScaleModeLinear);
        win.sharp_w = sw;
        win.sharp_h = sh;
    }
}

// The 256 colours the DAC shows, as 32-bit pixels of the window's format.
void make_colours(const vga_view& view, const SDL_PixelFormat* format, uint32_t* colours)
{
    make_screen_colours(view, colours);
    for (int i = 0; i < 256; ++i)
        colours[i] = SDL_MapRGB(format, static_cast<uint8_t>(colours[i] >> 16), static_cast<uint8_t>(colours[i] >> 8),
                                static_cast<uint8_t>(colours[i]));
}

void upload(const vga_view& view)
{
    uint32_t colours[256];
    make_screen_colours(view, colours);  // the texture is 32-bit RGB, its fourth byte unused
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(win.picture, nullptr, &texels, &pitch) != 0)
        return;
    for (int y = 0; y < view.height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + y * pitch);
        const uint8_t* src = view.pixels + static_cast<size_t>(y) * view.width;
        for (int x = 0; x < view.width; ++x)
            row[x] = colours[src[x]];
    }
    SDL_UnlockTexture(win.picture);
}

// On a display slower than the show, frames are dropped evenly: one a display refresh. A
// dropped frame is not taken as shown, so the next one draws whatever it holds.
bool due_for_display()
{
    if (win.display_hz <= 0 || win.display_hz >= 70)
        return true;
    const int64_t slot = SDL_GetTicks64() * win.display_hz / 1000;
    if (slot == win.last_slot)
        return false;
    win.last_slot = slot;
    return true;
}

// True when the renderer draws through OpenGL on a software rasteriser.
bool renderer_is_software_gl(SDL_Renderer* renderer)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0)
        return true;
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0 || SDL_strcmp(info.name, "software") == 0)
        return true;
    if (SDL_strncmp(info.name, "opengl", 6) != 0)
        return false;
    using get_string = const unsigned char* (*)(unsigned int);
    const auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = gl_get_string ? reinterpret_cast<const char*>(gl_get_string(0x1F01)) : nullptr;  // GL_RENDERER
    if (!name)
        return false;
    return SDL_strstr(name, "llvmpipe") || SDL_strstr(name, "softpipe") || SDL_strstr(name, "Software") ||
           SDL_strstr(name, "SWR");
}

// False when the machine plainly has no GPU to render with: on Linux, no render node. Then
// OpenGL could only be a software rasteriser, and loading one only to find that out costs
// more memory than the whole show.
bool may_have_gpu()
{
#ifdef __linux__
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
#else
    return true;
#endif
}

void choose_presentation()
{
    const char* forced = SDL_getenv("DEMO_PRESENTATION");  // "gpu" or "framebuffer", for measuring
    const bool want_gpu = forced && SDL_strcmp(forced, "gpu") == 0;
    const bool want_framebuffer = (forced && SDL_strcmp(forced, "framebuffer") == 0) || (!want_gpu && !may_have_gpu());
    if (!want_framebuffer) {
        win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED);
        if (win.renderer && !want_gpu && renderer_is_software_gl(win.renderer)) {
            SDL_DestroyRenderer(win.renderer);
            win.renderer = nullptr;
        }
    }
    if (!win.renderer)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void present_framebuffer(const vga_view& view)
{
    win.surface = SDL_GetWindowSurface(win.window);
    if (!win.surface || win.surface->format->BytesPerPixel != 4)
        return;
    screen_rect picture, frame;
    fit_screen(win.surface->w, win.surface->h, &picture, &frame);
    const SDL_Rect outline = to_sdl(frame);
    if (SDL_memcmp(&outline, &win.surface_frame, sizeof outline) != 0 || win.surface->pixels != win.surface_pixels ||
        win.surface->w != win.surface_w || win.surface->h != win.surface_h) {
        // A new or resized surface holds nothing of what was drawn.
        SDL_FillRect(win.surface, nullptr, SDL_MapRGB(win.surface->format, 0, 0, 0));
        forget_drawn(win.plan);
        win.surface_frame = outline;
        win.surface_pixels = win.surface->pixels;
        win.surface_w = win.surface->w;
        win.surface_h = win.surface->h;
        win.update_all = true;
    }
    uint32_t colours[256];
    make_colours(view, win.surface->format, colours);
    if (SDL_MUSTLOCK(win.surface))
        SDL_LockSurface(win.surface);
    const drawn_rows band = render_screen(view, win.plan, colours, static_cast<uint8_t*>(win.surface->pixels),
                                          win.surface->w, win.surface->h, win.surface->pitch);
    if (SDL_MUSTLOCK(win.surface))
        SDL_UnlockSurface(win.surface);
    // Only the rows that changed go to the display, unless it needs the whole window again.
    if (win.update_all) {
        SDL_UpdateWindowSurface(win.window);
        win.update_all = false;
    } else if (band.count > 0) {
        const SDL_Rect rows{0, band.first, win.surface->w, band.count};
        SDL_UpdateWindowSurfaceRects(win.window, &rows, 1);
    }
}

// Without a window the show cannot be watched: say so and end, as the other failures do.
[[noreturn]] void fail_without_window(const char* reason)
{
    std::fprintf(stderr, "Cannot open a window: %s\n", reason);
    std::fflush(stdout);
    std::_Exit(1);  // the music's thread may be running: leave without running destructors
}

// True when SDL_VIDEODRIVER, a comma-separated list, names the driver.
bool video_driver_asked_for(const char* driver)
{
    const char* list = SDL_getenv("SDL_VIDEODRIVER");
    const size_t length = SDL_strlen(driver);
    for (const char* p = list; p && *p;) {
        const char* end = SDL_strchr(p, ',');
        const size_t n = end ? static_cast<size_t>(end - p) : SDL_strlen(p);
        if (n == length && SDL_strncasecmp(p, driver, n) == 0)
            return true;
        p = end ? end + 1 : nullptr;
    }
    return false;
}

// With no display SDL falls back to a video driver that shows nothing, and the show would play
// to nobody; tests and headless use ask for such a driver by name.
void refuse_invisible_driver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                                      SDL_strcmp(driver, "evdev") == 0);
    if (invisible && !video_driver_asked_for(driver))
        fail_without_window("no display.");
}

// The display went away under the show (the X server killed, the user logged out). This runs
// inside Xlib, which must not be returned to; the show leaves from here through its exit path,
// as at a window close, with the window's functions doing nothing from now on.
void leave_without_display()
{
    win.lost = true;
    if (win.finishing) {
        std::fflush(stdout);
        std::_Exit(win.finish_status);  // everything else of the exit path is done
    }
    if (!win.closing) {
        machine_request_close();
        machine_touch();  // the exit path: it does not return
    }
    // Already on the way out, inside the window's own close: what can be done safely here.
    remove_swap_file();
    std::fflush(stdout);
    std::fprintf(stderr, "The display has gone.\n");
    std::_Exit(1);
}

void window_open()
{
    if (win.window || win.lost)
        return;
    // The window's class is the program's name, as its desktop entry says (SDL reads these
    // from the environment; one the user set stays).
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", win.options.class_name, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", win.options.class_name, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        fail_without_window(SDL_GetError());
    refuse_invisible_driver();
    win.window = SDL_CreateWindow("QUOBIND", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win.options.width,
                                  win.options.height,
                                  SDL_WINDOW_RESIZABLE | (win.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!win.window)
        fail_without_window(SDL_GetError());
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0)
        watch_x_connection(leave_without_display);
    choose_presentation();
    win.windowed = SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, win.options.width, win.options.height};
    win.fit_due = SDL_GetTicks64() + fit_delay_ms;
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(win.window, &mode) == 0)
        win.display_hz = mode.refresh_rate;
}

void window_close()
{
    win.stale = true;
    if (win.lost) {
        win.picture = win.sharp = nullptr;  // gone with the display, never to be destroyed
        win.renderer = nullptr;
        win.window = nullptr;
        win.surface = nullptr;
        return;
    }
    win.closing = true;
    destroy_textures();
    if (win.renderer)
        SDL_DestroyRenderer(win.renderer);
    if (win.window)
        SDL_DestroyWindow(win.window);
    win.renderer = nullptr;
    win.window = nullptr;
    win.surface = nullptr;
    win.surface_frame = SDL_Rect{};
    win.surface_pixels = nullptr;
    forget_drawn(win.plan);
    win.update_all = true;
    win.shown_view = vga_view{};
    win.title[0] = '\0';
    win.closing = false;
}

// Remembers the frame; false when the window already shows exactly this picture.
bool frame_changed(const vga_view& view)
{
    const size_t pixels = static_cast<size_t>(view.width) * view.height;
    const size_t size = pixels + 768 + 4;
    bool same = !win.stale && win.shown.size() == size;
    if (same) {
        const uint8_t* p = win.shown.data();
        same = std::memcmp(p, view.pixels, pixels) == 0 && std::memcmp(p + pixels, view.dac, 768) == 0 &&
               p[pixels + 768] == view.border && p[pixels + 769] == view.pixel_mask &&
               p[pixels + 770] == (view.width >> 8);
    }
    if (same)
        return false;
    win.shown.resize(size);
    std::memcpy(win.shown.data(), view.pixels, pixels);
    std::memcpy(win.shown.data() + pixels, view.dac, 768);
    win.shown[pixels + 768] = view.border;
    win.shown[pixels + 769] = view.pixel_mask;
    win.shown[pixels + 770] = static_cast<uint8_t>(view.width >> 8);
    win.shown_view = view;
    win.shown_view.pixels = win.shown.data();
    win.shown_view.dac = win.shown.data() + pixels;
    win.stale = false;
    return true;
}

void present_with_renderer(const vga_view& view)
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(win.renderer, &w, &h);
    screen_rect picture_area, frame_area;
    fit_screen(w, h, &picture_area, &frame_area);
    const SDL_Rect picture = to_sdl(picture_area), frame = to_sdl(frame_area);
    ensure_textures(view.width, view.height, picture_area);
    if (!win.picture)
        return;
    upload(view);

    SDL_SetRenderDrawColor(win.renderer, 0, 0, 0, 255);
    SDL_RenderClear(win.renderer);
    const uint8_t* border = view.dac + (view.border & view.pixel_mask) * 3;
    SDL_SetRenderDrawColor(win.renderer, dac_to_8bit(border[0]), dac_to_8bit(border[1]), dac_to_8bit(border[2]), 255);
    SDL_RenderFillRect(win.renderer, &frame);
    if (win.sharp && SDL_SetRenderTarget(win.renderer, win.sharp) == 0) {
        SDL_RenderCopy(win.renderer, win.picture, nullptr, nullptr);
        SDL_SetRenderTarget(win.renderer, nullptr);
        SDL_RenderCopy(win.renderer, win.sharp, nullptr, &picture);
    } else {
        SDL_RenderCopy(win.renderer, win.picture, nullptr, &picture);
    }
    SDL_RenderPresent(win.renderer);
}

void draw(const vga_view& view)
{
    if (win.renderer)
        present_with_renderer(view);
    else
        present_framebuffer(view);
}

void window_present(int64_t, const vga_view& view, clock_time, clock_time)
{
    if (!win.window || win.lost || view.width == 0 || !due_for_display() || !frame_changed(view))
        return;
    const clock_time start = clock_now();
    draw(view);
    stats_presented(start, clock_now());
}

// A paused show presents no frames: the window draws what it shows again when it has to
// (resized, exposed, fullscreen toggled).
void redraw_while_paused()
{
    if (!win.window || !win.stale || !machine_is_paused() || win.shown_view.width == 0)
        return;
    win.stale = false;
    draw(win.shown_view);
}

// The port's keys (platform/keys/port_keys.h): true when the press was one of them.
bool take_port_key(const SDL_KeyboardEvent& key)
{
    const port_key action = find_port_key(key.keysym.sym, key.keysym.mod);
    if (action == port_key::none)
        return false;
    // Held down, only the volume keys go on stepping.
    if (!key.repeat || action == port_key::volume_down || action == port_key::volume_up)
        apply_port_key(action, SDL_GetTicks64());
    return true;
}

void window_pump_events()
{
    if (win.lost)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            machine_request_close();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = event.key.keysym.scancode;
            if (event.type == SDL_KEYDOWN && is_window_key(event.key)) {
                do_window_key(event.key);
                win.swallowed[code] = true;
                break;
            }
            if (event.type == SDL_KEYDOWN && take_port_key(event.key)) {
                win.swallowed[code] = true;
                break;
            }
            if (event.type == SDL_KEYUP && win.swallowed[code]) {
                win.swallowed[code] = false;
                break;
            }
            send_sdl_key(code, event.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                machine_request_close();
            else
                win.stale = win.update_all = true;  // exposed, resized, moved: show the next frame whole
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && win.fit_due == 0)
                win.fit_due = SDL_GetTicks64() + fit_delay_ms;
            break;
        default:
            break;
        }
    }
    check_fit();
    show_port_state();
    redraw_while_paused();
}

void window_set_mode(vga_mode mode)
{
    if (mode == vga_mode::text) {
        window_close();
        return;
    }
    const bool opening = !win.window;
    window_open();
    // A mode set shows its cleared screen at once, as the card does: the new window has a
    // picture before the show has drawn its first frame.
    if (opening)
        window_present(-1, vga_current_view(), 0, 0);
}

void window_finish(int status)
{
    if (win.lost) {
        std::fflush(stdout);
        std::_Exit(status);  // not even SDL's shutdown may talk to the display now
    }
    win.finishing = true;
    win.finish_status = status;
    window_close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    win.finishing = false;
}

}  // namespace

const machine_output* window_output(const window_options& options)
{
    static const machine_output output{
        window_set_mode, window_present, nullptr, window_pump_events, nullptr, nullptr, nullptr, window_finish,
    };
    win.options = options;
    win.fullscreen = options.fullscreen;
    return &output;
}

const machine_output* window_output() { return window_output(window_options{}); }
