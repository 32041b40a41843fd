// The show's timeline as the page's script sees it (page_show.js): its parts, its time, the
// part running now, and the seeks, jumps and pause the page asks for. Internal to the browser
// page's output.
#pragma once

#include "web.h"

// The show's parts along its time, as set_web_show gave them.
const timeline_parts& web_show_timeline_parts();
// The part running now, by the timeline: -1 before the first.
int web_show_part_now();
