// The one reader of the programs' and the capture tool's numbers.

#include "numbers.h"

#include <cstring>

// Turns text into bounded integers in two layers. parse_whole_number and parse_decimal_number read
// at a pointer and move it past what they took, so a caller must check for itself that nothing is
// left over; the functions given a `text` make that check and accept only a whole string. Results,
// and the moved pointer, are written only on success, so whatever a caller held before survives a
// bad value.
bool parse_whole_number(const char*& p, int64_t max, int64_t* value)
{
    if (*p < '0' || *p > '9')
        return false;
    int64_t v = 0;
    const char* q = p;
    while (*q >= '0' && *q <= '9') {
        v = v * 10 + (*q - '0');
        if (v > max)
            return false;  // checked at each digit, so that no number overflows
        ++q;
    }
    p = q;
    *value = v;
    return true;
}

bool parse_decimal_number(const char*& p, int decimals, int64_t max, int64_t* value)
{
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const char* q = p;
    int64_t whole = 0;
    // Dividing the limit first keeps whole * scale below from overflowing; the fraction can still
    // carry the sum past max, so that is checked again.
    if (!parse_whole_number(q, max / scale, &whole))
        return false;
    int64_t fraction = 0;
    if (*q == '.' && decimals > 0) {
        ++q;
        int digits = 0;
        for (; digits < decimals && *q >= '0' && *q <= '9'; ++digits)
            fraction = fraction * 10 + (*q++ - '0');
        if (digits == 0 || (*q >= '0' && *q <= '9'))
            return false;
        // Pads to the full scale: "0.25" with 3 decimals has read 25 in two digits and becomes
        // 250.
        for (; digits < decimals; ++digits)
            fraction *= 10;
    }
    if (whole * scale + fraction > max)
        return false;
    p = q;
    *value = whole * scale + fraction;
    return true;
}

bool parse_whole_text(const char* text, int low, int high, int* value)
{
    const bool negative = low < 0 && *text == '-';
    const char* p = negative ? text + 1 : text;
    int64_t v = 0;
    if (!parse_whole_number(p, negative ? -int64_t{low} : int64_t{high}, &v) || *p != '\0')
        return false;
    v = negative ? -v : v;
    // Still needed after the bounded read, for a low above zero: with 1 to 16384, "0" passes the
    // read and is refused here.
    if (v < low || v > high)
        return false;
    *value = static_cast<int>(v);
    return true;
}

bool parse_number_pair(const char* text, char between, int low, int high, int* a, int* b)
{
    const char* p = text;
    while (*p && *p != between)
        ++p;
    if (*p != between)
        return false;
    // The first number alone, then the second.
    char first[24];
    const int64_t length = p - text;
    if (length >= static_cast<int64_t>(sizeof first))
        return false;
    for (int64_t i = 0; i < length; ++i)
        first[i] = text[i];
    first[length] = '\0';
    int first_value = 0, second_value = 0;
    if (!parse_whole_text(first, low, high, &first_value) || !parse_whole_text(p + 1, low, high, &second_value))
        return false;
    *a = first_value;
    *b = second_value;
    return true;
}

bool parse_window_size_text(const char* text, int* width, int* height)
{
    return parse_number_pair(text, 'x', 1, window_size_max, width, height);
}

bool parse_volume_text(const char* text, float* volume)
{
    const char* p = text;
    int64_t tenths = 0;
    if (!parse_decimal_number(p, 1, int64_t{volume_max} * 10, &tenths) || *p != '\0')
        return false;
    *volume = static_cast<float>(tenths) / 10;
    return true;
}

bool parse_show_time(const char* text, int64_t* ms)
{
    const char* p = text;
    int64_t minutes = 0;
    const bool with_minutes = std::strchr(text, ':') != nullptr;
    if (with_minutes) {
        if (!parse_whole_number(p, 999, &minutes) || *p++ != ':')
            return false;
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // The tests stop at the first failure, so "1:5" ends at its terminator and p[2] is not
        // read.
        if (!digit(p[0]) || !digit(p[1]) || digit(p[2]))
            return false;
    }
    int64_t thousandths = 0;
    // After a colon 59999 allows up to 59.999 seconds, so "1:60" fails; "1:30.5" gives 60000 +
    // 30500 = 90500.
    if (!parse_decimal_number(p, 3, with_minutes ? 59999 : 59999999, &thousandths) || *p)
        return false;
    *ms = minutes * 60000 + thousandths;
    return true;
}
