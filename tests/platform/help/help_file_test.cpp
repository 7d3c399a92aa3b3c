// The reader of the help file: a well-formed file read whole, damaged files read as far as they
// can be, and the search for the file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/help_file.h"

namespace {

using winsys::DWORD;
using winsys::HelpBlock;
using winsys::HelpFile;
using winsys::HelpSpan;
using winsys::HelpTopic;

// The path is relative, so the tests must run from the folder that holds data/. A file that cannot
// be opened yields an empty string rather than an error, and it is the checks in each test that
// then fail. Binary mode hands carriage returns, NULs and other odd bytes to the parser as they
// are on disk.
std::string readFixture(const char* name) {
    std::ifstream in(std::string("data/") + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The line must match exactly, counted from 1, while the words may be any part of the message.
// Tests therefore survive a rewording around the quoted part but not a finding reported on the
// wrong line.
bool hasFinding(const HelpFile& file, int line, const std::string& words) {
    for (const auto& finding : file.findings())
        if (finding.line == line && finding.text.find(words) != std::string::npos)
            return true;
    return false;
}

// Streamed into failing assertions, so that an unexpected finding shows its line and text instead
// of a bare false.
std::string allFindings(const HelpFile& file) {
    std::string text;
    for (const auto& finding : file.findings())
        text += std::to_string(finding.line) + ": " + finding.text + "\n";
    return text;
}

TEST(HelpFileTest, ReadsEveryKindOfBlock) {
    const HelpFile file = HelpFile::parse(readFixture("sample.hlp"));
    ASSERT_TRUE(file.findings().empty()) << allFindings(file);
    // Three pages, the ones the index lists below, and the two pop-ups 113 and 114.
    ASSERT_EQ(file.topics().size(), 5u);

    const HelpTopic* intro = file.topic(1);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->title, "Introduction");
    EXPECT_FALSE(intro->popup);
    // An assertion and not an expectation, because blocks[0] to blocks[6] are indexed unchecked
    // further down.
    ASSERT_EQ(intro->blocks.size(), 7u);
    EXPECT_EQ(intro->blocks[0].kind, HelpBlock::Kind::paragraph);
    EXPECT_EQ(file.plainText(intro->blocks[0].spans), "Varnolt keeps your household's money.");

    const HelpBlock& bullet = intro->blocks[1];
    EXPECT_EQ(bullet.kind, HelpBlock::Kind::bullet);
    // The bold mark splits the sentence into the text before it, the bold word and the text after
    // it. plainText() joins them again without the marks.
    ASSERT_EQ(bullet.spans.size(), 3u);
    EXPECT_EQ(bullet.spans[1].kind, HelpSpan::Kind::bold);
    EXPECT_EQ(bullet.spans[1].text, "bold");
    EXPECT_EQ(file.plainText(bullet.spans), "A bold word in a list item that runs on.");

    // A link without words shows its topic's title; one with words shows them.
    const HelpBlock& links = intro->blocks[2];
    EXPECT_EQ(file.plainText(links.spans), "See Second topic and the list.");
    EXPECT_EQ(links.spans[1].kind, HelpSpan::Kind::link);
    // Spans alternate here: text, link to 2, text, link to 20, text. The targets are context
    // numbers and not positions in topics().
    EXPECT_EQ(links.spans[1].target, 2u);
    EXPECT_EQ(links.spans[3].target, 20u);

    EXPECT_EQ(intro->blocks[3].kind, HelpBlock::Kind::numbered);
    EXPECT_EQ(intro->blocks[4].number, 2);
    EXPECT_EQ(intro->blocks[5].kind, HelpBlock::Kind::heading);
    EXPECT_EQ(intro->blocks[6].kind, HelpBlock::Kind::example);
    // An example keeps its line break and the leading blanks of its second line.
    EXPECT_EQ(intro->blocks[6].spans.at(0).text, "date,amount\n  3/1/25,12.50");

    // Several numbers open one topic; a field list names pop-ups.
    EXPECT_EQ(file.topic(7), file.topic(2));
    // Looked up by 7, the topic still reports 2 as its context(). Code that compares pages must
    // compare context() and not the number it asked with.
    EXPECT_EQ(file.topic(7)->context(), 2u);
    const HelpBlock& fields = file.topic(2)->blocks.back();
    EXPECT_EQ(fields.kind, HelpBlock::Kind::fields);
    EXPECT_EQ(fields.fields, (std::vector<DWORD>{113, 114}));
    EXPECT_TRUE(file.topic(113)->popup);
    // The sentence belongs to a field's pop-up, so the plain text of a page takes in the texts of
    // the pop-ups it lists.
    EXPECT_NE(file.plainText(*file.topic(2)).find("The last day, included."), std::string::npos);
    EXPECT_EQ(file.topic(3), nullptr);

    // The index: subjects in file order, pop-ups left out.
    ASSERT_EQ(file.subjects().size(), 2u);
    EXPECT_EQ(file.subjects()[0].title, "Starting");
    // These are positions in topics(), not context numbers: subject 0 holds the first two topics
    // and subject 1 the third.
    EXPECT_EQ(file.subjects()[0].topics, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(file.subjects()[1].title, "Lists");
    EXPECT_EQ(file.subjects()[1].topics, (std::vector<std::size_t>{2}));
    // The way back from a topic to its subject is likewise a position, here the second entry of
    // subjects().
    EXPECT_EQ(file.topic(20)->subject, 1u);
}

TEST(HelpFileTest, CarriageReturnsChangeNothing) {
    std::string text = readFixture("sample.hlp");
    std::string crlf;
    // Puts a carriage return before each newline, so the two texts differ in their line ends
    // alone.
    for (char c : text) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const HelpFile lf = HelpFile::parse(text);
    const HelpFile dos = HelpFile::parse(crlf);
    // Must stop the test on a difference, as the loop below uses the same position in both files.
    ASSERT_EQ(lf.topics().size(), dos.topics().size());
    for (std::size_t t = 0; t < lf.topics().size(); ++t)
        EXPECT_EQ(lf.plainText(lf.topics()[t]), dos.plainText(dos.topics()[t]));
    EXPECT_TRUE(dos.findings().empty()) << allFindings(dos);
}

// Each faulty line has to be reported under its own number while the lines after it are still
// read. The line numbers here are tied to damaged.hlp, so a line added to that fixture shifts all
// the later ones.
TEST(HelpFileTest, DamagedFileKeepsWhatItCan) {
    const HelpFile file = HelpFile::parse(readFixture("damaged.hlp"));

    // A topic before any subject still reaches the index, under a subject of its own.
    ASSERT_NE(file.topic(5), nullptr);
    EXPECT_TRUE(hasFinding(file, 2, "before any subject"));
    // front() shows that the made-up subject takes its place in file order, ahead of the subjects
    // the file names itself.
    EXPECT_EQ(file.subjects().front().title, "Other topics");

    EXPECT_TRUE(hasFinding(file, 5, "without valid context numbers"));
    EXPECT_TRUE(hasFinding(file, 7, "without valid context numbers"));
    EXPECT_TRUE(hasFinding(file, 8, "without a title"));
    EXPECT_EQ(file.topic(6), nullptr);

    // Marks that do not close stay as written; a link to nothing becomes its number.
    const HelpTopic* good = file.topic(7);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->title, "Good topic");
    // Three cases in one line: the lone ** is kept, [[99]] has the form of a link but no topic and
    // shrinks to [99], and [[abc]] is not a number and keeps both pairs of brackets.
    EXPECT_EQ(file.plainText(good->blocks.at(0).spans),
              "An **unclosed mark and a [99] link to nothing and [[abc]] text.");
    EXPECT_TRUE(hasFinding(file, 10, "unknown topic 99"));
    // The unknown 98 is dropped from the list and reported, and 8 stays.
    EXPECT_EQ(good->blocks.at(1).fields, (std::vector<DWORD>{8}));
    EXPECT_TRUE(hasFinding(file, 11, "unknown topic 98"));
    EXPECT_TRUE(hasFinding(file, 12, "separated by commas"));
    EXPECT_TRUE(hasFinding(file, 13, "unknown directive @bogus"));

    // A number already taken keeps its first topic; the rest of the later topic stays.
    EXPECT_EQ(file.topic(9)->title, "Duplicate seven");
    EXPECT_TRUE(hasFinding(file, 16, "context 7 is already used"));
    EXPECT_TRUE(hasFinding(file, 18, "left out"));
    EXPECT_TRUE(hasFinding(file, 20, "has no text"));

    // Control characters are blanks; bytes that are no text pass through untouched.
    const HelpTopic* control = file.topic(11);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->title, "Control characters here");
    // The NUL has become a blank and the blanks around it are not run together, hence three in a
    // row.
    EXPECT_NE(file.plainText(*control).find("and a NUL   inside."), std::string::npos);
}

// Input that stops in the middle of a link, and input that starts as noise. In both, the readable
// part must still be found under its number.
TEST(HelpFileTest, CutShortAndNoiseAreRead) {
    const HelpFile cut = HelpFile::parse(readFixture("truncated.hlp"));
    ASSERT_NE(cut.topic(1), nullptr);
    EXPECT_EQ(cut.plainText(cut.topic(1)->blocks.at(0).spans),
              "A paragraph with a [[1|link that nev");

    const HelpFile noise = HelpFile::parse(readFixture("binary.hlp"));
    ASSERT_NE(noise.topic(3), nullptr);
    EXPECT_EQ(noise.topic(3)->title, "After noise");
    EXPECT_FALSE(noise.findings().empty());
}

// Cuts the file after each byte, from the empty text (n = 0) to the whole one, so every directive
// and mark is broken off at each possible place. A topic must have at least one number even then,
// since topic() finds it by number. The whole prefix is parsed again each time, so the cost grows
// with the square of the fixture's size.
TEST(HelpFileTest, EveryPrefixOfAGoodFileIsRead) {
    const std::string text = readFixture("sample.hlp");
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const HelpFile file = HelpFile::parse(std::string_view(text).substr(0, n));
        for (const HelpTopic& topic : file.topics())
            ASSERT_FALSE(topic.contexts.empty());
    }
}

