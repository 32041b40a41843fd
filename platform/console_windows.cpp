// The console on Windows, where the console's own events stand for the signals: Ctrl+C,
// Ctrl+Break and the console window's close take the exit path at the next touch point. A
// program without a console of its own (demo.exe started from Explorer) writes to the console
// it was started from, when there is one.
#include "signals.h"

#include "machine.h"

#include <windows.h>

#include <cstdio>

namespace {

BOOL WINAPI on_console_event(DWORD event)
{
    machine_request_close();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // The console is closing (or the session ending): the process ends as soon as this
    // returns, so hold on while the main thread takes the exit path, which ends the process.
    // Windows itself allows five seconds.
    Sleep(5000);
    return TRUE;
}

bool has_output(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Output redirected to a file or a pipe stays where it was sent; the rest goes to the console
// of the process that started this one, if it has one.
void use_parent_console()
{
    const bool out = has_output(STD_OUTPUT_HANDLE), err = has_output(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!out)
        std::freopen("CONOUT$", "w", stdout);
    if (!err)
        std::freopen("CONOUT$", "w", stderr);
}

}  // namespace

void install_exit_signals()
{
    static bool installed = false;  // once a process, however often the machine starts
    if (installed)
        return;
    installed = true;
    use_parent_console();
    SetConsoleCtrlHandler(on_console_event, TRUE);
}
