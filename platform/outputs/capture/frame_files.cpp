#include "frame_files.h"

#include "platform/picture/png_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sched.h>
#endif

namespace {

// One screen and the files it goes to.
struct frame_job {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t dac[768] = {};
    std::vector<std::string> paths;
};

struct frame_writer {
    std::mutex lock;
    std::condition_variable work_ready, room_free, all_done;
    std::deque<frame_job> queue;
    std::vector<std::thread> workers;
    int busy = 0;
    bool stopping = false;
    std::atomic<bool> failed{false};
    std::string failed_path;
    int failed_error = 0;
    // The main thread's run of identical screens, not yet queued.
    bool gathering = false;
    frame_job run;
};

frame_writer writer;

// The cores this process may run on.
int usable_cores()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void note_failure(const std::string& path, int error)
{
    std::lock_guard<std::mutex> hold(writer.lock);
    if (writer.failed.load())
        return;
    writer.failed_path = path;
    writer.failed_error = error != 0 ? error : EIO;
    writer.failed.store(true);
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int write_error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written)
        errno = write_error;
    return written && closed;
}

void write_job(const frame_job& job)
{
    const vga_view view{vga_mode::mode_320x200, job.width, job.height, job.pixels.data(), job.dac, 0xFF, 0};
    std::vector<uint8_t> bytes;
    errno = 0;
    const bool encoded = encode_screen_png(view, &bytes);
    for (const std::string& path : job.paths) {
        if (!encoded || !write_file(path, bytes)) {
            note_failure(path, errno);
            return;
        }
    }
}

void run_worker()
{
    std::unique_lock<std::mutex> hold(writer.lock);
    for (;;) {
        writer.work_ready.wait(hold, [] { return writer.stopping || !writer.queue.empty(); });
        if (writer.queue.empty())
            return;
        const frame_job job = std::move(writer.queue.front());
        writer.queue.pop_front();
        ++writer.busy;
        writer.room_free.notify_one();
        hold.unlock();
        write_job(job);
        hold.lock();
        --writer.busy;
        if (writer.queue.empty() && writer.busy == 0)
            writer.all_done.notify_all();
    }
}

// Queues the gathered run; the workers start with the first.
void queue_run()
{
    if (!writer.gathering)
        return;
    writer.gathering = false;
    if (writer.workers.empty())
        for (int i = usable_cores(); i > 0; --i)
            writer.workers.emplace_back(run_worker);
    std::unique_lock<std::mutex> hold(writer.lock);
    // A few screens a worker at most wait, so memory stays small whatever the run's length.
    writer.room_free.wait(hold, [] { return writer.queue.size() < 2 * writer.workers.size(); });
    writer.queue.push_back(std::move(writer.run));
    writer.work_ready.notify_one();
}

bool same_screen(const frame_job& job, const vga_view& view)
{
    return job.width == view.width && job.height == view.height && std::memcmp(job.dac, view.dac, 768) == 0 &&
           std::memcmp(job.pixels.data(), view.pixels, job.pixels.size()) == 0;
}

}  // namespace

void frame_files_add(const vga_view& view, const std::string& path)
{
    if (writer.gathering && same_screen(writer.run, view)) {
        writer.run.paths.push_back(path);
        return;
    }
    queue_run();
    frame_job& run = writer.run;
    run.width = view.width;
    run.height = view.height;
    run.pixels.assign(view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height);
    std::memcpy(run.dac, view.dac, sizeof run.dac);
    run.paths.assign(1, path);
    writer.gathering = true;
}

bool frame_files_failed() { return writer.failed.load(); }

bool frame_files_finish(std::string* failed, int* error)
{
    queue_run();
    {
        std::unique_lock<std::mutex> hold(writer.lock);
        writer.all_done.wait(hold, [] { return writer.queue.empty() && writer.busy == 0; });
        writer.stopping = true;
    }
    writer.work_ready.notify_all();
    for (std::thread& worker : writer.workers)
        worker.join();
    writer.workers.clear();
    writer.stopping = false;
    if (!writer.failed.load())
        return true;
    *failed = writer.failed_path;
    *error = writer.failed_error;
    writer.failed.store(false);
    return false;
}
