// The signals that ask the show to leave: each takes the exit path at the next touch point.
// The signals of failed writes (a file-size limit, a closed pipe) are ignored, so that the
// writes fail and are reported. Internal to the platform layer.
#pragma once

void install_exit_signals();
