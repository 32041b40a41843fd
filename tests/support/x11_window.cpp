// Finds the show's window on an X display and closes it the way a window manager would, for
// the tests that run the show in real time under Xvfb. NAME matches a window whose title
// begins with it.
//   x11-window size NAME SECONDS   waits for a window called NAME, prints WIDTHxHEIGHT
//   x11-window close NAME          asks it to close (WM_DELETE_WINDOW)
//   x11-window title NAME          prints its title
//   x11-window place NAME          prints where it is on the screen and its size: X,Y WxH
//   x11-window class NAME          prints its class (the second string of WM_CLASS)
//   x11-window key NAME KEY        presses and releases KEY in it: an X key name, after
//                                  "ctrl+" or "shift+" to hold those down with it (ctrl+q)
//   x11-window pointer NAME X Y    moves the pointer to X, Y in it, and prints what the
//                                  pointer shows there: "shown", or "hidden" for a cursor
//                                  with no visible pixel
//   x11-window cursor NAME         prints what the pointer shows where it is now
//   x11-window pixels NAME X Y...  prints the colour of each pixel X, Y of it as RRGGBB, all
//                                  from one picture of the window
//   x11-window picture NAME FILE   writes what the window shows to FILE, a binary PPM
//   x11-window icon NAME FILE      prints the size of the first icon of its _NET_WM_ICON, and
//                                  writes that icon's pixels to FILE as bytes R, G, B, A
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

Window find_window(Display* display, Window root, const char* name)
{
    char* window_name = nullptr;
    if (XFetchName(display, root, &window_name) && window_name) {
        const bool match = std::strncmp(window_name, name, std::strlen(name)) == 0;
        XFree(window_name);
        if (match)
            return root;
    }
    Window parent = 0, top = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &top, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = find_window(display, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

// Sends one key event to the window, with the modifiers in `state`.
void send_key(Display* display, Window window, KeyCode code, bool press, unsigned state)
{
    XEvent event{};
    event.xkey.type = press ? KeyPress : KeyRelease;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.subwindow = None;
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = code;
    event.xkey.state = state;
    XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, &event);
}

// KEY with "ctrl+" or "shift+" before it (or both) holds those down around it.
bool press_key(Display* display, Window window, const char* key)
{
    struct modifier {
        const char* prefix;
        KeySym key;
        unsigned mask;
    };
    const modifier modifiers[] = {{"ctrl+", XK_Control_L, ControlMask}, {"shift+", XK_Shift_L, ShiftMask}};
    std::vector<KeyCode> held;
    unsigned state = 0;
    for (bool found = true; found;) {
        found = false;
        for (const modifier& m : modifiers)
            if (std::strncmp(key, m.prefix, std::strlen(m.prefix)) == 0) {
                key += std::strlen(m.prefix);
                held.push_back(XKeysymToKeycode(display, m.key));
                send_key(display, window, held.back(), true, state);
                state |= m.mask;
                found = true;
            }
    }
    const KeySym symbol = XStringToKeysym(key);
    const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
    if (code != 0) {
        send_key(display, window, code, true, state);
        send_key(display, window, code, false, state);
    }
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        send_key(display, window, *it, false, state);
    XFlush(display);
    return code != 0;
}

// A window found may be gone by the next request (SDL re-creates its window for OpenGL):
// errors are noted instead of ending the program, and the search starts again.
bool window_gone = false;

int note_error(Display*, XErrorEvent*)
{
    window_gone = true;
    return 0;
}

// "hidden" when the cursor the display shows now has no pixel that is not transparent.
const char* cursor_shown(Display* display)
{
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image)
        return "unknown";
    bool visible = false;
    for (int i = 0; i < image->width * image->height && !visible; ++i)
        visible = (image->pixels[i] >> 24) != 0;
    XFree(image);
    return visible ? "shown" : "hidden";
}