struct DirectiveCase {
    const char* text;
    std::size_t topics;
    // Part of the expected message, or an empty string when the line must be accepted without any
    // finding.
    const char* finding;
};

class HelpDirectiveTest : public testing::TestWithParam<DirectiveCase> {};

TEST_P(HelpDirectiveTest, RefusesWhatItCannotUse) {
    const DirectiveCase& c = GetParam();
    const HelpFile file = HelpFile::parse(std::string("@subject S\n") + c.text + "\nBody.\n");
    EXPECT_EQ(file.topics().size(), c.topics);
    // A refused line may cause further findings, which are not checked. An accepted one must cause
    // none.
    if (*c.finding != '\0')
        EXPECT_TRUE(hasFinding(file, 2, c.finding)) << allFindings(file);
    else
        EXPECT_TRUE(file.findings().empty()) << allFindings(file);
}

// The numbers sit at the edges: 4294967295 is the largest 32-bit value and is accepted, 4294967296
// is one more and is refused. The long list has 17 numbers, one over the limit of 16.
INSTANTIATE_TEST_SUITE_P(
    Faults, HelpDirectiveTest,
    testing::Values(DirectiveCase{"@topic", 0, "without valid context numbers"},
                    DirectiveCase{"@topic 12a Title", 0, "without valid context numbers"},
                    DirectiveCase{"@topic 4294967296 Too big", 0, "without valid context numbers"},
                    DirectiveCase{"@topic 99999999999 Too long", 0, "without valid context"},
                    DirectiveCase{"@topic 1,,2 Gap", 0, "without valid context numbers"},
                    DirectiveCase{"@topic 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17 Many", 0,
                                  "more than 16"},
                    DirectiveCase{"@popup 3", 0, "without a title"},
                    DirectiveCase{"@subject", 0, "subject without a title"},
                    DirectiveCase{"@fields 1", 0, "outside a topic"},
                    DirectiveCase{"@topic 4294967295 Largest", 1, ""}));

