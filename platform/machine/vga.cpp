// The emulated VGA: display mode, video memory, DAC, border and the retrace timing.

#include "vga.h"

#include "machine.h"
#include "output.h"
#include "pc.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// 640x480 needs 307,200 bytes; the card has five whole 64 KiB windows' worth.
constexpr size_t memory_size = 5 * 65536;

struct vga_card {
    vga_mode mode = vga_mode::text;
    std::array<uint8_t, memory_size> memory{};
    size_t window = 0;
    std::array<uint8_t, 768> dac{};
    uint8_t write_index = 0;
    uint8_t component = 0;
    uint8_t pixel_mask = 0xFF;
    uint8_t border = 0;
};

vga_card card;
std::vector<uint32_t>* port_log = nullptr;

// The retrace schedule: retrace k begins at
// base_time + vga_clocks_to_ns((k - base_index) * period).
struct retrace_schedule {
    int64_t base_index = 0;
    clock_time base_time = 0;
    int64_t period = vga_clocks_320x200;
    int64_t last = -1;            // last retrace that began
    clock_time last_time = 0;
    bool frame_pending = false;   // frame `last` waits for the show's next wait
    // Retraces that began after a sleep of the show was due to end and before it woke: the
    // system ran it late, or the window's drawing in the sleep ran past its end. The show's
    // next waits for a retrace take them at once, as it would have seen them had it woken on
    // time, so that a part that counts retraces lasts as many on a loaded machine. Retraces
    // that begin during the show's own work are missed, as on a slow PC; but those that begin
    // while a part loads (vga_owe_retraces_since_wait) are owed too: loading takes no time in
    // the capture tool, and a part that counts retraces lasts as many there.
    int64_t owed = 0;
    int64_t waited = -1;  // the retrace the show's last wait for one ended at, owed or slept to
};

retrace_schedule schedule;

clock_time time_of_retrace(int64_t k)
{
    return schedule.base_time + vga_clocks_to_ns((k - schedule.base_index) * schedule.period);
}

std::array<uint8_t, 768> make_default_palette()
{
    static const uint8_t ega[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    static const uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    // Nine groups of 24 hues: three intensities, each at three saturations.
    static const uint8_t levels[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    std::array<uint8_t, 768> p{};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            p[i * 3 + c] = ega[i][c];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c)
            p[(16 + i) * 3 + c] = greys[i];
    for (int g = 0; g < 9; ++g) {
        const uint8_t* l = levels[g];
        // The hue circle: blue to magenta, red, yellow, green, cyan and back towards blue.
        for (int h = 0; h < 24; ++h) {
            const int side = h / 4, step = h % 4;
            uint8_t r = l[0], gr = l[0], b = l[0];
            switch (side) {
            case 0: r = l[step]; b = l[4]; break;
            case 1: r = l[4]; b = l[4 - step]; break;
            case 2: r = l[4]; gr = l[step]; break;
            case 3: r = l[4 - step]; gr = l[4]; break;
            case 4: gr = l[4]; b = l[step]; break;
            default: gr = l[4 - step]; b = l[4]; break;
            }
            uint8_t* e = &p[(32 + g * 24 + h) * 3];
            e[0] = r;
            e[1] = gr;
            e[2] = b;
        }
    }
    return p;  // entries 248..255 stay black
}

void set_mode(vga_mode mode)
{
    // Retraces that began before the mode change still belong to the old timing.
    vga_catch_up(clock_now());
    card.mode = mode;
    card.memory.fill(0);
    card.window = 0;
    std::memcpy(card.dac.data(), bios_default_palette(), 768);
    card.write_index = 0;
    card.component = 0;
    card.pixel_mask = 0xFF;
    card.border = 0;
    // The next retrace keeps its time; the new mode's period applies from there on.
    const clock_time next = time_of_retrace(schedule.last + 1);
    schedule.base_index = schedule.last + 1;
    schedule.base_time = next;
    schedule.period = mode == vga_mode::mode_640x480 ? vga_clocks_640x480 : vga_clocks_320x200;
    schedule.owed = 0;
    schedule.waited = schedule.last;
    machine_mode_changed(static_cast<int>(mode));
}

}  // namespace

const uint8_t* bios_default_palette()
{
    static const std::array<uint8_t, 768> palette = make_default_palette();
    return palette.data();
}

void vga_reset()
{
    card = vga_card{};
    std::memcpy(card.dac.data(), bios_default_palette(), 768);
    schedule = retrace_schedule{};
}

