/* The video subsystem is left out of the browser page's SDL (the page draws on its canvas
   itself). The core's few calls into it find no video device, no window, no message box. */
#include "SDL_internal.h"
#include "video/SDL_sysvideo.h"

SDL_VideoDevice *SDL_GetVideoDevice(void) { return NULL; }
SDL_Window *SDL_GetFocusWindow(void) { return NULL; }
void SDL_MinimizeWindow(SDL_Window *window) { (void)window; }
void SDL_RestoreWindow(SDL_Window *window) { (void)window; }
void SDL_ToggleDragAndDropSupport(void) {}

int SDL_ShowMessageBox(const SDL_MessageBoxData *data, int *button)
{
    (void)data;
    (void)button;
    return SDL_SetError("No message boxes in the browser page");
}
