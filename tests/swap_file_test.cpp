// The swap file as the platform holds it: locked for the whole run, however often it is
// rewritten and read back by name, and never anything but the file the run holds.
#include "platform/machine/pc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

const char name[] = "swap-test.$$$";

void stage(const std::string& text)
{
    FILE* file = rewrite_swap_file(name);
    ASSERT_NE(file, nullptr);
    std::fputs(text.c_str(), file);
    ASSERT_EQ(std::fclose(file), 0);
}

// What a decoder reads: the file opened by its name, read whole, closed.
std::string read_back()
{
    std::ifstream in(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// True when another run could lock the file at the name now.
bool free_for_another_run()
{
    const int fd = open(name, O_RDONLY | O_NOFOLLOW);
    if (fd < 0)
        return true;
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return locked;
}

}  // namespace

TEST(swap_file, stays_locked_across_stagings_and_the_decoders_reads_until_it_is_removed)
{
    stage("a longer first resource");
    EXPECT_EQ(read_back(), "a longer first resource");
    EXPECT_FALSE(free_for_another_run());
    stage("second");
    EXPECT_EQ(read_back(), "second");
    EXPECT_FALSE(free_for_another_run()) << "a read by name released the lock";
    EXPECT_EQ(std::filesystem::status(name).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    remove_swap_file();
    EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(swap_file, a_name_emptied_meanwhile_is_made_anew_and_one_taken_over_is_left_alone)
{
    stage("first");
    std::filesystem::remove(name);
    stage("again");
    EXPECT_EQ(read_back(), "again");

    std::filesystem::remove(name);
    std::filesystem::create_symlink("target", name);
    EXPECT_EQ(rewrite_swap_file(name), nullptr);
    EXPECT_FALSE(std::filesystem::exists("target"));
    remove_swap_file();
    EXPECT_TRUE(std::filesystem::is_symlink(name)) << "a file the run does not hold was removed";
    std::filesystem::remove(name);
}
