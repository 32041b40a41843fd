// The README's key table is the one the programs print for --help and the manual page shows.
#include "usage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string without_backticks(std::string text)
{
    std::erase(text, '`');
    return text;
}

// The rows of the README's table that begins with the header line `header`.
std::vector<std::string> table_rows(const std::string& header)
{
    std::ifstream in(DEMO_SOURCE_DIR "/README.md");
    std::vector<std::string> rows;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == header) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (line.rfind("|", 0) != 0)
            break;
        if (line.rfind("|---", 0) != 0)
            rows.push_back(without_backticks(line));
    }
    return rows;
}

}  // namespace

TEST(usage, the_readme_s_key_table_is_the_programs_own)
{
    const std::vector<std::string> rows = table_rows("| Key | What it does |");
    ASSERT_EQ(rows.size(), static_cast<size_t>(usage_key_count));
    for (int i = 0; i < usage_key_count; ++i)
        EXPECT_EQ(rows[static_cast<size_t>(i)],
                  std::string("| ") + usage_keys[i].keys + " | " + usage_keys[i].text + " |");
}
