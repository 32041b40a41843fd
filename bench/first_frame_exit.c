/* Preloaded into a program (LD_PRELOAD) to time its first picture from outside: the process
 * ends right after its first present has reached the display, so the run's wall time is the
 * time from exec to the first presented frame. Works for any SDL2 program on the window's
 * framebuffer or through SDL's renderer. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Rect SDL_Rect;

int SDL_UpdateWindowSurface(SDL_Window* window)
{
    int (*real)(SDL_Window*) = (int (*)(SDL_Window*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    real(window);
    _exit(0);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count)
{
    int (*real)(SDL_Window*, const SDL_Rect*, int) =
        (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    real(window, rects, count);
    _exit(0);
}

void SDL_RenderPresent(SDL_Renderer* renderer)
{
    void (*real)(SDL_Renderer*) = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    _exit(0);
}
