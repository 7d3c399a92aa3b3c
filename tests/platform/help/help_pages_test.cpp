// The help pages as built into VARNOLT.HLP: they read without a finding, and every context
// number the program passes (resources/help/help_contexts.h) opens a page of the right kind.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "platform/core/help_file.h"
#include "resources/help/help_contexts.h"

namespace {

using winsys::DWORD;
using winsys::HelpFile;
using winsys::HelpTopic;

// Pop-ups sit over a dialog; a few lines of text at most.
constexpr std::size_t kLongestPopup = 400;

// Loads the file once for all tests of this program. When it is missing, each call records a
// failure and returns an empty file, so that a caller always has a valid reference and its loops
// simply find nothing.
const HelpFile& shippedFile() {
    // The result of the first call is kept, also when it is a failure. VARNOLT_RESOURCE_DIR must
    // therefore be set before the first test runs.
    static const std::optional<HelpFile> file = [] {
        const std::string path = winsys::findHelpFile("VARNOLT.HLP");
        return path.empty() ? std::nullopt : winsys::loadHelpFile(path);
    }();
    if (!file)
        ADD_FAILURE() << "VARNOLT.HLP not found under $VARNOLT_RESOURCE_DIR";
    // Static because a reference to it is returned and must outlive the call.
    static const HelpFile empty;
    return file ? *file : empty;
}

TEST(HelpPagesTest, ReadWithoutAFinding) {
    const HelpFile& file = shippedFile();
    // An empty file has no findings either, and would pass the loop below without having been
    // read.
    ASSERT_FALSE(file.empty());
    for (const auto& finding : file.findings())
        ADD_FAILURE() << "VARNOLT.HLP line " << finding.line << ": " << finding.text;
}

// Walks the tables the program takes its numbers from. Menu commands and dialogs must lead to
// pages, the controls of a dialog to pop-ups. A number that exists but opens the other kind is a
// failure too.
TEST(HelpPagesTest, EveryContextTheProgramPassesHasItsPage) {
    const HelpFile& file = shippedFile();
    // Reports with ADD_FAILURE and carries on, so one run lists all the missing pages. The second
    // argument says which table entry asked for the number.
    auto expectPage = [&](int context, const std::string& from) {
        const HelpTopic* topic = file.topic(static_cast<DWORD>(context));
        if (!topic)
            ADD_FAILURE() << from << ": no topic " << context;
        else if (topic->popup)
            ADD_FAILURE() << from << ": topic " << context << " is a pop-up, not a page";
    };
    auto expectPopup = [&](int context, const std::string& from) {
        const HelpTopic* topic = file.topic(static_cast<DWORD>(context));
        if (!topic)
            ADD_FAILURE() << from << ": no pop-up topic " << context;
        else if (!topic->popup)
            ADD_FAILURE() << from << ": topic " << context << " is a page, not a pop-up";
    };
    expectPage(help_contexts::kIntroduction, "Help, Introduction");
    for (const auto& pair : help_contexts::kMenuCommands)
        expectPage(pair.context, "menu command " + std::to_string(pair.id));
    for (const auto& pair : help_contexts::kChildSystemMenu)
        expectPage(pair.context, "window menu command " + std::to_string(pair.id));
    for (const auto& dialog : help_contexts::kDialogs) {
        expectPage(dialog.context, dialog.dialog);
        // The message joins the dialog's name and the control's id, since an id alone may occur in
        // several dialogs.
        for (const auto& control : dialog.controls)
            expectPopup(control.context,
                        std::string(dialog.dialog) + " control " + std::to_string(control.id));
    }
}

TEST(HelpPagesTest, PopupsAreShortAndShownOnTheirDialogsPage) {
    const HelpFile& file = shippedFile();
    std::set<DWORD> listed;
    // First collects the numbers in all field lists, then checks the pop-ups against them. Two
    // passes are needed because a list may name a pop-up that comes later in the file, or earlier.
    for (const HelpTopic& topic : file.topics())
        for (const auto& block : topic.blocks)
            listed.insert(block.fields.begin(), block.fields.end());
    for (const HelpTopic& topic : file.topics()) {
        if (!topic.popup)
            continue;
        // The title counts towards the 400 characters, as plainText() of a topic starts with it.
        EXPECT_LE(file.plainText(topic).size(), kLongestPopup) << "pop-up " << topic.context();
        EXPECT_TRUE(listed.count(topic.context()))
            << "pop-up " << topic.context() << " is on no dialog's page";
    }
}

TEST(HelpPagesTest, IndexListsEveryPageOnceIntroductionFirst) {
    const HelpFile& file = shippedFile();
    ASSERT_FALSE(file.subjects().empty());
    // Goes from the first subject to its first position, from there to the topic and its number.
    // The ASSERT above keeps front() from being called on an empty list.
    EXPECT_EQ(file.topics()[file.subjects().front().topics.front()].context(),
              static_cast<DWORD>(help_contexts::kIntroduction));
    // A multiset and not a set, so that a page listed under two subjects counts 2 and fails
    // instead of passing as present.
    std::multiset<std::size_t> indexed;
    for (const auto& subject : file.subjects())
        indexed.insert(subject.topics.begin(), subject.topics.end());
    // Pages must be counted exactly once and pop-ups not at all. The loop runs over all topics, so
    // a page that no subject lists shows up as 0.
    for (std::size_t t = 0; t < file.topics().size(); ++t)
        EXPECT_EQ(indexed.count(t), file.topics()[t].popup ? 0u : 1u)
            << "topic " << file.topics()[t].context();
}

TEST(HelpPagesTest, SpeakAboutVarnoltOnly) {
    const HelpFile& file = shippedFile();
    for (const HelpTopic& topic : file.topics()) {
        // Covers titles and the pop-up texts a page takes in, besides its own paragraphs. The
        // search is by exact case and matches inside longer words.
        const std::string text = file.plainText(topic);
        for (const char* word : {"specification", "Windows 3", "WinHelp", "WIN.INI"})
            EXPECT_EQ(text.find(word), std::string::npos)
                << "topic " << topic.context() << " mentions " << word;
    }
}

// lookUp() answers 0 for a command that is not in the table, which is why a context of 0 cannot
// stand for a page here. The cases pair a menu command with the page it must open.
TEST(HelpContextsTest, MenuTableFirstMatchWins) {
    using help_contexts::kMenuCommands;
    using help_contexts::lookUp;
    struct Case {
        int command;
        int context;
    };
    const Case cases[] = {
        {13, 13},  // Exit
        {74, 157}, // Import From Quicken
        {72, 70},  // Import From Clipboard
        {37, 28},  // the report menu's Printer item shares the Fonts page
        {63, 58},  // Recall memorized reports
        {65, 60},  // Calendar has a page of its own
        {27, 1},   // Introduction
        {26, 0},   // Index: not in the table, so the index is shown
        {48, 0},   // About
        {500, 0},  // a recent file
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookUp(kMenuCommands, c.command), c.context) << "command " << c.command;
    // The window menu has a table of its own, so its ids are looked up separately from those of
    // the main menu.
    EXPECT_EQ(lookUp(help_contexts::kChildSystemMenu, 62), 57);
}

TEST(HelpContextsTest, DialogControlsFallBackToTheDialogsPage) {
    const help_contexts::DialogHelp* found = nullptr;
    // Compares as strings, by content. The loop takes references, so the pointer leads into the
    // table itself and stays valid after the loop.
    for (const auto& dialog : help_contexts::kDialogs)
        if (std::string(dialog.dialog) == "VARNOLT_REPORT")
            found = &dialog;
    ASSERT_NE(found, nullptr);
    const auto& report = *found;
    EXPECT_EQ(help_contexts::dialogContext(report, 18), 113);
    EXPECT_EQ(help_contexts::dialogContext(report, 104), 122);
    // Control 14 has no pop-up of its own and gets 10, the page of the whole dialog. The two above
    // have an entry each and get their pop-ups, 113 and 122.
    EXPECT_EQ(help_contexts::dialogContext(report, 14), 10);
}

} // namespace
