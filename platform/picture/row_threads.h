// A few threads that draw bands of a picture's rows beside the calling thread: started once
// (by the window), joined at exit. Where they are not started (the capture tool, the page,
// the libretro core) a job's parts all run in the calling thread, one after another, so that
// what is drawn is the same either way.
#pragma once

constexpr int most_row_threads = 4;  // the calling thread among them
constexpr int most_row_parts = 8;    // of a job: a few more parts than threads let the first be sent while the rest are drawn

// Starts the threads, once: one fewer than `parts` (at most most_row_threads), none for 1;
// for 0, as many parts as the cores the process may run on. They are joined by
// stop_row_threads, or at exit.
void start_row_threads(int parts);
void stop_row_threads();
// How many parts a job is best split into: the threads and the calling thread.
int row_thread_parts();

// Runs work(context, part) for every part from 0 to parts - 1, spread over the threads and the
// calling thread (more than most_row_parts all in the calling thread), and returns when all are done. A part no thread has taken by the time the
// calling thread is free it runs itself: a busy machine never makes it wait for a thread to
// start. No allocation.
void run_row_parts(int parts, void (*work)(void* context, int part), void* context);

// The same, and as the parts finish, in order from the first,
// done(done_context, part) is called for each on the calling thread while the threads go on
// with the rest: the window sends the first rows to the display while the last are drawn.
void run_row_parts_in_order(int parts, void (*work)(void* context, int part), void* context,
                            void (*done)(void* done_context, int part), void* done_context);
