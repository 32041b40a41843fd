// What the programs say of themselves: their options, their keys and their description.

#include "usage.h"

#include <iterator>
#include <string>
#include <vector>

// Holds what the programs print about themselves as constant tables of text, and derives the key
// help from one of them. Each table has its element count beside it, because users see the arrays
// only through declarations without a size. The first call of key_help_lines or
// key_help_line_count joins the key table into "KEYS: text" lines, which are then kept and shared
// by both. Nothing here parses an option or reads a key, so a row and the code that acts on it
// have to be changed together.
const usage_option usage_options[] = {
    {"--fullscreen", "", "Start in fullscreen."},
    {"--window", "WxH", "Open the window at W by H pixels (default 960x720)."},
    {"--mute", "", "Start with the sound muted."},
    {"--volume", "N", "Start at volume N, from 0 to 100 (default 100), heard: unmuted unless --mute is given too."},
    {"--motion", "exact|blend",
     "exact (the default): each display refresh shows the frame the VGA showed at that moment, in the most even "
     "pattern the display's rate allows; blend: a refresh that falls between two frames shows both, mixed by where "
     "it falls, so that scrolling glides on a 60 Hz display (a part's first frame and a palette jump show whole)."},
    {"--refresh", "auto|keep",
     "auto (the default): in fullscreen, switch the display to a mode at 70 Hz or 140 Hz where it has one, the "
     "show's own rate, so that every frame is shown once (or twice); keep: leave the display's mode as it is."},
    {"--crt", "[on|off]",
     "Show the picture as a VGA monitor of the time did: scanlines whose width follows their brightness (400 of them "
     "in the 320x200 mode, which the card drew twice each, 480 in the title), the fine stripes of an aperture grille "
     "and a little glow around bright areas; in a window three times the 320x200 mode or larger. C turns it on and "
     "off; --crt off (or --no-crt) starts without it, whatever the settings kept."},
    {"--no-crt", "", "The same as --crt off."},
    {"--gentle", "[on|off]",
     "Soften the flashes in what is shown so that no second holds more than two (the flashing poster and the fastest "
     "plasmas swell and fade instead); the show's frames, timing and music stay as they are. G turns it on and off; "
     "--gentle off (or --no-gentle) starts without it, whatever the settings kept."},
    {"--no-gentle", "", "The same as --gentle off."},
    {"--from", "PART",
     "Start the show at PART with everything exactly as it would be there (the music at the same position and "
     "row, the palette, every generator's state): the show runs up to it in a fraction of a second with nothing "
     "shown or heard, then goes on in the window."},
    {"--at", "M:SS",
     "Start the show at that time of it (M:SS.s with up to three decimals, or seconds alone), with everything "
     "exactly as it would be there, as --from does for a part."},
    {"--loop", "", "When the show ends, play it again from its beginning, and so on until it is left; the farewell text "
                   "comes once, at the very end."},
    {"--screenshots", "DIR",
     "Write the screenshots of F12 and Shift+F12 to the folder DIR, made if it is not there. The default is the "
     "screenshots= setting, else the user's pictures folder: on Windows Pictures, elsewhere the one xdg-user-dir "
     "PICTURES gives, else ~/Pictures, else the home folder."},
    {"--display", "N", "Open the window, and go fullscreen, on display (monitor) N: 0 is the first."},
    {"--audio-device", "NAME", "Play the sound through the device of that name (as --list-audio-devices prints "
                               "them) instead of the default one."},
    {"--list-audio-devices", "", "Print the names of the sound devices and exit."},
    {"--no-settings", "", "Neither use nor keep the remembered settings (the window's size, place and fullscreen, the "
                          "volume and mute, the CRT look, the motion and the gentle mode) for this run."},
    {"--version", "", "Print the version and exit."},
    {"--help", "", "Print the options, the keys and the names of the parts, and exit."},
};
// std::size needs the complete array, which is visible here but not through the header's `[]`
// declaration. The count follows the table by itself when a row is added.
const int usage_option_count = static_cast<int>(std::size(usage_options));

// A row added here also appears in the key help over the picture. The texts begin in lower case
// and have no full stop because they follow "KEYS: ", as in "M: mutes and unmutes the sound".
// Neither field may be null, since both are made into std::string.
const usage_key usage_keys[] = {
    {"Ctrl+Q", "leaves the show at once, from any frame, through its exit path (as closing the window does)"},
    {"Escape",
     "leaves the show where the show itself looks for it, as it did on DOS: in the parts that follow the music "
     "and in the morph's morph frames"},
    {"Pause or P", "pauses and resumes: picture and music stop together and go on exactly in step"},
    {"M", "mutes and unmutes the sound"},
    {"minus and plus (or the keypad's)", "turn the volume down and up in steps of about 3 dB"},
    {"Alt+Enter or F11", "toggles fullscreen"},
    {"F12", "writes the picture as the window shows it, with its border ring around it (the picture at least 960x720, "
            "so the file at least 990x750), to quobind-NNN.png in the screenshots folder (--screenshots), which the overlay "
            "names"},
    {"Shift+F12", "writes the raw frame (320x200 or 640x480, with its palette) to quobind-NNN.png"},
    {"C", "turns the CRT look on and off (--crt); F12 writes the picture as it shows"},
    {"B", "switches the motion between exact and blend (--motion)"},
    {"G", "turns the gentle mode on and off: flashes softened (--gentle)"},
    {"F1 or ?", "shows this list of keys over the picture, until pressed again"},
    {"Page Down and Page Up", "jump to the start of the next part, or of the one before, with everything as it would be "
                              "there (as --from starts it)"},
    {"Left and Right", "seek 10 s back and forth in the show, with everything as it would be there; a thin bar "
                       "with the time and the parts shows for two seconds after a seek, a jump or a move of the mouse"},
    {"any other key", "during the credits: ends the credits; the final part still runs"},
};
// Constants at namespace scope are private to their file by default; the extern declarations in
// usage.h, included above, are what let other files link to these.
const int usage_key_count = static_cast<int>(std::size(usage_keys));