// The first icon of the window's _NET_WM_ICON (width, height, then ARGB pixels), to `path`.
bool write_icon(Display* display, Window window, const char* path)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, window, icon, 0, 1 << 24, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success || !data)
        return false;
    const long* values = reinterpret_cast<const long*>(data);  // format 32 comes as longs
    const unsigned long width = count >= 2 ? static_cast<unsigned long>(values[0]) : 0;
    const unsigned long height = count >= 2 ? static_cast<unsigned long>(values[1]) : 0;
    const bool whole = format == 32 && width > 0 && count >= 2 + width * height;
    FILE* out = whole ? std::fopen(path, "wb") : nullptr;
    if (out) {
        for (unsigned long i = 0; i < width * height; ++i) {
            const unsigned long argb = static_cast<unsigned long>(values[2 + i]);
            const unsigned char rgba[4] = {static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                                           static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24)};
            std::fwrite(rgba, 1, 4, out);
        }
        std::fclose(out);
        std::printf("%lux%lu\n", width, height);
    }
    XFree(data);
    return out != nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 3;
    const char* command = argv[1];
    const char* name = argv[2];
    const bool takes_more =
        std::strcmp(command, "key") == 0 || std::strcmp(command, "pointer") == 0 ||
                            std::strcmp(command, "icon") == 0 || std::strcmp(command, "pixels") == 0 ||
                            std::strcmp(command, "picture") == 0;
    const double seconds = argc > 3 && !takes_more ? std::atof(argv[3]) : 0;
    XSetErrorHandler(note_error);
    Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    XWindowAttributes attributes{};
    for (;;) {
        window_gone = false;
        window = find_window(display, DefaultRootWindow(display), name);
        if (window) {
            XGetWindowAttributes(display, window, &attributes);
            XSync(display, False);
            if (!window_gone)
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (std::strcmp(command, "size") == 0) {
        std::printf("%dx%d\n", attributes.width, attributes.height);
    } else if (std::strcmp(command, "close") == 0) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    } else if (std::strcmp(command, "place") == 0) {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        std::printf("%d,%d %dx%d\n", x, y, attributes.width, attributes.height);
    } else if (std::strcmp(command, "title") == 0) {
        char* title = nullptr;
        if (!XFetchName(display, window, &title) || !title)
            return 1;
        std::printf("%s\n", title);
        XFree(title);
    } else if (std::strcmp(command, "class") == 0) {
        XClassHint hint{};
        if (!XGetClassHint(display, window, &hint))
            return 1;
        std::printf("%s\n", hint.res_class);
        XFree(hint.res_name);
        XFree(hint.res_class);
    } else if (std::strcmp(command, "pointer") == 0 && argc > 4) {
        XWarpPointer(display, None, window, 0, 0, 0, 0, std::atoi(argv[3]), std::atoi(argv[4]));
        XSync(display, False);
        std::printf("%s\n", cursor_shown(display));
    } else if (std::strcmp(command, "cursor") == 0) {
        std::printf("%s\n", cursor_shown(display));
    } else if (std::strcmp(command, "pixels") == 0 && argc > 4) {
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (!image)
            return 1;
        for (int i = 3; i + 1 < argc; i += 2) {
            const unsigned long pixel = XGetPixel(image, std::atoi(argv[i]), std::atoi(argv[i + 1]));
            std::printf("%s%06lx", i > 3 ? " " : "", pixel & 0xFFFFFF);
        }
        std::printf("\n");
        XDestroyImage(image);
    } else if (std::strcmp(command, "picture") == 0 && argc > 3) {
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        FILE* out = image ? std::fopen(argv[3], "wb") : nullptr;
        if (!out)
            return 1;
        std::fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                              static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel)};
                std::fwrite(rgb, 1, 3, out);
            }
        std::fclose(out);
        XDestroyImage(image);
    } else if (std::strcmp(command, "icon") == 0 && argc > 3) {
        if (!write_icon(display, window, argv[3]))
            return 1;
    } else if (std::strcmp(command, "key") == 0 && argc > 3) {
        if (!press_key(display, window, argv[3]))
            return 2;
    } else {
        return 2;
    }
    XCloseDisplay(display);
    return 0;
}
