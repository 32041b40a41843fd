// The signals that ask the show to leave (on Windows the console's Ctrl+C, Ctrl+Break and
// close): each calls `on_exit_signal`, which must be async-signal-safe. The signals of failed
// writes (a file-size limit, a closed pipe) are ignored, so that the writes fail and are
// reported. Internal to the platform layer.
#pragma once

void install_exit_signals(void (*on_exit_signal)());
