// The capture tool's files: opened before anything runs, and a failure to write one ends the run.

#include "capture_files.h"

#include "platform/host/file_names.h"
#include "platform/machine/output.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

namespace {

// Standard output, taken for a stream: the stream keeps the descriptor, and descriptor 1
// becomes standard error's, so that what the show prints (its farewell) cannot end up among
// the stream's bytes.
FILE* take_standard_output()
{
    std::fflush(stdout);
    const int fd = dup(1);
    if (fd < 0 || dup2(2, 1) < 0)
        return nullptr;
#ifdef _WIN32
    _setmode(fd, _O_BINARY);
#endif
    return fdopen(fd, "wb");
}

// A stream into a pipe (an encoder reading a FIFO, a shell's pipe) holds 1 MiB rather than the
// default 64 KiB: a frame of video goes in a few large copies, and on a busy machine the show
// runs on for seconds of music while an encoder waits for a core, rather than stopping each
// time a sixth of a second of sound is unread.
void widen_pipe(FILE* file)
{
#ifdef F_SETPIPE_SZ
    fcntl(fileno(file), F_SETPIPE_SZ, 1 << 20);
#else
    (void)file;
#endif
}

}  // namespace

void fail_capture_file(const std::string& path, int error)
{
    std::fflush(stdout);
    std::fprintf(stderr, "demo-capture: cannot write %s: %s\n", path == "-" ? "standard output" : path.c_str(),
                 std::strerror(error ? error : EIO));
    machine_end_at_once(1);
}

FILE* open_capture_file(const std::string& path)
{
    FILE* file = path == "-" ? take_standard_output() : std::fopen(path.c_str(), "wb");
    if (!file)
        fail_capture_file(path, errno);
    widen_pipe(file);
    return file;
}

void close_capture_file(FILE*& file, const std::string& path)
{
    if (!file)
        return;
    // Read before fclose, which ends the stream: an earlier failed write counts even when the
    // close itself succeeds.
    const bool failed = std::ferror(file) != 0;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (failed || !closed)
        fail_capture_file(path, errno);
}

void make_capture_folder(const std::string& dir)
{
    std::error_code error;
    const std::filesystem::path path = path_from_argument(dir);
    std::filesystem::create_directories(path, error);
    // What stands at the path decides, not the result of create_directories; a plain file there
    // gives ENOTDIR.
    if (!std::filesystem::is_directory(path, error))
        fail_capture_file(dir, error ? error.value() : ENOTDIR);
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        fail_capture_file(dir, errno);
}
