// The capture tool's frame files: each screen an indexed PNG, encoded on worker threads.

#include "frame_files.h"

#include "platform/picture/png_file.h"
#include "platform/picture/screen_png.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sched.h>
#endif

namespace {

// The files of one palette: its DAC and the paths.
struct palette_files {
    uint8_t dac[768] = {};
    std::vector<std::string> paths;
};

// One screen's pixels and the files they go to, under each palette they were shown in, in
// turn: a run of identical screens, or a fade, whose image data is deflated once.
struct frame_job {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<palette_files> palettes;
};


// The lock guards queue, busy, stopping and the failure details. The workers list, gathering and
// run belong to the calling thread alone.
struct frame_writer {
    std::mutex lock;
    std::condition_variable work_ready, room_free, all_done;
    std::deque<frame_job> queue;
    std::vector<std::thread> workers;
    int busy = 0;
    bool stopping = false;
    // Atomic because frame_files_failed polls it without taking the lock.
    std::atomic<bool> failed{false};
    std::string failed_path;
    int failed_error = 0;
    // The main thread's run of screens with the same pixels, not yet queued.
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
    // Only the first failure is kept; later ones would overwrite the path and error to be
    // reported.
    if (writer.failed.load())
        return;
    writer.failed_path = path;
    writer.failed_error = error != 0 ? error : EIO;
    writer.failed.store(true);
}

void write_job(const frame_job& job)
{
    vga_view view{vga_mode::mode_320x200, job.width, job.height, job.pixels.data(), nullptr, 0xFF, 0};
    std::vector<uint8_t> image_chunk, bytes;
    errno = 0;
    // Needs only the pixels, so it runs before any palette is set, and its result serves every
    // palette of the job.
    const bool encoded = make_screen_image_chunk(view, choose_screen_filter(view), &image_chunk);
    for (const palette_files& files : job.palettes) {
        view.dac = files.dac;
        bytes.clear();
        if (encoded)
            append_screen_png(view, image_chunk, &bytes);
        for (const std::string& path : files.paths) {
            if (!encoded || !write_whole_file(path.c_str(), bytes)) {
                note_failure(path, errno);
                // Gives up the rest of this job; jobs still in the queue are tried all the same.
                return;
            }
        }
    }
}

void run_worker()
{
    std::unique_lock<std::mutex> hold(writer.lock);
    for (;;) {
        writer.work_ready.wait(hold, [] { return writer.stopping || !writer.queue.empty(); });
        // An empty queue here means stopping is set, so a worker leaves only once no job is left
        // to take.
        if (writer.queue.empty())
            return;
        const frame_job job = std::move(writer.queue.front());
        writer.queue.pop_front();
        // Counted under the same lock as the pop, so that a job in hand is never mistaken for
        // finished work while the queue is empty.
        ++writer.busy;
        writer.room_free.notify_one();
        // Encoding and writing run unlocked, or the workers would take turns instead of working in
        // parallel.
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

bool same_pixels(const frame_job& job, const vga_view& view)
{
    return job.width == view.width && job.height == view.height &&
           std::memcmp(job.pixels.data(), view.pixels, job.pixels.size()) == 0;
}

}  // namespace

void frame_files_add(const vga_view& view, const std::string& path)
{
    // Only the run being gathered is compared: pixels A, B, A make three jobs.
    if (!writer.gathering || !same_pixels(writer.run, view)) {
        queue_run();
        frame_job& run = writer.run;
        run.width = view.width;
        run.height = view.height;
        // Copied because the view points into the card's memory, which the show goes on changing
        // while the job waits.
        run.pixels.assign(view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height);
        run.palettes.clear();
        writer.gathering = true;
    }
    std::vector<palette_files>& palettes = writer.run.palettes;
    // Only the latest palette is compared: palettes A, A, B give two entries, the first with two
    // paths.
    if (palettes.empty() || std::memcmp(palettes.back().dac, view.dac, 768) != 0) {
        palettes.emplace_back();
        std::memcpy(palettes.back().dac, view.dac, 768);
    }
    palettes.back().paths.push_back(path);
}

bool frame_files_failed() { return writer.failed.load(); }

bool frame_files_finish(std::string* failed, int* error)
{
    // The last run has no later screen to push it out, so it is queued here before the wait.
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
    // With the workers joined, nothing else writes the failure fields, so they are read without
    // the lock.
    if (!writer.failed.load())
        return true;
    *failed = writer.failed_path;
    *error = writer.failed_error;
    writer.failed.store(false);
    return false;
}
