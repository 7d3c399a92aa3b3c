/*
 * Drives the report command through runCli inside the test process and checks its exit code and
 * what it writes to the output and error streams. The command reads its budget from a file, so the
 * setup builds a small one in memory and saves it to a folder of its own, which the teardown
 * removes.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/commands.h"
#include "tests/main/reports/report_fixture.h"

namespace {

namespace fs = std::filesystem;

class ReportCliTest : public ReportTest {
protected:
    void SetUp() override {
        // Has to come first: it prepares the settings and the empty budget that useBudget fills.
        ReportTest::SetUp();
        folder_ = fs::temp_directory_path() / ("varnolt-report-cli-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        useBudget(R"(
category expense "Groceries" 400.00 2 "Food"
account bank "Checking" 100.00 "Bank"
expense 2026-07-02 "Checking" "Groceries" 30.00 "Apples"
)");
        file_ = (folder_ / "budget.bgt").string();
        ASSERT_EQ(saveBudget(file_.c_str(), nullptr), 1);
    }
    void TearDown() override {
        fs::remove_all(folder_);
        ReportTest::TearDown();
    }
    int run(std::vector<std::string> args) {
        // Both streams are emptied before each call, so a check sees the text of the latest run
        // only.
        out_.str("");
        err_.str("");
        return runCli(args, out_, err_);
    }

    fs::path folder_;
    std::string file_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(ReportCliTest, ReportsGoToStandardOutput) {
    // One date is given as a separate word and the other after an equals sign; both spellings must
    // work.
    EXPECT_EQ(run({"report", "transactions", file_, "--from", "2026-07-01", "--to=2026-07-31",
                   "--by", "category", "--detail", "--title", "Food"}),
              kExitOk);
    EXPECT_NE(out_.str().find("Category: Groceries"), std::string::npos);
    // The date follows the short format M/d/yy set by the fixture, so 2026-07-02 prints as 7/2/26.
    EXPECT_NE(out_.str().find("  7/2/26    Expense  Apples"), std::string::npos);
    EXPECT_EQ(run({"report", "accounts", file_}), kExitOk);
    EXPECT_NE(out_.str().find("Checking"), std::string::npos);
}

TEST_F(ReportCliTest, BadRequestsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* says;
    };
    // The test never creates x.bgt, yet these rows expect a usage error and not an unreadable
    // file: arguments are checked before the file is opened. 2026-02-30 has the right form but
    // names no real day, while 7/31/26 has the wrong form.
    const Case cases[] = {
        {{"report"}, kExitUsage, "takes a kind"},
        {{"report", "budgets", "x.bgt"}, kExitUsage, "unknown report budgets"},
        {{"report", "accounts", "x.bgt", "--detail"}, kExitUsage, "unknown option --detail"},
        {{"report", "transactions", "x.bgt", "--from", "2026-02-30"}, kExitUsage, "not a date"},
        {{"report", "transactions", "x.bgt", "--to", "7/31/26"}, kExitUsage, "not a date"},
        {{"report", "transactions", "x.bgt", "--by", "payee"}, kExitUsage, "--by takes"},
        {{"report", "transactions", "a.bgt", "b.bgt"}, kExitUsage, "takes one file"},
        {{"report", "accounts", "/no/such/budget.bgt"}, kExitUnreadable, "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(run(c.args), c.exit);
        EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
        EXPECT_TRUE(out_.str().empty());
    }
    // Kept out of the table because it needs the saved budget: whether a name exists is known only
    // once the file is loaded.
    EXPECT_EQ(run({"report", "transactions", file_, "--select", "Nothing"}), kExitUsage);
    EXPECT_NE(err_.str().find("no account named \"Nothing\""), std::string::npos);
}

TEST_F(ReportCliTest, PdfGoesToTheNamedFile) {
    const std::string pdf = (folder_ / "accounts.pdf").string();
    ASSERT_EQ(run({"report", "accounts", file_, "--pdf", pdf}), kExitOk) << err_.str();
    EXPECT_TRUE(out_.str().empty());
    std::ifstream in(pdf, std::ios::binary);
    // Starts as five zero characters, so a missing or shorter file fails the comparison.
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

} // namespace
