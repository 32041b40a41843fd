// The status overlay and the timeline bar in the page (platform/picture/status_overlay.h), drawn by the page's
// script over the canvas after the picture, and the settings the page keeps in the browser
// (the volume and mute, in localStorage, as the window keeps them in a file).
#pragma once

// At each of the page's looks at its input: the volume or mute changed since the page kept
// them hands them to the page to keep.
void keep_page_settings();
// The timeline bar shows for two seconds from now (a seek, a jump, a move of the pointer).
void show_page_timeline_bar();
