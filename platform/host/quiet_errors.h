// A library's own messages kept out of the terminal. Internal to the platform layer.
#pragma once

// From here until end_quiet_errors(token), whatever is written to the standard error stream
// is thrown away: ALSA's library, which SDL loads while it looks for a sound device, writes
// its failures there, eight lines on a machine without a sound card. Returns a token for
// end_quiet_errors, -1 when nothing was changed.
int begin_quiet_errors();
void end_quiet_errors(int token);
