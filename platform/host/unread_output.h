// What a program writes when nobody can read it: a desktop program on Windows started without a
// console (double-clicked in Explorer) has no terminal, so its output is kept, and a failure
// that ends it shows that text in a message box. Elsewhere, with a console or with its output
// redirected, nothing changes. The programs' ends call it; otherwise internal to the platform layer.
#pragma once

// True when the program's output reaches nobody and is being kept for a message box.
bool output_is_unread();
// The program is about to end with `status`, its words written: a failure (not 0) whose output
// nobody could read shows that output in a message box, which waits for the user. The farewell
// after a normal end stays where it went.
void show_unread_failure(int status);
