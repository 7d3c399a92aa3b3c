// varnolt-cli cheques: the cheques of a budget and where their texts go.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "classlib/values/regional_settings.h"
#include "cli/commands.h"
#include "tests/main/shell/shell_test_support.h"

namespace {

namespace fs = std::filesystem;

// The lines are chosen for the cheque rules. The two parts with number 102 and one payee make a
// single cheque of 60.00 + 40.25 = 100.25, the "Cash" line has no number, 103 is for a million,
// and Visa carries number 9 although it is a card account.
constexpr const char* kSource = R"(category expense "Rent" 900.00 1 "Rent"
category expense "Food" 300.00 2 "Food"
account bank "Checking" 5000000.00 "Bank" check 100
account bank "Ahorro" 5000.00 "Bank"
account card "Visa" 0.00 "Card"
expense 2026-03-01 "Checking" "Rent" 900.00 "March rent" payee "Landlord" check 101
expense 2026-03-02 "Checking" "Food" 60.00 "Bread" payee "Grocer" check 102
expense 2026-03-02 "Checking" "Rent" 40.25 "Soap" payee "Grocer" check 102
expense 2026-03-03 "Checking" "Food" 12.00 "Cash" payee "Bank"
expense 2026-03-04 "Checking" "Rent" 1000000.00 "House" payee "Builder" check 103
expense 2026-03-05 "Ahorro" "Food" 0.05 "Stamp" payee "Post" check 7
expense 2026-03-06 "Visa" "Food" 20.00 "Lunch" payee "Cafe" check 9
)";

// Today is 16 March 1995 for one test.
class ScopedEnvToday {
public:
    // The old value is copied into a string before setenv, which may invalidate the pointer getenv
    // returned.
    ScopedEnvToday() {
        if (const char* old = std::getenv("VARNOLT_TODAY"))
            old_ = old;
        setenv("VARNOLT_TODAY", "1995-03-16", 1);
    }
    // An empty old_ counts as no earlier value, so the variable is removed rather than left at the
    // test's date.
    ~ScopedEnvToday() {
        if (old_.empty())
            unsetenv("VARNOLT_TODAY");
        else
            setenv("VARNOLT_TODAY", old_.c_str(), 1);
    }
    // A copy would restore the variable a second time.
    ScopedEnvToday(const ScopedEnvToday&) = delete;
    ScopedEnvToday& operator=(const ScopedEnvToday&) = delete;

private:
    std::string old_;
};

class ChequesCliTest : public ::testing::Test {
protected:
    // mkdtemp writes the real folder name over the X's, so it is given the string's own writable
    // buffer. ini_ is a member and therefore already in place when the settings are reloaded. A
    // failed import is fatal here, and gtest then skips the test body.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "varnolt-cheques-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        reloadRegionalSettings();
        // The unnamed stream is closed at the end of this statement, so the import below reads a
        // complete file.
        std::ofstream(folder_ + "/budget.txt") << kSource;
        budgetFile_ = folder_ + "/budget.bgt";
        ASSERT_EQ(run({"import", folder_ + "/budget.txt", budgetFile_}), kExitOk) << err.str();
    }
    void TearDown() override {
        fs::remove_all(folder_);
        reloadRegionalSettings();
    }
    // Both streams are emptied first, so a check after a call sees the text of that call alone.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return runCli(args, out, err);
    }

    ScopedWinIni ini_{"[intl]\nsShortDate=M/d/yy\niCurrDigits=2\nsDecimal=.\niMeasure=1\n"};
    std::string folder_;
    std::string budgetFile_;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ChequesCliTest, SplitPartsMakeOneChequeAndTooLargeAmountsAreRefused) {
    // Cheque 103 is refused, so the exit code is kExitFindings even though 101 and 102 are
    // printed. The refusal goes to err and leaves no line in out.
    EXPECT_EQ(run({"cheques", budgetFile_, "--account", "Checking"}), kExitFindings);
    EXPECT_EQ(out.str(), "units\t0.01in\n"
                         "cheque\tChecking\t101\t2026-03-01\t900.00\n"
                         "date\t350\t80\t17\tMar 1\n"
                         "year\t450\t80\t17\t26\n"
                         "payee\t100\t120\t17\tLandlord\n"
                         "amount\t480\t120\t17\t900.00\n"
                         "words\t50\t150\t17\tNine hundred \n"
                         "fraction\t450\t150\t17\t0/100\n"
                         "cheque\tChecking\t102\t2026-03-02\t100.25\n"
                         "date\t350\t80\t17\tMar 2\n"
                         "year\t450\t80\t17\t26\n"
                         "payee\t100\t120\t17\tGrocer\n"
                         "amount\t480\t120\t17\t100.25\n"
                         "words\t50\t150\t17\tOne hundred \n"
                         "fraction\t450\t150\t17\t25/100\n");
    EXPECT_EQ(err.str(),
              "varnolt-cli: cheque 103 of \"Checking\": Check Amount too large to print\n");
}