// An array, not a pointer, to match the header's declaration. The pieces are joined with nothing
// between them, so each one but the last ends in a space.
const char usage_warning[] =
    "Photosensitivity warning: this show flashes rapidly (a poster that flashes ten times a second, white flashes, "
    "fast plasmas). --gentle, or the G key, softens the flashes.";

// One element is one paragraph: neighbouring literals join until a comma. A comma left out between
// two paragraphs would still compile, merge them into one and lower the count.
const char* const usage_description[] = {
    "A faithful port of QUOBIND's first PC demo, a mid-nineties show for DOS, a VGA card and a sound card: a "
    "640x480 title picture, then sixteen 320x200 parts in 256 colours, paced by the display's retrace and by the "
    "position of the tracker module that plays throughout.",
    "quobind-vga is the same show without the title picture, as it ran on cards without the VESA extension.",
    "The show runs in a window, scaled crisply to 4:3 with the overscan border around it. Each change the keys make "
    "(pause, mute, the volume, the CRT look, the motion, the gentle mode, a screenshot's file name) shows for two "
    "seconds in a small overlay over the picture (\"paused\" as long as the pause lasts), F1 or ? shows the keys there "
    "until pressed again, and the window's title shows when the show is paused or muted. At the end it prints its "
    "farewell text.",
};
// Counts paragraphs, not source lines: 3 at present.
const int usage_description_count = static_cast<int>(std::size(usage_description));

// Names, limits and places are plain words here, such as the 64 KiB of the settings file. No
// constant feeds them, so they have to be kept in step with the code by hand.
const char* const usage_files[] = {
    "swapfile.$$$ in the current directory: the one scratch file of the show, deleted at the end. Start the show "
    "from a directory you can write to.",
    "quobind-NNN.png in the screenshots folder (--screenshots; by default the XDG pictures folder that xdg-user-dir "
    "PICTURES gives, else ~/Pictures, else the home folder): the screenshots, each with the first free number; none "
    "is ever replaced.",
    "$XDG_CONFIG_HOME/quobind/settings (~/.config/quobind/settings when XDG_CONFIG_HOME is not set): the settings "
    "the viewer last changed (the window's size, place and fullscreen, the volume and mute, the CRT look, the "
    "motion and the gentle mode), written at the end of a run that changed one and used by the next; an option on "
    "the command line wins for its run. Lines of NAME=VALUE, and a screenshots=DIR line may be added by hand. A line that is not "
    "understood is passed over with one line that gives its number, and stays, with the comments, when the file is "
    "written; a file that is not a regular file of at most 64 KiB, or cannot be read, is not used and never "
    "replaced. The file is replaced whole: written beside it under a name of its own, synced, then renamed.",
};
const int usage_files_count = static_cast<int>(std::size(usage_files));

// Each entry begins with its status as text; the number is not taken from the position in the
// array.
const char* const usage_exit_status[] = {
    "0 when the show ends, or is left with Escape, Ctrl+Q, the window's close button, or SIGINT, SIGTERM, SIGHUP or "
    "SIGQUIT: each through the show's exit path, with the farewell text.",
    "1 when the show cannot run (no window, no swap file, no music), after one line that says why.",
    "2 for a wrong option or part name.",
};
const int usage_exit_status_count = static_cast<int>(std::size(usage_exit_status));

namespace {

// Owns the joined lines together with the pointers to them. A copy's `lines` would still point
// into the strings of the original, so key_help hands out a reference.
struct key_help_table {
    std::vector<std::string> texts;
    // lines[i] points into texts[i] and holds only as long as `texts` is left unchanged.
    std::vector<const char*> lines;
    key_help_table()
    {
        // The heading takes index 0, so usage_keys[i] becomes line i + 1.
        texts.push_back("Keys (F1 or ? again hides them):");
        for (int i = 0; i < usage_key_count; ++i)
            texts.push_back(std::string(usage_keys[i].keys) + ": " + usage_keys[i].text);
        // A second pass, once `texts` has its final size: a push_back that makes the vector grow
        // moves the strings, and pointers taken earlier could dangle.
        for (const std::string& text : texts)
            lines.push_back(text.c_str());
    }
};

const key_help_table& key_help()
{
    // Built on the first call and kept until the program's statics are destroyed, so the pointers
    // handed out stay good through the run. The language makes this first construction happen once
    // even when threads call together.
    static const key_help_table table;
    return table;
}

}  // namespace

// The array has no null at its end, so a caller needs key_help_line_count to know where to stop.
const char* const* key_help_lines() { return key_help().lines.data(); }
// The heading is counted too: 15 keys give 16 lines.
int key_help_line_count() { return static_cast<int>(key_help().lines.size()); }
