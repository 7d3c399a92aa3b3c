// `varnolt-cli export` and `varnolt-cli import-data`: what a script sees.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/commands.h"

namespace {

namespace fs = std::filesystem;

// Calls runCli in the test process with two string streams, so a test can check the exit status
// and both outputs of each run. Each test has its own scratch folder.
class ExchangeCliTest : public ::testing::Test {
protected:
    ExchangeCliTest() {
        // mkdtemp fills in the XXXXXX within the buffer it is given, so the pattern has to be a
        // writable string, and the result is copied into folder_ before that string goes away.
        std::string pattern = (fs::temp_directory_path() / "varnolt-exchange-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        // The unnamed stream creates the file and closes it at once, leaving zero bytes. The tests
        // import into this file as a budget with nothing in it.
        std::ofstream(path("empty.bgt"));
    }
    ~ExchangeCliTest() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    // Binary mode keeps the "\r\n" line ends of the tests as they are. The stream closes at the
    // end of its statement, so the file is complete before its path is handed to a command.
    std::string text(const std::string& name, const std::string& contents) {
        std::ofstream(path(name), std::ios::binary) << contents;
        return path(name);
    }
    // Needs VARNOLT_TEST_DATA in the environment, since a std::string can't be built from a null
    // pointer.
    static std::string fixture(const std::string& name) {
        return std::string(std::getenv("VARNOLT_TEST_DATA")) + "/exchange/" + name;
    }
    int run(std::vector<std::string> args) {
        // Drops the text of the run before, so that checks after a run see that run alone.
        out.str("");
        err.str("");
        return runCli(args, out, err);
    }
    // The last line of standard output.
    std::string summary() const {
        std::string all = out.str();
        // A final newline has to go first, or the search below would find it and return an empty
        // line. "a\nb\n" becomes "a\nb" and gives "b"; text without a newline is returned whole.
        if (!all.empty() && all.back() == '\n')
            all.pop_back();
        return all.substr(all.rfind('\n') == std::string::npos ? 0 : all.rfind('\n') + 1);
    }

    std::string folder_;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ExchangeCliTest, AQuickenFileExportsAndImportsBack) {
    const std::string qif = fixture("qif/quicken_export_lf.qif");
    // The paths are the file to import, the budget to start from and the budget to write. The
    // starting budget is left alone, which the size check below confirms.
    ASSERT_EQ(run({"import-data", "--format", "qif", qif, path("empty.bgt"), path("a.bgt")}), 0)
        << err.str();
    EXPECT_EQ(summary(), qif + ": 5 added, 0 duplicates skipped, 0 not imported");
    EXPECT_EQ(fs::file_size(path("empty.bgt")), 0u);

    // Both ends of the range are included: one day given as --from and --to still exports 3 of the
    // 5 transactions.
    ASSERT_EQ(
        run({"export", path("a.bgt"), path("a.exp"), "--from", "2020-01-06", "--to", "2020-01-06"}),
        0);
    EXPECT_EQ(out.str(), "3 transactions exported\n");

    // Into the budget it came from: every one is a duplicate, skipped, stopped or added.
    const std::string exp = path("a.exp");
    // Without --duplicates, duplicates are skipped, and skipping them still ends with status 0.
    EXPECT_EQ(run({"import-data", "--format", "export", exp, path("a.bgt"), path("b.bgt")}), 0);
    EXPECT_EQ(summary(), exp + ": 0 added, 3 duplicates skipped, 0 not imported");
    // Stopping counts the first duplicate and leaves the other two unread, with status 1. The
    // format is joined with "=" here to cover that spelling too.
    EXPECT_EQ(run({"import-data", "--format=export", "--duplicates", "stop", exp, path("a.bgt"),
                   path("b.bgt")}),
              1);
    EXPECT_EQ(summary(), exp + ": 0 added, 1 duplicates skipped, 0 not imported, stopped");
    EXPECT_EQ(run({"import-data", "--format", "export", "--duplicates", "add", exp, path("a.bgt"),
                   path("b.bgt")}),
              0);
    EXPECT_EQ(summary(), exp + ": 3 added, 0 duplicates skipped, 0 not imported");
}

TEST_F(ExchangeCliTest, DelimitedTextAndItsFailures) {
    const std::string csv = fixture("text/mixed.csv");
    // An option may follow the paths. One refused record is enough for status 1, although the
    // other two are added.
    EXPECT_EQ(run({"import-data", "--format", "text", csv, path("empty.bgt"), path("t.bgt"),
                   "--form", "compact"}),
              1);
    EXPECT_EQ(summary(), csv + ": 2 added, 0 duplicates skipped, 1 not imported");
    EXPECT_NE(err.str().find("varnolt-cli: " + csv +
                             ": Record #5 invalid - check number field is missing or invalid\n"),
              std::string::npos);
    // The two records added above name things the empty budget lacks, so skipping unknown names
    // refuses them as well: 2 + 1 = 3.
    EXPECT_EQ(run({"import-data", "--format", "text", "--unknown", "skip", csv, path("empty.bgt"),
                   path("t.bgt")}),
              1);
    EXPECT_EQ(summary(), csv + ": 0 added, 0 duplicates skipped, 3 not imported");

    // A lone header with three columns gives status 2, and no budget is written.
    const std::string header = text("header.txt", "Date,Description,Type\r\n");
    EXPECT_EQ(run({"import-data", "--format", "text", header, path("empty.bgt"), path("h.bgt")}),
              2);
    EXPECT_FALSE(fs::exists(path("h.bgt")));
    const std::string clip =
        text("clip.txt", "date\tdescription\tto\ttype\taccount\tcategory\tamount\r\n"
                         "3/16/95\tPay\tBoss\tIncome\tBank\tSalary\t10\r\n");
    EXPECT_EQ(run({"import-data", "--format", "clipboard", clip, path("empty.bgt"), path("c.bgt")}),
              0);
    EXPECT_EQ(run({"import-data", "--format", "text", path("none.txt"), path("empty.bgt"),
                   path("n.bgt")}),
              2);
}

TEST_F(ExchangeCliTest, QifAccountsAndUsage) {
    const std::string qif = fixture("qif/bank_download_crlf.qif");
    EXPECT_EQ(run({"import-data", "--format", "qif", "--account", "Bank", "--unknown", "stop", qif,
                   path("empty.bgt"), path("q.bgt")}),
              2);
    // With an account named, the file's four records are all handled: three added, one refused.
    EXPECT_EQ(run({"import-data", "--format", "qif", "--account", "Bank", qif, path("empty.bgt"),
                   path("q.bgt")}),
              1);
    EXPECT_EQ(summary(), qif + ": 3 added, 0 duplicates skipped, 1 not imported");
    // Without an account the file names none.
    EXPECT_EQ(run({"import-data", "--format", "qif", qif, path("empty.bgt"), path("q.bgt")}), 1);
    EXPECT_EQ(summary(), qif + ": 0 added, 0 duplicates skipped, 2 not imported, stopped");

    // An unreadable budget gives 2, an output that can't be created gives 1, and a faulty command
    // line gives 64.
    EXPECT_EQ(run({"export", path("missing.bgt"), path("x.exp")}), 2);
    EXPECT_EQ(run({"export", path("empty.bgt"), path("no/such/folder/x.exp")}), 1);
    EXPECT_EQ(run({"export", path("empty.bgt"), path("x.exp"), "--to", "yesterday"}), 64);
    EXPECT_EQ(run({"import-data", "--format", "csv", qif, path("empty.bgt"), path("q.bgt")}), 64);
    EXPECT_EQ(run({"import-data", "--format", "qif", qif, path("empty.bgt")}), 64);
    EXPECT_EQ(run({"import-data", "--format", "qif", "--duplicates", "maybe", qif,
                   path("empty.bgt"), path("q.bgt")}),
              64);
}

TEST_F(ExchangeCliTest, SourceLinesAreAddedAsTheDialogsAddThem) {
    const std::string sample = std::string(std::getenv("VARNOLT_TEST_DATA")) + "/../../samples/";
    // Three lines fail for three different reasons, and the run carries on past each of them to
    // count all four.
    const std::string lines =
        text("more.txt", "expense 2026-07-01 \"Checking\" \"Rent\" 1250.00 \"Monthly rent\"\n"
                         "expense 2026-07-02 \"Wallet\" \"Groceries\" 5000.00 \"Feast\"\n"
                         "account cash \"Jar\" 10.00 \"Coins\"\n"
                         "income 2026-07-03 \"Checking\" \"Salary\" 10.00 \"Bonus\"\n");
    EXPECT_EQ(run({"import-data", "--format", "source", lines, sample + "household.bgt",
                   path("more.bgt")}),
              1)
        << err.str();
    EXPECT_EQ(summary(), lines + ": 1 added, 0 duplicates skipped, 3 not imported");
    EXPECT_NE(err.str().find(": Duplicate Description\n"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(": Insufficient Funds in Cash Account\n"), std::string::npos);
    EXPECT_NE(err.str().find(": line 3: only expense, income and transfer lines"),
              std::string::npos);
}

} // namespace
