// The command line of demo and demo-vga: values at their bounds, the CRT look either way, and a
// volume that is to be heard.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Feeds argument lists to the program's option parser and checks the options it returns, or that
// it ends the process. Both tests go through this helper, which turns a list of strings into the
// argc and argv that main would get. Accepted values are compared field by field; refused ones are
// run as death tests, since the parser doesn't return from them.
program_options parse(std::vector<std::string> args)
{
    // The name goes in before the pointers are gathered: a later insertion could move the strings
    // and leave argv dangling.
    args.insert(args.begin(), "quobind");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // Ends argv as main's does, but isn't counted in argc: two arguments give argc 3 and four
    // pointers.
    argv.push_back(nullptr);
    return parse_program_options(static_cast<int>(args.size()), argv.data(), "quobind", true);
}

}  // namespace

TEST(options, values_at_their_bounds_are_taken_and_one_step_beyond_ends_with_status_2)
{
    // The upper bounds go in as separate words, the lower ones below with an equals sign, so both
    // spellings are covered.
    const program_options top = parse({"--volume", "100", "--window", "16384x16384", "--display", "63"});
    EXPECT_EQ(top.volume, 100);
    EXPECT_TRUE(top.window.width == 16384 && top.window.height == 16384 && top.window.size_given);
    EXPECT_EQ(top.window.display, 63);
    const program_options bottom = parse({"--volume=0", "--window=1x1", "--display=0"});
    EXPECT_EQ(bottom.volume, 0);
    EXPECT_TRUE(bottom.window.width == 1 && bottom.window.height == 1);
    EXPECT_EQ(bottom.window.display, 0);
    EXPECT_FLOAT_EQ(parse({"--volume", "42.5"}).volume, 42.5f);
    // 100.1 shows that a fraction above the bound isn't rounded down to 100. Each window side
    // exceeds its limit in turn, and 0x10 is a width of 0 by a height of 10, not a hexadecimal
    // number. The no- forms refuse a value.
    const std::vector<std::string> refused[] = {
        {"--volume", "100.1"},         {"--volume", "101"},        {"--volume", "-1"},
        {"--window", "16385x16384"},   {"--window", "16384x16385"}, {"--window", "0x10"},
        {"--display", "64"},           {"--crt=maybe"},            {"--no-crt=on"},
        {"--screenshots", ""},         {"--gentle=maybe"},         {"--no-gentle=on"},
    };
    for (const std::vector<std::string>& args : refused) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        // Runs in a child process, so the exit doesn't end the test program. It passes if the
        // status is 2 and stderr contains the name that parse handed over.
        EXPECT_EXIT(parse(args), testing::ExitedWithCode(2), "quobind: ");
    }
}

TEST(options, the_crt_look_is_turned_on_and_off_and_a_volume_unmutes)
{
    struct crt_case {
        std::vector<std::string> args;
        bool crt;
        bool mute;
    };
    const crt_case cases[] = {
        {{"--crt"}, true, false},           {{"--crt", "on"}, true, false},       {{"--crt", "off"}, false, false},
        {{"--crt=off"}, false, false},      {{"--no-crt"}, false, false},         {{"--crt", "--mute"}, true, true},
        {{"--crt", "--no-crt"}, false, false},
    };
    for (const crt_case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const program_options o = parse(c.args);
        EXPECT_EQ(o.window.crt, c.crt);
        // Set for off as well, which tells an explicit off from an option left out; the empty
        // command line below gives false.
        EXPECT_TRUE(o.crt_given);
        EXPECT_EQ(o.mute, c.mute);
    }
    EXPECT_FALSE(parse({}).crt_given);
    // The gentle mode the same way: on alone or with on, off with off or --no-gentle.
    const std::pair<std::vector<std::string>, bool> gentle[] = {
        {{"--gentle"}, true}, {{"--gentle", "on"}, true}, {{"--gentle", "off"}, false},
        {{"--gentle=off"}, false}, {{"--no-gentle"}, false}, {{"--gentle", "--no-gentle"}, false},
    };
    for (const auto& [args, on] : gentle) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        const program_options o = parse(args);
        EXPECT_EQ(o.window.gentle, on);
        EXPECT_TRUE(o.gentle_given);
    }
    EXPECT_FALSE(parse({}).gentle_given);
    // --volume unmutes what the settings kept muted; --mute still wins, before or after it.
    const program_options heard = parse({"--volume", "30"});
    // mute alone couldn't show this: it is false without arguments too, but then mute_given is
    // false as well.
    EXPECT_TRUE(heard.mute_given && !heard.mute);
    // Both orders are tried, so a parser that let the last option win would fail on the second.
    EXPECT_TRUE(parse({"--volume", "30", "--mute"}).mute);
    EXPECT_TRUE(parse({"--mute", "--volume", "30"}).mute);
    EXPECT_FALSE(parse({}).mute_given);
    EXPECT_STREQ(parse({"--screenshots", "/tmp/shots"}).screenshots, "/tmp/shots");
}
