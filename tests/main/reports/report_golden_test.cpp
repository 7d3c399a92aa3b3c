/*
 * Replays the golden files: readGolden turns each into a budget and a list of reports, and the
 * test loads the budget once and runs every report of the file against it. A report goes through
 * the same argument parsing as on the command line, and its text is then compared as a whole with
 * the expected section. The date in force is stored with each report, because it can change
 * partway through a file.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/report_command.h"
#include "cli/report_kinds.h"
#include "main/reports/report_items.h"
#include "tests/main/reports/report_fixture.h"

// Golden files under tests/data/reports: a budget in budget source form, then one or more
// reports, each the command line arguments that follow "varnolt-cli report KIND FILE" (or
// "varnolt-cli search FILE") and the text expected of them: the grid, or the program's message
// when it refuses the report.
//
//   == budget
//   <budget source lines>
//   == today 2026-07-20
//   == report transactions --detail --by category
//   <expected grid>
//   == search --text rent --next 2
//   <expected blocks>

namespace {

namespace fs = std::filesystem;

struct GoldenReport {
    // Line of the report's heading in its golden file, shown when a comparison fails.
    int line = 0;
    std::string today;
    bool search = false;
    std::vector<std::string> args;
    std::string expected;
};

struct GoldenFile {
    std::string budget;
    std::vector<GoldenReport> reports;
};

// Splits at blanks, keeping texts in double quotes together.
std::vector<std::string> splitArgs(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    // Set once a word has begun, even if it has no characters yet. It lets "" through as an empty
    // argument, while several blanks in a row add none. For example, --text "rent due" --next 2
    // gives four words, the second without its quotes.
    bool any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any)
                words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any)
        words.push_back(word);
    return words;
}

// Leaves the one line break that ends the last line, so "a\n\n\n" becomes "a\n". Golden files can
// therefore put blank lines between sections.
std::string withoutTrailingBlankLines(std::string text) {
    while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0)
        text.pop_back();
    return text;
}

GoldenFile readGolden(const fs::path& path) {
    GoldenFile golden;
    std::ifstream in(path);
    std::string line;
    std::string today = "2026-07-20";
    // Where plain lines are added. While it is null, before the first heading and after a "today"
    // line, they are skipped.
    std::string* section = nullptr;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.rfind("== budget", 0) == 0) {
            section = &golden.budget;
        } else if (line.rfind("== today ", 0) == 0) {
            // Holds for every report that follows until another such line.
            today = line.substr(9);
            section = nullptr;
        } else if (line.rfind("== report ", 0) == 0 || line.rfind("== search ", 0) == 0) {
            // Growing the vector may move the reports and leave section pointing at freed memory,
            // so section is set anew below before anything is written through it.
            GoldenReport& report = golden.reports.emplace_back();
            report.line = number;
            report.today = today;
            report.search = line.rfind("== search ", 0) == 0;
            // Both headings, "== report " and "== search ", are ten characters long, so one offset
            // serves for either.
            report.args = splitArgs(line.substr(10));
            section = &report.expected;
        } else if (section) {
            *section += line + "\n";
        }
    }
    for (GoldenReport& report : golden.reports)
        report.expected = withoutTrailingBlankLines(report.expected);
    return golden;
}

class GoldenReportTest : public ReportTest {};

TEST_F(GoldenReportTest, EveryGoldenFileGivesItsGrids) {
    const fs::path folder = fs::path(std::getenv("VARNOLT_TEST_DATA")) / "reports";
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".test")
            files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes runs and their failures repeatable.
    std::sort(files.begin(), files.end());
    // A folder without golden files would otherwise pass with nothing tested.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const GoldenFile golden = readGolden(file);
        useBudget(golden.budget);
        for (const GoldenReport& report : golden.reports) {
            SCOPED_TRACE(file.filename().string() + ":" + std::to_string(report.line));
            setToday(report.today);
            std::vector<std::string> args = report.args;
            if (report.search) {
                // A search has no kind, so the file argument comes first. The name only fills that
                // place: the test writes no such file, and the budget comes from useBudget.
                args.insert(args.begin(), "fixture.bgt");
                SearchRequest request;
                std::string error;
                ASSERT_TRUE(parseSearchRequest(args, request, error)) << error;
                std::ostringstream out;
                std::ostringstream err;
                runSearch(request, out, err);
                EXPECT_EQ(out.str(), report.expected);
                continue;
            }
            // The insertion below goes behind the first argument, the kind, so there must be one:
            // "transactions --detail" becomes "transactions fixture.bgt --detail".
            ASSERT_FALSE(args.empty());
            args.insert(args.begin() + 1, "fixture.bgt");
            ReportRequest request;
            std::string error;
            ASSERT_TRUE(parseReportRequest(args, request, error)) << error;
            ReportItems items;
            const int code = buildReportItems(request, items, error);
            ASSERT_NE(code, 64) << error;
            // Code 0 compares the grid, any other code the message. The line break is added
            // because expected text is stored with one after each line.
            EXPECT_EQ(code == 0 ? reportText(items) : error + "\n", report.expected);
        }
    }
}

} // namespace
