// Which frame each of the display's refreshes shows (platform/picture/presentation.h): during
// the show's sleeps the window draws, for each refresh of the display, the frame that was on
// the VGA's screen a latency before the refresh scans out. With vsync the renderer's present
// returns at the refresh, and those times keep the refresh clock in phase; without, the clock
// runs at the display mode's rate.
#include "window_draw.h"
#include "window_log.h"
#include "window_state.h"

#include "platform/machine/clock.h"
#include "platform/machine/sound.h"
#include "platform/machine/stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The display's time, on which its refreshes are counted: the system's steady clock, whatever
// the show's clocks do (a run started at a part opens its window before its time is real).
clock_time display_now()
{
    static const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t ticks = SDL_GetPerformanceCounter();
    return static_cast<clock_time>(ticks / frequency * 1000000000 + ticks % frequency * 1000000000 / frequency);
}

constexpr clock_time lead = 2000000;     // a refresh's picture is drawn this long before it scans out...
constexpr clock_time lead_step = 1000000;  // ...or, where drawing takes longer, as many of these more as it needs
constexpr clock_time blocked = 300000;   // a present that took this long waited for the refresh
constexpr double rate_trusted = 0.03;    // stamps that make the display's rate this far from its mode's are not

// The refreshes at the display mode's rate from now on: the renderer's time stamps, if it gave
// any, do not follow the display.
void distrust_stamps()
{
    win.vsync = false;
    start_refresh_clock(win.refreshes, win.mode_hz, display_now());
}

// Whether the picture is to be drawn: the window shows another, or its picture is stale.
bool to_draw(const refresh_picture& picture)
{
    return picture.frame && (win.stale || !same_picture(picture, win.picture));
}

// The gentle mode follows the show's picture at every refresh, changed or not: true when what
// it presents changed.
bool soften(shown_picture& shown)
{
    const vga_view& frame = shown.frame;
    win.gentle_target.resize(static_cast<size_t>(frame.width) * frame.height);
    make_shown_pixels(shown, win.gentle_target.data());
    bool changed = false;
    shown.softened =
        soften_picture(win.gentle, win.gentle_target.data(), frame.width, frame.height, display_now(), &changed);
    return changed;
}

// A picture that takes longer to draw than the lead (a large window) is begun earlier, so that
// it is on the display by its refresh: the lead covers the longest draw of late (forgotten by
// a hundredth at each draw), and a whole step more, in whole steps, so that the frames the
// refreshes show stay in an even pattern. The presentation rule takes the same lead: the frame
// it chooses is complete when its drawing begins. Never a refresh's worth or near it: that
// refresh would show the next one's picture. (With vsync the present itself waits for the
// refresh, and the lead stays.)
void follow_draw_cost(clock_time cost)
{
    if (win.vsync)
        return;
    win.longest_draw = std::max(cost, win.longest_draw - win.longest_draw / 100);
    const clock_time needed = (win.longest_draw / lead_step + 2) * lead_step;
    const clock_time chosen = std::max(lead, std::min(needed, static_cast<clock_time>(win.refreshes.period * 3 / 4)));
    // Shorter again only once the draws have been well within it a while.
    if (chosen > win.rule.lead || chosen + lead_step < win.rule.lead)
        win.rule.lead = chosen;
}

// Draws the picture, unless the window shows one that looks the same already (and is not to
// be drawn anew); DEMO_LOG records each new one. True when it drew.
bool show(const refresh_picture& picture)
{
    const bool another = !same_picture(picture, win.picture);
    bool draw = to_draw(picture);
    win.picture = picture;
    win.shown = picture.shown();
    win.shown.crt = win.options.crt;
    if (win.options.gentle && win.shown.frame.width > 0 && soften(win.shown))
        draw = picture.frame != nullptr;
    if (!draw)
        return false;
    win.stale = false;
    const clock_time start = clock_now();
    const clock_time before = display_now();
    draw_window(win.shown);
    const clock_time after = display_now();
    win.draw_cost = (win.draw_cost * 7 + (after - before)) / 8;
    follow_draw_cost(after - before);
    stats_presented(start, clock_now());
    if (another)
        log_window_drawn(picture.frame->number, picture.frame->view);
    if (win.vsync && after - before >= blocked) {
        note_refresh(win.refreshes, after);
        if (win.refreshes.count >= 16 && std::fabs(refresh_hz(win.refreshes) / win.mode_hz - 1) > rate_trusted)
            distrust_stamps();
    }
    return true;
}

// The picture of the refresh that scans out at `scan_out` (on the display's clock; the show's
// is `to_show_clock` ahead of it).
refresh_picture choose_for_refresh(clock_time scan_out, clock_time to_show_clock)
{
    if (win.kept.count == 0)
        return refresh_picture{};
    return choose_refresh_picture(win.kept, win.rule, scan_out + to_show_clock, win.refreshes.period,
                                  win.options.blend);
}