TEST_F(ChequesCliTest, AccountsComeByNameThenNumberWithinTheRange) {
    // The upper bound also keeps out 103, whose refusal would change the exit code. Ahorro comes
    // first although the source lists it after Checking, and Visa's number 9 lies within the range
    // but is not printed.
    ASSERT_EQ(run({"cheques", budgetFile_, "--to", "101"}), kExitOk) << err.str();
    std::string cheques;
    std::istringstream lines(out.str());
    // Searching backwards from position 0 can match only at the start of a line, so the rows of
    // fields under a cheque are dropped.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("cheque\t", 0) == 0)
            cheques += line + "\n";
    EXPECT_EQ(cheques, "cheque\tAhorro\t7\t2026-03-05\t0.05\n"
                       "cheque\tChecking\t101\t2026-03-01\t900.00\n")
        << "no card account, no transaction without a number";
    // Both bounds include their own number, so 102 to 102 still selects a cheque.
    ASSERT_EQ(run({"cheques", budgetFile_, "--from", "102", "--to=102"}), kExitOk);
    EXPECT_NE(out.str().find("cheque\tChecking\t102\t"), std::string::npos);
    EXPECT_EQ(out.str().find("cheque\tChecking\t101\t"), std::string::npos);
}

TEST_F(ChequesCliTest, TheTestChequeIsDatedToday) {
    // Must be set before the run and outlive it, since the expected date comes from the
    // environment and not from the budget.
    ScopedEnvToday today;
    ASSERT_EQ(run({"cheques", budgetFile_, "--test"}), kExitOk) << err.str();
    EXPECT_EQ(out.str(), "units\t0.01in\n"
                         "cheque\t\t0\t1995-03-16\t100.00\n"
                         "date\t350\t80\t17\tMar 16\n"
                         "year\t450\t80\t17\t95\n"
                         "payee\t100\t120\t17\t**VOID**\n"
                         "amount\t480\t120\t17\t100.00\n"
                         "words\t50\t150\t17\tOne hundred \n"
                         "fraction\t450\t150\t17\t0/100\n");
}

TEST_F(ChequesCliTest, RefusalsAndUsage) {
    // Unsuitable accounts and an empty range are findings, a missing file is unreadable, and a bad
    // command line is a usage error. 500 is above the highest number in the source, 103.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"cheques", budgetFile_, "--account", "Nobody"}, kExitFindings, "no account named"},
        {{"cheques", budgetFile_, "--account", "Visa"}, kExitFindings, "not a bank account"},
        {{"cheques", budgetFile_, "--from", "500"}, kExitFindings, "no cheques to print"},
        {{"cheques", folder_ + "/none.bgt"}, kExitUnreadable, "no such file"},
        {{"cheques"}, kExitUsage, "usage:"},
        {{"cheques", budgetFile_, "--from", "ten"}, kExitUsage, "usage:"},
        {{"cheques", budgetFile_, "--colour"}, kExitUsage, "usage:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), c.code) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    }
}

// The output of a shell command.
std::string commandOutput(const std::string& command) {
    // If the pipe cannot be opened the text stays empty, and the caller's search then fails. fgets
    // takes at most 255 characters at a time, so a longer line arrives in pieces that the appends
    // join again.
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    return text;
}

TEST_F(ChequesCliTest, PdfPrintsAPagePerCheque) {
    const std::string pdf = folder_ + "/cheques.pdf";
    ASSERT_EQ(run({"cheques", budgetFile_, "--to", "102", "--pdf", pdf}), kExitOk) << err.str();
    EXPECT_TRUE(out.str().empty());
    // Three cheques are in range: Ahorro 7, then Checking 101 and 102. The searched text includes
    // the column spacing of pdfinfo.
    EXPECT_NE(commandOutput("pdfinfo '" + pdf + "'").find("Pages:           3"), std::string::npos);
    // Page 3 is Checking 102, the second cheque of that account. The final "-" sends the text to
    // standard output, where the pipe picks it up.
    const std::string second = commandOutput("pdftotext -f 3 -l 3 -layout '" + pdf + "' -");
    for (const char* text : {"Mar 2", "Grocer", "100.25", "One hundred", "25/100"})
        EXPECT_NE(second.find(text), std::string::npos) << text << "\n" << second;
}

} // namespace
