// What the capture tool says of its options, for its --help and its manual page (tools/manpage):
// lines of "  --OPTION ARGUMENT   what it does", a line that goes on indented further, then
// lines on the keys and frames, ending where the names of the parts follow.
#pragma once

extern const char capture_usage[];
