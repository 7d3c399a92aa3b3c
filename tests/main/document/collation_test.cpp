/*
 * Checks lstrcmp and its partial-text companion lstrcmpHeads. A table of pairs sets the expected
 * order, a sorted word list shows that distinct texts do not tie, and cut-off words show that
 * lstrcmpHeads agrees with lstrcmp whenever it reports a decision. Accented letters are written as
 * single-byte hex escapes, so the tests do not depend on the encoding of the source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "main/document/collation.h"

namespace {

// Reduces a result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(Collation, OrdersLikeWindows) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // A hex escape takes in any hex digits that follow it, so "\xC9" is closed before "clair",
    // whose c would otherwise join it.
    const Case cases[] = {
        {"apple", "apple", 0},
        {"apple", "Apple", -1},  // lower case before upper case
        {"Apple", "banana", -1}, // letters first, case only breaks ties
        {"apple", "Banana", -1},
        {"ab", "Aa", 1}, // "aa" < "ab" before case is looked at
        {"Zoo", "zoo", 1},
        {"", "a", -1},
        {"a", "ab", -1},
        {"9", "a", -1},       // digits before letters
        {"#1", "1", -1},      // symbols before digits
        {"co-op", "coop", 1}, // the hyphen weighs only when all else is equal
        {"co-op", "cop", -1},
        {"resume", "r\xE9sum\xE9", -1}, // accents after the plain letter
        {"r\xE9sum\xE9", "resumf", -1},
        {"\xC9"
         "clair",
         "eclair", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sign(lstrcmp(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
        // Swapping the operands must flip the sign, which sorting relies on.
        EXPECT_EQ(sign(lstrcmp(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(Collation, OnlyIdenticalTextsAreEqualAndTheOrderIsConsistent) {
    std::vector<std::string> words = {"b",
                                      "B",
                                      "a",
                                      "A",
                                      "a-b",
                                      "ab",
                                      "aB",
                                      "Ab",
                                      "AB",
                                      "a'b",
                                      "\xE0"
                                      "b",
                                      "\xC0"
                                      "b",
                                      "1",
                                      "!",
                                      " ",
                                      ""};
    std::sort(words.begin(), words.end(), [](const std::string& x, const std::string& y) {
        return lstrcmp(x.c_str(), y.c_str()) < 0;
    });
    // The words are all different, so neighbours must compare strictly below zero; a 0 would mean
    // two texts that sort could place either way round.
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        EXPECT_LT(lstrcmp(words[i].c_str(), words[i + 1].c_str()), 0)
            << words[i] << " / " << words[i + 1];
    EXPECT_EQ(lstrcmp(nullptr, ""), 0);
}

TEST(Collation, HeadsDecideOnlyWhatTheWholeTextsWould) {
    const std::vector<std::string> words = {"",
                                            "a",
                                            "A",
                                            "ab",
                                            "a-b",
                                            "Purchase 12",
                                            "Purchase 1",
                                            "Purchase 123",
                                            "purchase 12",
                                            "co-op",
                                            "coop",
                                            "r\xE9sum\xE9",
                                            "resume",
                                            "resumes"};
    for (const std::string& a : words)
        for (const std::string& b : words)
            for (std::size_t cut = 0; cut <= 12; ++cut) {
                // substr stops at the end of the word, so a head is the whole word once cut
                // reaches its length. The longest word, "Purchase 123", has 12 characters, so the
                // last cut compares every pair whole.
                const std::string headA = a.substr(0, cut);
                const std::string headB = b.substr(0, cut);
                bool decided = false;
                const int order = lstrcmpHeads(headA.c_str(), headA.size() == a.size(),
                                               headB.c_str(), headB.size() == b.size(), decided);
                // Undecided is an allowed answer while text is cut off, but a decided one must
                // match the full comparison.
                if (decided) {
                    EXPECT_EQ(sign(order), sign(lstrcmp(a.c_str(), b.c_str())))
                        << a << " / " << b << " cut " << cut;
                }
                // With nothing cut off there is no more text to wait for, so a decision is due.
                if (headA.size() == a.size() && headB.size() == b.size()) {
                    EXPECT_TRUE(decided);
                }
            }
}

} // namespace