TEST(HelpFileTest, LongLinesAndTitlesAreCut) {
    const std::string title(300, 'T');
    // Sized from the parser's own limit, so the line stays 500 characters too long if that limit
    // changes. The title above is a fixed 300 and has to stay longer than kMaxTitleLength.
    const std::string body(HelpFile::kMaxLineLength + 500, 'b');
    const HelpFile file = HelpFile::parse("@subject S\n@topic 1 " + title + "\n" + body + "\n");
    ASSERT_NE(file.topic(1), nullptr);
    EXPECT_EQ(file.topic(1)->title.size(), HelpFile::kMaxTitleLength);
    EXPECT_EQ(file.plainText(file.topic(1)->blocks.at(0).spans).size(), HelpFile::kMaxLineLength);
    EXPECT_TRUE(hasFinding(file, 2, "is cut"));
    EXPECT_TRUE(hasFinding(file, 3, "is cut"));
}

// Topic 1 lists pop-up 3, which lists topic 1 again. Following both lists blindly would go round
// for ever.
TEST(HelpFileTest, FieldListsShowPopupsWithoutLooping) {
    const HelpFile file = HelpFile::parse("@subject S\n@topic 1 One\n@fields 2, 3\n"
                                          "@topic 2 Two\nPage.\n"
                                          "@popup 3 Three\n@fields 1\nText.\n");
    // Number 2 exists but opens a page, so it is left out of the list with a finding.
    EXPECT_EQ(file.topic(1)->blocks.at(0).fields, (std::vector<DWORD>{3}));
    EXPECT_TRUE(hasFinding(file, 3, "topic 2, which is not a pop-up"));
    // The title of the page, then the title and text of its one field. Nothing of topic 1 appears
    // a second time.
    EXPECT_EQ(file.plainText(*file.topic(1)), "One\nThree\nText.");
}

