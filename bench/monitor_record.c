/* Records a PulseAudio source (a null sink's monitor) with the wall time of its samples, for
 * lining what was heard up with what was shown (bench/heard-vs-shown.sh).
 *     monitor_record SOURCE RAW STAMPS
 * writes the source's sound to RAW (16-bit stereo at 44100 Hz, little-endian) and to STAMPS a
 * line for every block read, "FRAME NS": the block's first frame and the CLOCK_MONOTONIC time
 * in nanoseconds at which the source took it in. That time comes from the server's own timing
 * (the stream's latency, which for a monitor counts the sink's buffer ahead of what it plays,
 * interpolated to the moment of the read), so that each line says when its frame left the
 * server, whenever the block reached us. Runs until TERM or INT. */
#include <pulse/pulseaudio.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static const pa_sample_spec spec = {PA_SAMPLE_S16LE, 44100, 2};
static volatile sig_atomic_t stopping = 0;
static FILE* raw_file;
static FILE* stamp_file;
static unsigned long long frames_read = 0;
static pa_threaded_mainloop* loop;

static void stop(int signal_number)
{
    (void)signal_number;
    stopping = 1;
}

static long long monotonic_ns(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static void write_silence(size_t bytes)
{
    static const char zeros[4096];
    for (size_t left = bytes; left > 0;) {
        const size_t n = left < sizeof zeros ? left : sizeof zeros;
        fwrite(zeros, 1, n, raw_file);
        left -= n;
    }
}

/* A block is there: the wall time of its first frame is now less the stream's latency (how
 * long ago the first frame not read yet left the sink; negative: it leaves later). */
static void take_block(pa_stream* stream, size_t bytes, void* unused)
{
    (void)bytes;
    (void)unused;
    const void* data;
    size_t length;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &length) == 0 && length > 0) {
        const long long now = monotonic_ns();
        pa_usec_t latency = 0;
        int negative = 0;
        if (pa_stream_get_latency(stream, &latency, &negative) == 0) {
            const long long ns = (long long)latency * 1000 * (negative ? -1 : 1);
            fprintf(stamp_file, "%llu %lld\n", frames_read, now - ns);
        }
        if (data)
            fwrite(data, 1, length, raw_file);
        else
            write_silence(length); /* a hole in the stream */
        frames_read += length / pa_frame_size(&spec);
        pa_stream_drop(stream);
    }
}

static void note_state(pa_context* context, void* unused)
{
    (void)context;
    (void)unused;
    pa_threaded_mainloop_signal(loop, 0);
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: monitor_record SOURCE RAW STAMPS\n");
        return 2;
    }
    raw_file = fopen(argv[2], "wb");
    stamp_file = fopen(argv[3], "w");
    if (!raw_file || !stamp_file) {
        perror("monitor_record");
        return 1;
    }
    signal(SIGTERM, stop);
    signal(SIGINT, stop);
    loop = pa_threaded_mainloop_new();
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(loop), "monitor_record");
    pa_context_set_state_callback(context, note_state, NULL);
    pa_threaded_mainloop_lock(loop);
    pa_threaded_mainloop_start(loop);
    if (pa_context_connect(context, NULL, PA_CONTEXT_NOFLAGS, NULL) < 0) {
        fprintf(stderr, "monitor_record: no server\n");
        return 1;
    }
    while (pa_context_get_state(context) != PA_CONTEXT_READY) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
            fprintf(stderr, "monitor_record: %s\n", pa_strerror(pa_context_errno(context)));
            return 1;
        }
        pa_threaded_mainloop_wait(loop);
    }
    pa_stream* stream = pa_stream_new(context, "monitor_record", &spec, NULL);
    pa_stream_set_read_callback(stream, take_block, NULL);
    /* Blocks of 20 ms: small enough to stamp often, large enough that the sink's latency stays
     * what the player's stream asks for (a monitor that asks for less makes the whole sink
     * run at its latency). */
    pa_buffer_attr attr;
    memset(&attr, 0xff, sizeof attr);
    attr.fragsize = (uint32_t)pa_usec_to_bytes(20000, &spec);
    const pa_stream_flags_t flags =
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY;
    if (pa_stream_connect_record(stream, argv[1], &attr, flags) < 0) {
        fprintf(stderr, "monitor_record: %s\n", pa_strerror(pa_context_errno(context)));
        return 1;
    }
    pa_threaded_mainloop_unlock(loop);
    while (!stopping)
        usleep(20000);
    pa_threaded_mainloop_lock(loop);
    fflush(raw_file);
    fflush(stamp_file);
    pa_stream_disconnect(stream);
    pa_threaded_mainloop_unlock(loop);
    pa_threaded_mainloop_stop(loop);
    fclose(raw_file);
    fclose(stamp_file);
    return 0;
}
