/*
 * Compares the string table of the library VNRSCENU, number by number, with a text file of
 * expected messages, and checks how LoadString treats short buffers and absent entries. The
 * fixture loads the library before each test and frees it afterwards. The text file is opened
 * relative to the working directory and the library is found through an environment variable, so
 * both must be in order before the run.
 */
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <string>

#include "platform/core/resources.h"

using namespace winsys;

namespace {

// The expected texts, read from the fixture; "\t" there stands for a tab.
std::map<UINT, std::string> expectedTexts() {
    std::map<UINT, std::string> texts;
    std::ifstream in("data/message_table.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The first tab parts number from text, so an entry needs one; further tabs are written as
        // backslash and t and converted below.
        const auto tab = line.find('\t');
        std::string text = line.substr(tab + 1);
        for (std::size_t at; (at = text.find("\\t")) != std::string::npos;)
            text.replace(at, 2, "\t");
        texts[static_cast<UINT>(std::stoul(line.substr(0, tab)))] = text;
    }
    return texts;
}

class MessageTable : public ::testing::Test {
protected:
    void SetUp() override {
        library = LoadLibrary("VNRSCENU");
        ASSERT_NE(library, nullptr) << "libVNRSCENU.so not found under $VARNOLT_RESOURCE_DIR";
    }
    void TearDown() override { FreeLibrary(library); }

    // Null until a load succeeds, because TearDown also runs after a failed SetUp.
    HINSTANCE library = nullptr;
};

TEST_F(MessageTable, EveryNumberFrom0To257HoldsItsTextOrNothing) {
    const auto expected = expectedTexts();
    // Also catches a fixture that could not be opened, which gives an empty map. The range 0 to
    // 257 has 258 numbers, so 254 texts leave four without one.
    ASSERT_EQ(expected.size(), 254u);
    std::array<char, 255> buffer{};
    for (UINT id = 0; id <= 257; ++id) {
        const int length = LoadString(library, id, buffer.data(), static_cast<int>(buffer.size()));
        const auto it = expected.find(id);
        const std::string want = it == expected.end() ? "" : it->second;
        EXPECT_EQ(std::string(buffer.data()), want) << "string " << id;
        EXPECT_EQ(length, static_cast<int>(want.size())) << "string " << id;
    }
    // The table ends at 257: nothing beyond it.
    EXPECT_EQ(findString(library, 258), nullptr);
}

TEST_F(MessageTable, AbsentStringsLeaveTheirEntryEmpty) {
    for (UINT id : {0u, 13u, 14u, 47u}) {
        // Starts with x, so a NUL found there afterwards was written by LoadString.
        std::array<char, 8> buffer{'x'};
        EXPECT_EQ(LoadString(library, id, buffer.data(), 8), 0) << id;
        EXPECT_EQ(buffer[0], '\0') << id;
    }
}

TEST_F(MessageTable, FileFiltersEndWithATabSoTheListEndsWithTwoNuls) {
    for (UINT id : {5u, 245u}) {
        // Once tabs are turned into NULs, the last tab and the string's own terminator form the
        // closing pair.
        const std::string* filter = findString(library, id);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->back(), '\t') << id;
    }
}

TEST_F(MessageTable, EveryMenuCommandHasItsStatusLineText) {
    // Command c shows string 107 + c; 107 itself (no command) and 143 are a single blank.
    for (UINT c = 0; c <= 75; ++c)
        EXPECT_NE(findString(library, 107 + c), nullptr) << "command " << c;
    EXPECT_EQ(*findString(library, 107), " ");
    EXPECT_EQ(*findString(library, 143), " ");
    EXPECT_EQ(*findString(library, 107 + 13), "Exit Varnolt");
    EXPECT_EQ(*findString(library, 107 + 3), "Save the Budget file");
}

TEST_F(MessageTable, LoadStringCutsToTheBufferAndAlwaysEndsIt) {
    std::array<char, 5> small{};
    // Five bytes hold four characters and the NUL, which the returned count leaves out. A buffer
    // of one has room for the NUL alone, hence 0.
    EXPECT_EQ(LoadString(library, 3, small.data(), 5), 4);
    EXPECT_STREQ(small.data(), "Varn");
    std::array<char, 1> none{'x'};
    EXPECT_EQ(LoadString(library, 3, none.data(), 1), 0);
    EXPECT_EQ(none[0], '\0');
    EXPECT_EQ(LoadString(library, 3, nullptr, 10), 0);
    EXPECT_EQ(LoadString(library, 3, small.data(), 0), 0);
    EXPECT_EQ(LoadString(nullptr, 3, small.data(), 5), 0);
}

} // namespace