// Checks two limits: how many fields one topic may list, and how much text one pop-up may hold.
TEST(HelpFileTest, PagesCannotGrowWithoutBound) {
    std::string text = "@subject S\n@topic 1 Many fields\n@fields 1000";
    std::string popups;
    for (int i = 1; i <= 70; ++i) {
        if (i > 1)
            text += ", " + std::to_string(1000 + i);
        popups += "@popup " + std::to_string(1000 + i) + " P\nShort.\n";
    }
    // More than 4500 characters over several lines, each of them 1500 long, so the total is what
    // goes over the pop-up's limit.
    const std::string line(1500, 'x');
    text += "\n" + popups + "@popup 5 Long\n" + line + "\n" + line + "\n" + line + "\n\nMore.\n";
    const HelpFile file = HelpFile::parse(text);
    EXPECT_EQ(file.topic(1)->blocks.at(0).fields.size(), HelpFile::kMaxFieldsPerTopic);
    EXPECT_TRUE(hasFinding(file, 3, "field list is too long"));
    const HelpTopic* longPopup = file.topic(5);
    ASSERT_NE(longPopup, nullptr);
    // Four characters for the title "Long", one for the line break after it, then exactly the text
    // allowed. The title does not count towards the limit.
    EXPECT_EQ(file.plainText(*longPopup).size(), 4u + 1 + HelpFile::kMaxPopupText);
    // The finding names the line where the pop-up starts, not the line on which its text grows too
    // long.
    EXPECT_TRUE(hasFinding(file, longPopup->line, "too long"));
}

// Gives each test an empty resource folder of its own and points VARNOLT_RESOURCE_DIR at it. The
// variable belongs to the whole process, so it is put back afterwards for the tests that read the
// shipped file.
class HelpFileLookupTest : public testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("varnolt-help-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("VARNOLT_RESOURCE_DIR"))
            saved_ = old;
        ::setenv("VARNOLT_RESOURCE_DIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        ::setenv("VARNOLT_RESOURCE_DIR", saved_.c_str(), 1);
        std::filesystem::remove_all(folder_);
    }
    std::string write(const std::string& name, const std::string& text) {
        const auto path = folder_ / name;
        // The stream is a temporary and closes at the end of this statement, so the text is on
        // disk before the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    std::filesystem::path folder_;
    std::string saved_;
};

TEST_F(HelpFileLookupTest, FindsTheFileWhereTheResourcesAre) {
    const std::string path = write("TEST.HLP", "@subject S\n@topic 1 One\nText.\n");
    // A bare name is looked for in the resource folder, and a full path is accepted as it stands.
    // Not found is an empty string, as are an empty and a null name.
    EXPECT_EQ(winsys::findHelpFile("TEST.HLP"), path);
    EXPECT_EQ(winsys::findHelpFile(path.c_str()), path);
    EXPECT_EQ(winsys::findHelpFile("MISSING.HLP"), "");
    EXPECT_EQ(winsys::findHelpFile((folder_ / "MISSING.HLP").c_str()), "");
    EXPECT_EQ(winsys::findHelpFile(""), "");
    EXPECT_EQ(winsys::findHelpFile(nullptr), "");

    const auto file = winsys::loadHelpFile(path);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->topic(1)->title, "One");
    EXPECT_FALSE(winsys::loadHelpFile((folder_ / "MISSING.HLP").string()).has_value());
    // A folder exists and has a valid path, yet has no text to read. It must give no file rather
    // than an empty one.
    EXPECT_FALSE(winsys::loadHelpFile(folder_.string()).has_value());
}

TEST_F(HelpFileLookupTest, RefusesAnOversizedFile) {
    // One byte over the limit, and nothing but blank lines, so the size is the only reason to
    // refuse it.
    const std::string path = write("BIG.HLP", std::string(HelpFile::kMaxFileBytes + 1, '\n'));
    EXPECT_FALSE(winsys::loadHelpFile(path).has_value());
}

} // namespace
