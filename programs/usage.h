// What the programs say of themselves: their options, their keys and their description. One
// source for `--help` and for the manual page that tools/manpage writes from it.
#pragma once

struct usage_option {
    const char* name;      // "--window"
    const char* argument;  // "WxH", or "" for none
    const char* text;      // one sentence, no line breaks
};

struct usage_key {
    const char* keys;      // "Ctrl+Q"
    const char* text;
};

extern const usage_option usage_options[];
extern const int usage_option_count;
extern const usage_key usage_keys[];
extern const int usage_key_count;

// The photosensitivity warning: the first line the programs print, and the first of their help
// and manual page.
extern const char usage_warning[];

// The key table as the key help shows it over the picture: "KEYS: text", one line a key.
const char* const* key_help_lines();
int key_help_line_count();

// Paragraphs of the description, and of the manual's sections on files and exit status.
extern const char* const usage_description[];
extern const int usage_description_count;
extern const char* const usage_files[];
extern const int usage_files_count;
extern const char* const usage_exit_status[];
extern const int usage_exit_status_count;
