// The console on Windows, where the console's own events stand for the signals: Ctrl+C,
// Ctrl+Break and the console window's close take the exit path at the next touch point. A
// program without a console of its own (demo.exe started from Explorer) writes to the console
// it was started from, when there is one; with none, what it writes is kept (unread_output.cpp).
#include "platform/host/signals.h"

#include "unread_output.h"

#include <windows.h>

#include <cstdio>

namespace {

void (*exit_handler)() = nullptr;

BOOL WINAPI on_console_event(DWORD event)
{
    exit_handler();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // The console is closing (or the session ending): the process ends as soon as this
    // returns, so hold on while the main thread takes the exit path, which ends the process.
    // Windows itself allows five seconds.
    Sleep(5000);
    return TRUE;
}

// Output sent to a file, a pipe or NUL stays there; a console handle is no redirection.
bool is_redirected(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN &&
           !GetConsoleMode(handle, &mode);
}

// A program without a console of its own takes that of the process that started it, if it has
// one: its Ctrl+C and close then reach the show, and what is not redirected is written there.
// Started from Explorer it has none, and nobody would read what it writes.
void use_parent_console()
{
    const bool out = is_redirected(STD_OUTPUT_HANDLE), err = is_redirected(STD_ERROR_HANDLE);
    if (GetConsoleWindow())
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        if (!out && !err)
            keep_unread_output();
        return;
    }
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}

// Before main, so that whatever a program prints before the machine starts (its options'
// help and errors) reaches the console too.
[[maybe_unused]] const bool console_taken = (use_parent_console(), true);

}  // namespace

void install_exit_signals(void (*on_exit_signal)())
{
    exit_handler = on_exit_signal;
    static bool installed = false;  // once a process, however often the machine starts
    if (installed)
        return;
    installed = true;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}
