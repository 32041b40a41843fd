// A few threads that draw bands of a picture's rows beside the calling thread.

#include "row_threads.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

struct row_pool {
    std::mutex lock;
    std::condition_variable wake;  // a job to take a part of, or the end
    std::condition_variable done;  // the job's last part finished
    std::thread threads[most_row_threads - 1];
    int thread_count = 0;
    bool started = false;
    bool stopping = false;
    // The job: its parts are claimed under the lock, so that a thread never takes a part of a
    // job that has ended.
    void (*work)(void*, int) = nullptr;
    void* context = nullptr;
    int parts = 0;
    int next = 0;
    int finished = 0;
    bool part_done[most_row_parts] = {};
};

row_pool pool;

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

// Claims and runs parts of the current job until none is left; with `lock` held on entry and
// on return.
void run_claimed(std::unique_lock<std::mutex>& lock)
{
    while (pool.next < pool.parts) {
        const int part = pool.next++;
        void (*work)(void*, int) = pool.work;
        void* context = pool.context;
        lock.unlock();
        work(context, part);
        lock.lock();
        pool.part_done[part] = true;
        ++pool.finished;
        pool.done.notify_all();
    }
}

void serve()
{
    std::unique_lock<std::mutex> lock(pool.lock);
    for (;;) {
        pool.wake.wait(lock, [] { return pool.stopping || pool.next < pool.parts; });
        if (pool.stopping)
            return;
        run_claimed(lock);
    }
}

}  // namespace

void start_row_threads(int parts)
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    parts = 1;  // no threads to start
#endif
    if (parts <= 0)
        parts = usable_cores();
    std::lock_guard<std::mutex> hold(pool.lock);
    if (pool.started)
        return;
    pool.started = true;
    pool.stopping = false;
    pool.thread_count = std::clamp(parts, 1, most_row_threads) - 1;
    for (int i = 0; i < pool.thread_count; ++i)
        pool.threads[i] = std::thread(serve);
    static const bool registered = std::atexit(stop_row_threads) == 0;
    (void)registered;
}

void stop_row_threads()
{
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        if (!pool.started)
            return;
        pool.stopping = true;
    }
    pool.wake.notify_all();
    for (int i = 0; i < pool.thread_count; ++i)
        pool.threads[i].join();
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.thread_count = 0;
    pool.started = false;
    pool.stopping = false;
}

int row_thread_parts()
{
    std::lock_guard<std::mutex> hold(pool.lock);
    return pool.thread_count + 1;
}

namespace {

// The job set up for the threads; false when its parts are to run here instead: with no
// threads, or a job already running (this is one of its parts, or another thread's drawing).
bool start_job(std::unique_lock<std::mutex>& lock, int parts, void (*work)(void*, int), void* context)
{
    if (pool.thread_count == 0 || parts <= 1 || parts > most_row_parts || pool.parts != 0)
        return false;
    pool.work = work;
    pool.context = context;
    pool.parts = parts;
    pool.next = 0;
    pool.finished = 0;
    std::fill(std::begin(pool.part_done), std::end(pool.part_done), false);
    (void)lock;
    pool.wake.notify_all();
    return true;
}

void end_job()
{
    pool.parts = 0;
    pool.next = 0;
}

}  // namespace

void run_row_parts(int parts, void (*work)(void* context, int part), void* context)
{
    std::unique_lock<std::mutex> lock(pool.lock);
    if (!start_job(lock, parts, work, context)) {
        lock.unlock();
        for (int part = 0; part < parts; ++part)
            work(context, part);
        return;
    }
    run_claimed(lock);
    pool.done.wait(lock, [] { return pool.finished == pool.parts; });
    end_job();
}

void run_row_parts_in_order(int parts, void (*work)(void* context, int part), void* context,
                            void (*done)(void* done_context, int part), void* done_context)
{
    std::unique_lock<std::mutex> lock(pool.lock);
    if (!start_job(lock, parts, work, context)) {
        lock.unlock();
        for (int part = 0; part < parts; ++part) {
            work(context, part);
            done(done_context, part);
        }
        return;
    }
    // The next finished part is passed on first; else a part no thread has taken is run here;
    // else the threads are waited for.
    for (int reported = 0; reported < parts;) {
        if (pool.part_done[reported]) {
            lock.unlock();
            done(done_context, reported++);
            lock.lock();
        } else if (pool.next < pool.parts) {
            const int part = pool.next++;
            lock.unlock();
            work(context, part);
            lock.lock();
            pool.part_done[part] = true;
            ++pool.finished;
        } else {
            pool.done.wait(lock);
        }
    }
    end_job();
}
