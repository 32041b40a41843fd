// The emulated keyboard as the show reads it: port 60h, the BIOS buffer and the drain.
#include "core/part_frame.h"
#include "platform/machine/keyboard.h"
#include "platform/machine/machine.h"
#include "platform/machine/pc.h"

#include <gtest/gtest.h>

namespace {

constexpr uint8_t escape = 0x01, key_a = 0x1E, left_shift = 0x2A, up = 0x48;

class keyboard : public ::testing::Test {
protected:
    void SetUp() override { machine_start_virtual(nullptr); }
};

}  // namespace

TEST_F(keyboard, port_holds_the_latest_key_event)
{
    keyboard_event(escape, false, true);
    EXPECT_EQ(port_in(0x60), 1);             // Escape down and nothing since
    keyboard_event(key_a, false, true);
    EXPECT_EQ(port_in(0x60), key_a);         // another key went down: Escape is not seen
    keyboard_event(key_a, false, false);
    EXPECT_EQ(port_in(0x60), key_a | 0x80);
    keyboard_event(escape, false, true);
    keyboard_event(escape, false, false);
    EXPECT_EQ(port_in(0x60), 0x81);          // pressed and released before the poll
    keyboard_event(up, true, true);
    EXPECT_EQ(port_in(0x60), up);            // the byte after the E0h prefix
}

TEST_F(keyboard, a_port_poll_lets_a_millisecond_pass_in_virtual_time)
{
    const clock_time before = clock_now();
    port_in(0x60);
    EXPECT_EQ(clock_now() - before, 1000000);
}

TEST_F(keyboard, buffer_takes_characters_and_extended_keys_but_not_modifiers)
{
    keyboard_event(left_shift, false, true);
    EXPECT_FALSE(dos_key_waiting());
    keyboard_event(key_a, false, true);
    keyboard_event(key_a, false, false);
    keyboard_event(left_shift, false, false);
    keyboard_event(up, true, true);
    ASSERT_TRUE(dos_key_waiting());
    EXPECT_EQ(dos_read_key(), 'A');
    EXPECT_EQ(dos_read_key(), 0);            // an extended key reads as 0, then its scan code
    EXPECT_EQ(dos_read_key(), up);
    EXPECT_FALSE(dos_key_waiting());
}

TEST_F(keyboard, buffer_holds_fifteen_keystrokes)
{
    for (int i = 0; i < 20; ++i)
        keyboard_event(key_a, false, true);  // a press and its auto-repeats
    int count = 0;
    while (dos_key_waiting()) {
        dos_read_key();
        ++count;
    }
    EXPECT_EQ(count, 15);
}

TEST_F(keyboard, drain_discards_every_waiting_key_and_extended_keys_whole)
{
    keyboard_event(key_a, false, true);
    keyboard_event(up, true, true);
    keyboard_event(escape, false, true);
    drain_keyboard();
    EXPECT_FALSE(dos_key_waiting());
    EXPECT_EQ(port_in(0x60), 1);  // draining takes nothing from the port
    keyboard_event(up, true, true);
    drain_keyboard();
    EXPECT_FALSE(dos_key_waiting());
}