void bios_set_video_mode(uint8_t mode)
{
    machine_touch();
    if (mode == 0x03)
        set_mode(vga_mode::text);
    else if (mode == 0x13)
        set_mode(vga_mode::mode_320x200);
}

void vesa_set_video_mode(uint16_t mode)
{
    machine_touch();
    if (mode == 0x101)
        set_mode(vga_mode::mode_640x480);
}

void vesa_set_window(uint16_t position)
{
    if (position < memory_size / 65536)
        card.window = position;
}

void bios_set_overscan_colour(uint8_t colour)
{
    card.border = colour;
    machine_border_changed(colour);
}

uint8_t* video_memory() { return card.memory.data() + card.window * 65536; }

void vga_record_port_writes(std::vector<uint32_t>* log) { port_log = log; }

void vga_port_out(uint16_t port, uint8_t value)
{
    if (port_log)
        port_log->push_back(uint32_t{port} << 8 | value);
    switch (port) {
    case 0x3C6:
        card.pixel_mask = value;
        break;
    case 0x3C8:
        card.write_index = value;
        card.component = 0;
        break;
    case 0x3C9:
        card.dac[card.write_index * 3 + card.component] = value & 0x3F;
        if (++card.component == 3) {
            card.component = 0;
            ++card.write_index;  // wraps from 255 to 0
        }
        break;
    default:
        break;
    }
}

uint8_t vga_port_in(uint16_t port)
{
    switch (port) {
    case 0x3C6:
        return card.pixel_mask;
    case 0x3DA:
        vga_catch_up(clock_now());
        return vga_in_retrace(clock_now()) ? 0x08 : 0x00;
    default:
        return 0xFF;
    }
}

vga_view vga_current_view()
{
    vga_view view{card.mode, 0, 0, card.memory.data(), card.dac.data(), card.pixel_mask, card.border};
    if (card.mode == vga_mode::mode_320x200) {
        view.width = 320;
        view.height = 200;
    } else if (card.mode == vga_mode::mode_640x480) {
        view.width = 640;
        view.height = 480;
    }
    return view;
}

void vga_catch_up(clock_time now)
{
    for (clock_time next = time_of_retrace(schedule.last + 1); next <= now;
         next = time_of_retrace(schedule.last + 1)) {
        // The show did not wait during the last frame: it shows as it stands now.
        if (schedule.frame_pending)
            machine_frame_complete(schedule.last);
        ++schedule.last;
        schedule.last_time = next;
        schedule.frame_pending = true;
        machine_retrace_began(schedule.last);
    }
}

void vga_complete_pending_frame()
{
    if (!schedule.frame_pending)
        return;
    schedule.frame_pending = false;
    machine_frame_complete(schedule.last);
}

void vga_note_late_wake(clock_time due, clock_time woke)
{
    for (int64_t k = schedule.last + 1; time_of_retrace(k) <= woke; ++k)
        if (time_of_retrace(k) > due)
            ++schedule.owed;
}

bool vga_take_owed_retrace()
{
    if (schedule.owed == 0)
        return false;
    --schedule.owed;
    // The wait ends at the retrace it was owed, and the show reads the music there.
    schedule.waited = std::min(schedule.waited + 1, schedule.last);
    machine_waited_to(time_of_retrace(schedule.waited));
    return true;
}

void vga_owe_retraces_since_wait() { schedule.owed = std::max(schedule.owed, schedule.last - schedule.waited); }

void vga_sleep_to_next_retrace()
{
    const int64_t next = schedule.last + 1;
    machine_sleep_until(time_of_retrace(next));
    schedule.waited = std::max(schedule.waited, next);
}

int64_t vga_owed_retraces() { return schedule.owed; }

int64_t vga_last_retrace() { return schedule.last; }
clock_time vga_last_retrace_time() { return schedule.last_time; }
clock_time vga_next_retrace_time() { return time_of_retrace(schedule.last + 1); }

bool vga_in_retrace(clock_time t)
{
    return schedule.last >= 0 && t >= schedule.last_time &&
           t < schedule.last_time + vga_clocks_to_ns(vga_clocks_pulse);
}

void wait_until_retrace_over()
{
    machine_wait_point();
    const clock_time end = vga_last_retrace_time() + vga_clocks_to_ns(vga_clocks_pulse);
    if (vga_in_retrace(clock_now()))
        machine_sleep_until(end);
}

void wait_until_retrace()
{
    machine_wait_point();
    if (vga_take_owed_retrace())
        return;
    if (vga_in_retrace(clock_now())) {
        schedule.waited = schedule.last;
        return;
    }
    vga_sleep_to_next_retrace();
}
