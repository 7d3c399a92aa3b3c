/*
 * Drives the command line tool's dump, convert, check, import and daily commands and compares exit
 * codes, both output streams and the files left behind. Most tests call runCli in the same process
 * through the fixture's run, which keeps the text of the latest call only, so checks on out and
 * err must come before the next run. Budgets are either built byte by byte with Sequence or
 * imported from readable source text, and they live in a temporary folder that goes away with the
 * fixture. One test starts the real program through a shell, because only there can its process
 * exit code and standard output be seen.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

#include "cli/budget_json.h"
#include "cli/commands.h"
#include "main/document/program_state.h"
#include "tests/main/document/budget_fixtures.h"

namespace {

namespace fs = std::filesystem;

class CliTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X's in the buffer it is given and creates a folder with a name not yet
    // in use, so tests running side by side do not share files.
    CliTest() {
        std::string pattern = (fs::temp_directory_path() / "varnolt-cli-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~CliTest() override { fs::remove_all(folder_); }

    // Returns the path so that a call can stand directly in an argument list. The stream is a
    // temporary, closed before the return, and a name used before is overwritten. Empty bytes give
    // a file of length zero.
    std::string file(const std::string& name, const Bytes& bytes) {
        const std::string path = folder_ + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // Reads in binary so the result can be compared byte for byte with a fixture. A file that
    // cannot be opened reads as empty.
    Bytes read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The streams are reused between calls; without the reset, a search could match text left by
    // an earlier command.
    int run(std::vector<std::string> args) {
        out.str("");
        err.str("");
        return runCli(args, out, err);
    }
    // The fixture without its user icon, whose file the program would look for.
    Bytes withoutIcon(const Bytes& fixture) {
        // The icon's entry is built with the same writer as the fixtures and cut out as one run of
        // bytes. The fixture must contain it, since the erase starts where the search ended and
        // removes the full length.
        const Bytes icon = Sequence().u8(11).longText("house.ico").u8(1).bytes();
        Bytes copy = fixture;
        auto at = std::search(copy.begin(), copy.end(), icon.begin(), icon.end());
        copy.erase(at, at + static_cast<long>(icon.size()));
        return copy;
    }

    std::string folder_;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(CliTest, DumpWritesTheWholeBudgetAsJson) {
    const char* data = std::getenv("VARNOLT_TEST_DATA");
    ASSERT_NE(data, nullptr);
    const std::string golden = std::string(data) + "/document/every_record.json";
    // Both forms of the same budget are held against one golden file, which proves that they load
    // alike. The compact form is recognised by its first byte, 0xFF.
    for (const Bytes& fixture : {fixedFixture(), compactFixture()}) {
        ASSERT_EQ(run({"dump", file("budget.bgt", fixture)}), kExitOk) << err.str();
        std::string expected = out.str();
        if (fixture.front() == 0xFF) {
            // The compact file differs only in the form it names.
            const auto at = expected.find("\"form\": \"compact\"");
            ASSERT_NE(at, std::string::npos);
            // 17 is the length of the text found: 8 characters for the key, colon and space, and 9
            // for the quoted word "compact".
            expected.replace(at, 17, "\"form\": \"fixed\"");
        }
        // With this variable set, the golden file is rewritten from the current output and then
        // read back, so the comparison holds by construction. The writing stream is a temporary
        // and is closed before the file is opened for reading.
        if (std::getenv("VARNOLT_UPDATE_GOLDEN"))
            std::ofstream(golden) << expected;
        std::ifstream in(golden);
        const std::string stored{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
        EXPECT_EQ(expected, stored);
    }
    // out still holds the last run, the compact fixture's dump. The line break of the note is
    // searched for in its escaped JSON form.
    EXPECT_NE(out.str().find("\"note\": \"Paid at the market.\\r\\nReceipt in the drawer.\""),
              std::string::npos);
    EXPECT_NE(out.str().find("\"lastCompoundDate\": \"1995-01-15\""), std::string::npos);
    EXPECT_NE(out.str().find("\"time\": \"09:30:15\""), std::string::npos);
}

TEST_F(CliTest, ConvertWritesTheBytesTheProgramSaves) {
    const std::string fixed = file("fixed.bgt", fixedFixture());
    const std::string compact = folder_ + "/out.bgt";
    // The two conversions make a round trip. The second starts from the file the first one wrote,
    // so an error in either direction shows as a byte difference from the matching fixture.
    ASSERT_EQ(run({"convert", "--form", "compact", fixed, compact}), kExitOk) << err.str();
    EXPECT_EQ(read(compact), compactFixture());
    ASSERT_EQ(run({"convert", compact, folder_ + "/back.bgt", "--form=fixed"}), kExitOk);
    EXPECT_EQ(read(folder_ + "/back.bgt"), fixedFixture());
    EXPECT_EQ(run({"convert", "--form", "zip", fixed, compact}), kExitUsage);
    EXPECT_EQ(run({"convert", "--form", "fixed", folder_ + "/none.bgt", compact}), kExitUnreadable);
    // A budget without transactions is still converted, and the question is reported.
    ASSERT_EQ(run({"convert", "--form", "fixed", file("empty.bgt", {}), folder_ + "/e.bgt"}),
              kExitOk);
    EXPECT_NE(err.str().find("(answered Yes)"), std::string::npos) << err.str();
    EXPECT_TRUE(fs::exists(folder_ + "/e.bgt"));
}

TEST_F(CliTest, CheckListsWhatIsWrong) {
    // The icon is taken out because house.ico is not there to be found, and its absence alone
    // would be a finding, as the later check of the whole fixture shows.
    EXPECT_EQ(run({"check", file("clean.bgt", withoutIcon(fixedFixture()))}), kExitOk) << out.str();
    EXPECT_NE(out.str().find("no findings"), std::string::npos);

    Bytes damaged = withoutIcon(compactFixture());
    damaged.push_back(8);
    // A category with the new id 77 but the name "Food", which the report must then call used more
    // than once.
    append(damaged, Sequence()
                        .u8(2)
                        .i16(1)
                        .i16(77)
                        .text("Food")
                        .text("")
                        .i32(0)
                        .u8(0)
                        .date(0, 0, 0)
                        .i32(0)
                        .zeros(4)
                        .bytes());
    // A transaction that points at account 99 and category 98. Neither id exists in the budget, so
    // this one record gives two findings.
    append(damaged, Sequence()
                        .u8(3)
                        .i16(1)
                        .i16(78)
                        .date(1995, 3, 1)
                        .time(0, 0, 0)
                        .text("Lost")
                        .text("")
                        .i32(1)
                        .i16(99)
                        .i16(98)
                        .i16(-1)
                        .i16(0)
                        .zeros(4)
                        .bytes());
    // This record ends right after its date and has to stay last: bytes added after it would be
    // read as its missing fields, and it would no longer be cut short.
    append(damaged, Sequence().u8(3).i16(1).i16(79).date(1995, 3, 1).bytes());
    EXPECT_EQ(run({"check", file("damaged.bgt", damaged)}), kExitFindings);
    const std::string report = out.str();
    for (const char* expected :
         {"byte(s)", "cut short", "category name \"Food\" is used more than once",
          "account id 99 names no account", "category id 98 names no category"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;

    EXPECT_EQ(run({"check", file("icon.bgt", fixedFixture())}), kExitFindings);
    EXPECT_NE(out.str().find("house.ico"), std::string::npos);
    EXPECT_EQ(run({"check", folder_ + "/missing.bgt"}), kExitUnreadable);
    // A folder exists but cannot be read as a budget, so it gets the same exit code as a missing
    // file.
    EXPECT_EQ(run({"check", folder_}), kExitUnreadable);
    EXPECT_EQ(run({"check"}), kExitUsage);
    EXPECT_EQ(run({"frobnicate"}), kExitUsage);
}

TEST_F(CliTest, AnyDamageIsAnsweredWithoutACrash) {
    const Bytes whole = compactFixture();
    // The fixed start value makes the 200 damaged files the same on each run, so a failure can be
    // repeated. The unsigned arithmetic wraps around by definition.
    std::uint32_t seed = 99;
    for (int round = 0; round < 200; ++round) {
        // Each round keeps only a front part of the budget, its length taken from the current
        // seed, so files also end in the middle of a record. The first round keeps 99 modulo the
        // size.
        Bytes garbled(whole.begin(), whole.begin() + static_cast<long>(seed % whole.size()));
        for (std::uint8_t& byte : garbled) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits are zero for about one value in sixteen, so roughly that share of
            // the bytes is replaced and the rest stays readable.
            if ((seed >> 28) == 0)
                byte = static_cast<std::uint8_t>(seed >> 16);
        }
        const std::string path = file("garbled.bgt", garbled);
        const int checked = run({"check", path});
        // Either code is accepted because the damage is random and may leave nothing to report.
        // Dump and convert must succeed regardless, as damage alone does not make them fail.
        EXPECT_TRUE(checked == kExitOk || checked == kExitFindings);
        EXPECT_EQ(run({"dump", path}), kExitOk);
        EXPECT_EQ(run({"convert", "--form", "fixed", path, folder_ + "/copy.bgt"}), kExitOk);
    }
}

TEST_F(CliTest, CheckFindsInterestThatCannotBeCredited) {
    // 0xFF in front marks the compact form. The lambda appends to this buffer by reference, so the
    // accounts stand in the file in the order of the calls.
    Bytes bytes{0xFF};
    auto account = [&](int id, const char* name, int rate, int days, int year, int month, int day) {
        append(bytes, Sequence()
                          .u8(12)
                          .i16(1)
                          .i16(id)
                          .text(name)
                          .text("")
                          .i32(100000)
                          .i16(0)
                          .i32(rate)
                          .i16(days)
                          .date(year, month, day)
                          .i16(0)
                          .zeros(4)
                          .bytes());
    };
    // The first three accounts are wrong in one way each: zero days, negative days, and 29
    // February in 2026, which is not a leap year. The other three must stay unreported. "No rate"
    // has zero days and an impossible date, but neither matters without a rate, and the all-zero
    // date of "Not yet" means no compounding so far.
    account(1, "Never", 500, 0, 2026, 1, 1);
    account(2, "Backwards", 500, -30, 2026, 1, 1);
    account(3, "Leap", 500, 30, 2026, 2, 29);
    account(4, "Fine", 500, 30, 2026, 2, 28);
    account(5, "No rate", 0, 0, 2026, 2, 30);
    account(6, "Not yet", 500, 30, 0, 0, 0);
    EXPECT_EQ(run({"check", file("interest.bgt", bytes)}), kExitFindings);
    const std::string report = out.str();
    for (const char* expected :
         {"account \"Never\" has an interest rate but compounds every 0 days",
          "account \"Backwards\" has an interest rate but compounds every -30 days",
          "account \"Leap\" has an impossible last compounding date (2/29/2026)"})
        EXPECT_NE(report.find(expected), std::string::npos) << expected << "\n" << report;
    for (const char* fine : {"\"Fine\"", "\"No rate\"", "\"Not yet\""})
        EXPECT_EQ(report.find(fine), std::string::npos) << fine << "\n" << report;
}

// A load that stopped because no id was left is not the budget: no command takes it for one,
// and nothing is written.
TEST_F(CliTest, ALoadThatStoppedEarlyFailsTheCommand) {
    // The bank account takes id 32767, the largest that fits in a signed 16-bit field, which
    // leaves 1 to 32766 for the rest.
    Bytes bytes{0xFF};
    append(bytes, Sequence()
                      .u8(12)
                      .i16(1)
                      .i16(32767)
                      .text("Bank")
                      .text("")
                      .i32(0)
                      .i16(0)
                      .i32(0)
                      .i16(0)
                      .date(0, 0, 0)
                      .i16(0)
                      .zeros(4)
                      .bytes());
    // Each transaction takes the lowest free id and names two more, until none is left.
    for (int k = 0; k < 11000; ++k)
        append(bytes, Sequence()
                          .u8(3)
                          .i16(1)
                          .i16(0)
                          .date(2026, 1, 1)
                          .time(0, 0, 0)
                          .text("T")
                          .text("")
                          .i32(100)
                          .i16(32766 - 2 * k)
                          .i16(32765 - 2 * k)
                          .i16(-1)
                          .i16(0)
                          .zeros(4)
                          .bytes());
    const std::string path = file("full.bgt", bytes);
    // Input and output are the same file, the case where writing a partial budget would destroy
    // the original. The bytes are read back to show that the file was left as it was.
    EXPECT_EQ(run({"convert", "--form", "fixed", path, path}), kExitFindings);
    EXPECT_NE(err.str().find("not loaded whole; nothing written"), std::string::npos) << err.str();
    EXPECT_EQ(read(path), bytes);
    EXPECT_EQ(run({"convert", "--form", "fixed", path, folder_ + "/out.bgt"}), kExitFindings);
    EXPECT_FALSE(fs::exists(folder_ + "/out.bgt"));
    // No partial JSON may appear, since a reader of standard output could take it for the budget.
    // Check differs from dump here: its report is the output, so it names the stop there.
    EXPECT_EQ(run({"dump", path}), kExitFindings);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(run({"check", path}), kExitFindings);
    EXPECT_NE(out.str().find("loading stopped"), std::string::npos) << out.str();
}

// Options stand anywhere among the files, as "--name VALUE" or "--name=VALUE"; anything else
// is a usage error with the usage text.
TEST_F(CliTest, UsageErrorsAreNamed) {
    // In the last case the first word alone is the command, so "check" counts as a file name and
    // dump sees two files. In "convert a b --form" the option stands at the end with no value to
    // take.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "no command given"},
        {{"dump"}, "dump takes one file"},
        {{"dump", "a", "b"}, "dump takes one file"},
        {{"check", "--fast", "a"}, "unknown option --fast for check"},
        {{"convert", "a", "b"}, "convert needs --form fixed or --form compact"},
        {{"convert", "--form=fixed", "a"}, "convert takes IN and OUT"},
        {{"convert", "a", "b", "--form"}, "--form"},
        {{"import", "--form", "zip", "a", "b"}, "import needs --form"},
        {{"dump", "check", "a"}, "dump takes one file"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), kExitUsage) << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("usage: varnolt-cli dump FILE"), std::string::npos);
    }
    // Help that was asked for is a success and goes to out, while the usage text after an error
    // goes to err.
    EXPECT_EQ(run({"--help"}), kExitOk);
    EXPECT_NE(out.str().find("usage:"), std::string::npos);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied before setenv, which may invalidate the pointer from getenv.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Two owners of one variable would both restore it, so copying is ruled out.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    // The optional keeps a variable that was unset apart from one set to an empty text, and each
    // is restored as it was.
    std::optional<std::string> old_;
};

// What the program does at start-up, from the command line: due future transactions are
// accepted as the dialog's OK would (a refused one is cancelled), then interest is credited,
// an overdrawn account's negatively and each credit's payee the account's name cut to fit.
TEST_F(CliTest, DailyBringsDueTransactionsAndCreditsInterest) {
    std::ofstream(folder_ + "/WIN.INI") << "[Varnolt]\nALLOWDUPS=NO\n";
    ScopedEnv winIni("VARNOLT_WININI", folder_ + "/WIN.INI");
    const std::string source = folder_ + "/daily.txt";
    std::ofstream(source) << R"(category expense "Rent" 900.00 1 "Rent"
category income "Interest" 0.00 H "Interest"
account bank "Checking" 1000.00 "Bank" check 100 interest 6.00 30 "Interest"
account bank "Savings of the house" 1000.00 "Bank" interest 6.00 30 "Interest"
account bank "Overdrawn" -1000.00 "Bank" interest 6.00 30 "Interest"
account cash "Wallet" 50.00 "Cash"
expense 2026-02-01 "Checking" "Rent" 1.00 "Start"
future monthly 2026-03-01 expense "Checking" "Rent" 900.00 "Rent" payee "Landlord"
future once 2026-03-02 expense "Wallet" "Rent" 80.00 "Too much" payee "Shop"
future weekly 2026-04-01 expense "Checking" "Rent" 5.00 "Later" payee "Landlord"
)";
    const std::string budgetFile = folder_ + "/daily.bgt";
    {
        // The inner block ends this setting before the next one is made. The later ScopedEnv
        // therefore saves the value from outside the test, not 2026-02-01.
        ScopedEnv day("VARNOLT_TODAY", "2026-02-01");
        ASSERT_EQ(run({"import", source, budgetFile}), kExitOk) << err.str();
    }
    // Kept to show that a run with --out does not touch its input. It also means the second daily
    // run starts from the same budget as the first.
    const Bytes imported = read(budgetFile);
    ScopedEnv day("VARNOLT_TODAY", "2026-03-10");

    const std::string cancelled = folder_ + "/cancelled.bgt";
    // With --cancel the due transactions are not tried, so no refusal occurs and the exit code is
    // kExitOk. The interest is dated 30 days after 2026-02-01. Checking holds 1000.00 - 1.00 =
    // 999.00, and 999.00 * 0.06 * 30 / 365 = 4.9266 is cut to 4.92, not rounded. The weekly
    // transaction of 2026-04-01 is not due yet and is not listed.
    EXPECT_EQ(run({"daily", budgetFile, "--cancel", "--out=" + cancelled}), kExitOk) << err.str();
    EXPECT_EQ(out.str(), "cancelled \"Rent\" 900.00 due 2026-03-01 next 2026-04-01\n"
                         "cancelled \"Too much\" 80.00 due 2026-03-02 next none\n"
                         "interest 2026-03-03 \"Checking\" 4.92\n"
                         "interest 2026-03-03 \"Overdrawn\" -4.93\n"
                         "interest 2026-03-03 \"Savings of the house\" 4.93\n");
    EXPECT_EQ(read(budgetFile), imported) << "--out leaves FILE as it was";

    // The wallet's 50.00 cannot pay 80.00, so that transaction is cancelled with a message and the
    // exit code becomes kExitFindings. The rent is brought before interest is credited, although
    // its date is later: Checking is down to 99.00, which earns 0.4882, cut to 0.48.
    EXPECT_EQ(run({"daily", budgetFile}), kExitFindings) << err.str();
    EXPECT_EQ(out.str(), "brought 2026-03-10 \"Rent\" 900.00 due 2026-03-01 next 2026-04-01\n"
                         "message Insufficient Funds in Cash Account\n"
                         "cancelled \"Too much\" 80.00 due 2026-03-02 next none\n"
                         "interest 2026-03-03 \"Checking\" 0.48\n"
                         "interest 2026-03-03 \"Overdrawn\" -4.93\n"
                         "interest 2026-03-03 \"Savings of the house\" 4.93\n");
    ASSERT_EQ(run({"dump", budgetFile}), kExitOk);
    const std::string json = out.str();
    // The account's name has 20 characters and the payee keeps the first 19.
    EXPECT_NE(json.find("\"payee\": \"Savings of the hous\""), std::string::npos);
    EXPECT_NE(json.find("\"checkNumber\": 101"), std::string::npos) << "the next cheque";
    // Amounts in the JSON are in cents: 99.00 left after the rent plus 0.48 interest gives 9948.
    EXPECT_NE(json.find("\"balance\": 9948"), std::string::npos) << json;

    // Run again the same day: nothing is due any more.
    EXPECT_EQ(run({"daily", budgetFile}), kExitOk);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(run({"daily", folder_ + "/none.bgt"}), kExitUnreadable);
    EXPECT_EQ(run({"daily"}), kExitUsage);
}

TEST(BudgetJson, WindowsTextsBecomeUtf8) {
    // Quotes and line breaks pass through unchanged, so this function only converts the encoding
    // and does not escape for JSON.
    EXPECT_EQ(utf8FromWindows("a\"b\n"), "a\"b\n");
    // 0xE9 is an accented e and 0x80 the euro sign in Windows-1252. 0x81 has no character there
    // and becomes the control code U+0081 instead of being dropped.
    EXPECT_EQ(utf8FromWindows("caf\xE9 \x80 \x81"), "caf\xC3\xA9 \xE2\x82\xAC \xC2\x81");
}

// The real program: exit codes, and nothing but the dump on standard output.
TEST_F(CliTest, TheProgramKeepsOutputAndErrorsApart) {
    const std::string path = file("budget.bgt", fixedFixture());
    // popen captures standard output only. fread returns 0 at the end of the output, which ends
    // the loop, and pclose waits for the program and returns a wait status from which WEXITSTATUS
    // takes the exit code.
    auto exec = [](const std::string& command, std::string& output) {
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 4096> buffer{};
        output.clear();
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            output.append(buffer.data(), n);
        return WEXITSTATUS(::pclose(pipe));
    };
    std::string output;
    // Standard error is thrown away, so an error text that went to the wrong stream would turn up
    // in output. The exit codes are plain numbers here because that is what a calling script sees.
    EXPECT_EQ(exec(std::string(VARNOLT_CLI) + " dump " + path + " 2>/dev/null", output), 0);
    EXPECT_EQ(output.front(), '{');
    EXPECT_EQ(exec(std::string(VARNOLT_CLI) + " check " + folder_ + "/none 2>/dev/null", output),
              2);
    EXPECT_TRUE(output.empty());
}

} // namespace

TEST_F(CliTest, ImportBuildsABudgetFromItsReadableSource) {
    // VARNOLT_TEST_DATA must be set, since the readable source is taken from that folder.
    const std::string data = std::getenv("VARNOLT_TEST_DATA");
    const std::string built = folder_ + "/small.bgt";
    ASSERT_EQ(run({"import", data + "/cli/sources/small.txt", built}), kExitOk) << err.str();
    ASSERT_EQ(run({"dump", built}), kExitOk) << err.str();
    const std::string json = out.str();
    // Posted: 1000 + 3000 - 900 - 40 in the bank, 50 - 14.75 + 40 in the wallet.
    EXPECT_NE(json.find("\"balance\": 306000"), std::string::npos) << json;
    EXPECT_NE(json.find("\"balance\": 7525"), std::string::npos) << json;
    EXPECT_NE(json.find("November"), std::string::npos);
    // The cheque 101 written after the account's 100 moved its last cheque number on.
    EXPECT_NE(json.find("\"lastCheckNumber\": 101"), std::string::npos);

    // Lines that cannot be used are named and skipped; the rest is still written.
    const std::string bad = folder_ + "/bad.txt";
    std::ofstream(bad) << "account bank \"A\" 1.00 \"x\"\n"
                          "expense 2026-13-01 \"A\" \"None\" 1.00 \"d\"\n"
                          "expense 2026-11-01 \"A\" \"None\" 1.00 \"d\"\n"
                          "account bank \"B 1.00\n"
                          "widget 1\n";
    // Unlike a load that stopped early, skipped lines do not prevent the budget from being
    // written; only the exit code and the numbered messages tell of them.
    EXPECT_EQ(run({"import", bad, folder_ + "/bad.bgt"}), kExitFindings);
    for (const char* line : {":2:", ":3:", ":4:", ":5:"})
        EXPECT_NE(err.str().find(line), std::string::npos) << line << err.str();
    EXPECT_EQ(err.str().find(":1:"), std::string::npos);
    EXPECT_TRUE(fs::exists(folder_ + "/bad.bgt"));
    EXPECT_EQ(run({"import", folder_ + "/none.txt", built}), kExitUnreadable);
}