// A refresh missed: one that went by while the show kept the window from it, or one whose
// picture was not drawn by its scan-out (DEMO_LOG and DEMO_STATS count them).
void note_missed(const refresh_picture& picture, long refreshes, clock_time late)
{
    if (refreshes <= 0)
        return;
    char fields[96];
    std::snprintf(fields, sizeof fields, "\"event\":\"missed\",\"frame\":%lld,\"refreshes\":%ld,\"late_us\":%lld",
                  static_cast<long long>(picture.frame ? picture.frame->number : -1), refreshes,
                  static_cast<long long>(late / 1000));
    write_window_log(fields);
}

void show_for_refresh(const refresh_picture& picture, clock_time scan_out)
{
    // The refreshes between this one and the last one drawn for went by unseen.
    const double gap = win.last_scan_out > 0 ? static_cast<double>(scan_out - win.last_scan_out) / win.refreshes.period : 1;
    const long passed = gap > 1.5 ? std::lround(gap) - 1 : 0;
    win.last_scan_out = scan_out;
    // (With vsync the present returns at the refresh: whether it was in time is not seen here.)
    const clock_time late = picture.frame && show(picture) && !win.vsync ? display_now() - scan_out : 0;
    const long missed = passed + (late > 0 ? 1 : 0);
    stats_refreshes(passed + 1, missed);
    note_missed(picture, missed, std::max<clock_time>(late, 0));
}

// The display's rate: the one DEMO_REFRESH_HZ gives, for measuring on a display that does not
// say its own (Xvfb, whose 0 makes the window's refreshes 60 a second), else its mode's.
int display_hz()
{
    const char* given = std::getenv("DEMO_REFRESH_HZ");
    const int forced = given ? std::atoi(given) : 0;
    if (forced > 0 && forced <= 1000)
        return forced;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(win.window);
    return display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
}

}  // namespace

void start_refreshes()
{
    const int hz = display_hz();
    start_refresh_clock(win.refreshes, hz, display_now());
    win.rule = presentation{lead, 0};
    win.longest_draw = 0;
    win.last_scan_out = 0;
    // A frame is presented, on average, the rule's latency less the lead and half a refresh
    // after it came on the VGA's screen: the music is to be heard as much later.
    const clock_time frame = vga_clocks_to_ns(vga_clocks_320x200);
    sound_set_picture_latency(presentation_latency(win.rule, frame) - lead +
                              static_cast<clock_time>(win.refreshes.period / 2));
    win.mode_hz = hz;
    // Time stamps only from a renderer in step with a display that says its rate, to check
    // them against.
    win.vsync = hz > 0 && renderer_waits_for_refresh(win.renderer);
}

void window_sleep_until(clock_time t)
{
    while (win.window && !win.lost) {
        const clock_time wall = display_now();
        const clock_time to_show_clock = clock_now() - wall;
        // The next refresh not drawn yet, drawn the lead before it scans out (or now, if later).
        const clock_time after = std::max(wall, win.last_scan_out + static_cast<clock_time>(win.refreshes.period / 2));
        const clock_time scan_out = refresh_after(win.refreshes, after);
        const clock_time draw_at = std::max(wall, scan_out - win.rule.lead);
        // A picture that would not be drawn before the show's own moment waits for the show
        // (it has the lead to spare): the show is not held up by the window. But a picture
        // whose drawing is due before that moment, and would not be in time for its refresh
        // (with a step to spare) once the show is done, is drawn all the same: a show waiting
        // in short steps would otherwise make the window miss its refreshes. The show is held
        // up by one draw at most, and only where a draw takes less than half a refresh. So is
        // the next picture drawn once a refresh has gone undrawn, or a picture that takes
        // longer to draw than the show's sleeps last would never be drawn again (a retrace
        // the show oversleeps meanwhile is still counted as its own).
        const bool one_undrawn = static_cast<double>(scan_out - win.last_scan_out) > win.refreshes.period * 1.5;
        const clock_time show_at = t - to_show_clock, longest = std::max(win.draw_cost, win.longest_draw);
        const bool late_after_show = draw_at <= show_at && show_at + longest + lead_step > scan_out &&
                                     static_cast<double>(longest) < win.refreshes.period / 2;
        if (draw_at + to_show_clock + win.draw_cost >= t && !one_undrawn && !late_after_show)
            break;
        // The frames kept do not change while the show sleeps, so the refresh's picture is
        // chosen now; one that looks as the window does already is not waited for.
        const refresh_picture picture = choose_for_refresh(scan_out, to_show_clock);
        if (to_draw(picture))
            clock_sleep_until(draw_at + to_show_clock);
        show_for_refresh(picture, scan_out);
    }
    clock_sleep_until(t);
}

void draw_newest_frame() { show(newest_picture(win.kept)); }
