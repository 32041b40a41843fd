// Screenshots made off the show's thread: the show's thread only copies the screen.

#include "screenshot_writer.h"

#include "screenshot.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A frame as it was when the screenshot was asked for.
struct frame_copy {
    vga_view view{};
    std::vector<uint8_t> pixels;
    uint8_t dac[768] = {};
};

// One screenshot to make: a copy of what the window showed (a frame, or two mixed).
struct screenshot_job {
    bool raw = false;
    int w = 0, h = 0;  // the window's size, for the screen as seen
    frame_copy frame, older;
    int older_weight = 0;
    bool crt = false;
    std::vector<uint32_t> softened;  // the gentle mode's picture, when it showed one
};

void copy_frame(const vga_view& view, frame_copy& copy)
{
    copy.view = view;
    if (view.width == 0)
        return;
    copy.pixels.assign(view.pixels, view.pixels + static_cast<size_t>(view.width) * view.height);
    std::copy(view.dac, view.dac + 768, copy.dac);
}

// Points the view at the copy's own memory. This waits until the job has stopped moving: `dac` is
// an array inside the struct, so its address changes with a move. The result borrows from `copy`
// and must not outlive it.
vga_view copied_view(frame_copy& copy)
{
    copy.view.pixels = copy.pixels.data();
    copy.view.dac = copy.dac;
    return copy.view;
}

// More than this many waiting and a press is refused: each holds a copy of the screen.
constexpr size_t most_waiting = 32;

struct writer_state {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<screenshot_job> jobs;      // under lock
    std::deque<std::string> outcomes;     // under lock
    bool ending = false;                  // under lock
    std::thread thread;
};

// A std::thread destroyed while joinable calls std::terminate, so once a job has been queued
// finish_screenshots has to run before this static is destroyed.
writer_state writer;

void write_jobs()
{
    std::unique_lock<std::mutex> held(writer.lock);
    for (;;) {
        writer.wake.wait(held, [] { return !writer.jobs.empty() || writer.ending; });
        if (writer.jobs.empty())
            return;
        screenshot_job job = std::move(writer.jobs.front());
        writer.jobs.pop_front();
        held.unlock();
        const shown_picture shown{copied_view(job.frame), job.older_weight > 0 ? copied_view(job.older) : vga_view{},
                                  job.older_weight, job.crt, job.softened.empty() ? nullptr : job.softened.data()};
        screenshot_outcome outcome;
        if (job.raw)
            write_screenshot_raw(shown.frame, &outcome);
        else
            write_screenshot_as_seen(shown, job.w, job.h, &outcome);
        held.lock();
        if (!outcome.text.empty())
            writer.outcomes.push_back(outcome.text);
        writer.wake.notify_all();
    }
}

void queue(const shown_picture& shown, bool raw, int w, int h)
{
    if (shown.frame.mode == vga_mode::text || shown.frame.width == 0)
        return;
    screenshot_job job;
    job.raw = raw;
    job.w = w;
    job.h = h;
    copy_frame(shown.frame, job.frame);
    job.crt = shown.crt;
    if (!raw && shown.older_weight > 0) {
        copy_frame(shown.older, job.older);
        job.older_weight = shown.older_weight;
    }
    if (!raw && shown.softened)
        job.softened.assign(shown.softened, shown.softened + static_cast<size_t>(shown.frame.width) * shown.frame.height);
    std::lock_guard<std::mutex> held(writer.lock);
    if (writer.jobs.size() >= most_waiting) {
        writer.outcomes.push_back("screenshot not saved: the ones before it are still being written");
        return;
    }
    writer.jobs.push_back(std::move(job));
    if (!writer.thread.joinable())
        writer.thread = std::thread(write_jobs);
    writer.wake.notify_all();
}

}  // namespace

void queue_screenshot_as_seen(const shown_picture& shown, int w, int h) { queue(shown, false, w, h); }

void queue_screenshot_raw(const vga_view& view) { queue(shown_picture{view, vga_view{}, 0}, true, 0, 0); }

bool take_screenshot_outcome(std::string* text)
{
    std::lock_guard<std::mutex> held(writer.lock);
    if (writer.outcomes.empty())
        return false;
    *text = std::move(writer.outcomes.front());
    writer.outcomes.pop_front();
    return true;
}

void finish_screenshots()
{
    {
        std::lock_guard<std::mutex> held(writer.lock);
        writer.ending = true;
    }
    writer.wake.notify_all();
    // Joined with the lock released: the writer needs it to take jobs and post outcomes, and could
    // not end otherwise.
    if (writer.thread.joinable())
        writer.thread.join();
    std::lock_guard<std::mutex> held(writer.lock);
    writer.ending = false;
}
