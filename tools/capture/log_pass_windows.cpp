// Windows has no fork: the pass is this program started again with --log.
#include "log_pass.h"

#include <windows.h>

namespace {

// One argument as the C runtime splits a command line: quoted, with the backslashes before a
// quote doubled.
void append_argument(std::string& line, const std::string& argument)
{
    // The leading space separates arguments; the caller skips the first one.
    line += " \"";
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes three: two for itself and one to escape the quote.
        // Before other characters backslashes stay as they are.
        line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        line += c;
    }
    // Doubling keeps a trailing backslash from escaping the closing quote.
    line.append(backslashes * 2, '\\');
    line += '"';
}

}  // namespace

std::string run_log_pass(bool no_title)
{
    char program[MAX_PATH], folder[MAX_PATH], log_path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
    // A length of MAX_PATH means the program's path was cut short. GetTempFileNameA creates the
    // file as well as naming it.
    if (length == 0 || length == MAX_PATH || GetTempPathA(MAX_PATH, folder) == 0 ||
        GetTempFileNameA(folder, "dcl", 0, log_path) == 0)
        return "";
    std::string line;
    append_argument(line, program);
    if (no_title)
        line += " --no-title";
    line += " --log";
    append_argument(line, log_path);

    // The pass's farewell text goes nowhere.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // The handle must be inheritable, or the child could not use it as its standard streams.
    const HANDLE nothing = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nothing;
    PROCESS_INFORMATION process{};
    const bool started = nothing != INVALID_HANDLE_VALUE &&
                         CreateProcessA(program, line.data() + 1, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    // The child holds its own inherited copy, so this one can go at once.
    if (nothing != INVALID_HANDLE_VALUE)
        CloseHandle(nothing);
    if (!started) {
        DeleteFileA(log_path);
        return "";
    }
    // The log is complete only when the child has ended.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return log_path;
}
