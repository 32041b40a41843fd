// The signals that ask the show to leave: each takes the exit path at the next touch point.
// Internal to the platform layer.
#pragma once

void install_exit_signals();
