// Kept output on Windows: console.cpp asks for it when the program has no console to write to.
#pragma once

// Standard output and error go to a temporary file of the program's own, deleted when it ends.
void keep_unread_output();
