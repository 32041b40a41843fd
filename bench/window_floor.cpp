// The floors the window is measured against: bare SDL2 programs on the window's own path (the
// window's framebuffer, no renderer), sharing none of the show's code.
//   window_floor first                       opens the 960x720 window, shows one black frame, ends
//   window_floor rows SECONDS [FRAMES [WxH]]  shows a moving 320x200 picture for SECONDS at the
//       320x200 mode's 70.086 frames a second, FRAMES of them spread evenly (default or 0: every
//       one), scaled by nearest neighbour in a window of WxH (default 960x720): each source
//       row converted once through the 256 colours, then copied to the rows it repeats in.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int src_w = 320, src_h = 200;
int window_w = 960, window_h = 720;

SDL_Window* open_window()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return nullptr;
    return SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_w, window_h,
                            SDL_WINDOW_RESIZABLE);
}

void pump_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
}

// Converts each source row once and copies it to the output rows that repeat it.
void scale_nearest(const uint8_t* pixels, const uint32_t* colours, SDL_Surface* surface, const SDL_Rect& picture,
                   const std::vector<int>& column)
{
    auto row_at = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + (picture.y + y) * surface->pitch) +
               picture.x;
    };
    int y = 0;
    for (int sy = 0; sy < src_h; ++sy) {
        uint32_t* first = row_at(y);
        const uint8_t* src = pixels + sy * src_w;
        for (int x = 0; x < picture.w; ++x)
            first[x] = colours[src[column[x]]];
        for (++y; y < picture.h && y * src_h / picture.h == sy; ++y)
            std::memcpy(row_at(y), first, static_cast<size_t>(picture.w) * 4);
    }
}

int show_rows(double seconds, long frames)
{
    SDL_Window* window = open_window();
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->format->BytesPerPixel != 4)
        return 1;
    // The picture's place as the show's window has it: 4:3 inside a border of 1/64.
    // (Where the window came out smaller than asked, as the display's size allows.)
    const int sw = surface->w, sh = surface->h;
    const int pw = static_cast<int>(std::min(sw / (1.0 + 2.0 / 64), sh / (0.75 + 2.0 / 64)));
    const SDL_Rect picture{(sw - pw) / 2, (sh - pw * 3 / 4) / 2, pw, pw * 3 / 4};
    std::vector<int> column(static_cast<size_t>(picture.w));
    for (int x = 0; x < picture.w; ++x)
        column[x] = x * src_w / picture.w;
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = SDL_MapRGB(surface->format, static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                                static_cast<uint8_t>(255 - i));
    // A picture twice as tall as the screen, scrolled a row a frame, so that every row changes.
    std::vector<uint8_t> pattern(static_cast<size_t>(src_w) * src_h * 2);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>((i % src_w) ^ (i / src_w) * 3);
    const auto period = std::chrono::nanoseconds(359200LL * 40000 / 1007);
    const long retraces = static_cast<long>(seconds * 1e9 / static_cast<double>(period.count()));
    if (frames <= 0 || frames > retraces)
        frames = retraces;
    const auto start = std::chrono::steady_clock::now();
    long shown = 0;
    for (long n = 0; n < retraces; ++n) {
        std::this_thread::sleep_until(start + n * period);
        pump_events();
        if ((n + 1) * frames / retraces == shown)
            continue;
        ++shown;
        scale_nearest(pattern.data() + static_cast<size_t>(n % src_h) * src_w, colours, surface, picture, column);
        SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int show_first()
{
    SDL_Window* window = open_window();
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface)
        return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "first") == 0)
        return show_first();
    if (argc >= 3 && std::strcmp(argv[1], "rows") == 0) {
        if (argc >= 5 && (std::sscanf(argv[4], "%dx%d", &window_w, &window_h) != 2 || window_w < 64 || window_h < 48)) {
            std::fprintf(stderr, "window_floor: bad size %s\n", argv[4]);
            return 2;
        }
        return show_rows(std::atof(argv[2]), argc >= 4 ? std::atol(argv[3]) : 0);
    }
    std::fprintf(stderr, "usage: window_floor first | rows SECONDS [FRAMES [WxH]]\n");
    return 2;
}
