// `varnolt-cli chart`: the numbers and layout a script reads, the pictures and the exit codes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "cli/budget_source.h"
#include "cli/commands.h"
#include "main/document/budget.h"
#include "main/document/budget_file.h"
#include "main/document/program_state.h"
#include "main/document/report_parameters.h"

namespace {

namespace fs = std::filesystem;

// The expected numbers in the tests are sums of these rows, so a changed row changes them. January
// and February 2026 hold Food 1234.56 and 100.00, Rent 900.00 and Auto 40.00, together 2274.56;
// July holds one expense of 30.00. The amounts in the Rent and Food category rows, 1000.00 and
// 250.00, come back as the last field of the category lines.
constexpr const char* kBudget = R"(
category expense "Rent" 1000.00 1 "Rent"
category expense "Food" 250.00 2 "Food"
category expense "Auto" 0.00 3 "Auto"
category income "Salary" 0.00 4 "Pay"
account bank "Checking" 0.00 "Bank"
expense 2026-01-03 "Checking" "Rent" 900.00 "Rent"
expense 2026-01-15 "Checking" "Food" 1234.56 "Groceries"
expense 2026-02-10 "Checking" "Food" 100.00 "Groceries"
expense 2026-02-11 "Checking" "Auto" 40.00 "Oil"
expense 2026-07-02 "Checking" "Food" 30.00 "Bread"
income 2026-01-31 "Checking" "Salary" 3000.00 "Pay"
)";

// Runs commands inside the test process against a budget file that the constructor builds anew for
// each test. The output streams are members so that lines() can pick records out of the latest
// run.
class ChartCliTest : public ::testing::Test {
protected:
    ChartCliTest() {
        std::string pattern = (fs::temp_directory_path() / "varnolt-chart-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        // A fixed today keeps the default ranges stable: the months February to July for trends, 1
        // to 20 July for the pie.
        setenv("VARNOLT_TODAY", "2026-07-20", 1);
        budget_ = path("budget.bgt");
        // The budget, with a trend graph and a pie chart memorized, the second without an end.
        resetProgram();
        messages().loadDefault();
        newBudget(false);
        // Problems are recorded without stopping, since the fatal ASSERT macros return from the
        // function and cannot be used in a constructor.
        for (const SourceError& error : buildBudgetFromSource(kBudget))
            ADD_FAILURE() << error.line << ": " << error.message;
        TrendGraphParameters trends("Stored trends");
        trends.rangeStart = Date(1, 1, 2026);
        trends.rangeEnd = Date(2, 28, 2026);
        trends.showTotal = 1;
        PieChartParameters pie("Undated pie");
        pie.rangeStart = Date(1, 1, 2026);
        // This empty end is what makes the memorized pie fail later with "Date Range Invalid".
        pie.rangeEnd = Date();
        for (const ReportParameters* settings :
             {static_cast<ReportParameters*>(&trends), static_cast<ReportParameters*>(&pie)}) {
            ReportParameters* stored = copyIntoStore(*settings);
            EXPECT_TRUE(stored && stored->insertInto(budget().memorizedReports));
        }
        EXPECT_TRUE(saveBudget(budget_.c_str(), nullptr));
        // The program state is reset after saving, so the commands have to get the budget from the
        // file and cannot find it still in memory.
        resetProgram();
    }
    ~ChartCliTest() override {
        // The variable belongs to the whole process and would otherwise fix the date for later
        // tests too.
        unsetenv("VARNOLT_TODAY");
        fs::remove_all(folder_);
    }

    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    int run(std::vector<std::string> args) {
        // Emptied first, so the streams hold the text of one run and a test must look at it before
        // the next run.
        out.str("");
        err.str("");
        return runCli(args, out, err);
    }
    // Matches the first field whole, tab included, and returns complete lines with that field
    // still in front.
    std::vector<std::string> lines(const std::string& head) const {
        std::vector<std::string> found;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(head + "\t", 0) == 0)
                found.push_back(line);
        return found;
    }
    static std::string fileHead(const std::string& name, std::size_t count) {
        std::ifstream in(name, std::ios::binary);
        std::string bytes(count, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(count));
        // Cut to what was read: a short file gives fewer bytes and a file that cannot be opened
        // gives an empty string, so the callers' comparisons fail cleanly instead of seeing
        // padding.
        return bytes.substr(0, static_cast<std::size_t>(in.gcount()));
    }

    std::string folder_;
    std::string budget_;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ChartCliTest, TrendsDataLinesGiveTheNumbersAndTheLayout) {
    ASSERT_EQ(run({"chart", "trends", budget_, "--from", "2026-01", "--to", "2026-02", "--select",
                   "Rent", "--select", "Food", "--budget-lines", "--size", "600x400"}),
              kExitOk)
        << err.str();
    EXPECT_EQ(lines("chart"), (std::vector<std::string>{"chart\ttrends"}));
    EXPECT_EQ(lines("title"), (std::vector<std::string>{"title\tTrend Graph"}));
    EXPECT_EQ(lines("size"), (std::vector<std::string>{"size\t600\t400"}));
    EXPECT_EQ(lines("scale"), (std::vector<std::string>{"scale\t5000\t5"}));
    EXPECT_EQ(lines("category"),
              (std::vector<std::string>{"category\t0\tFood\t250", "category\t1\tRent\t1000"}));
    // The fields are month, category, amount in cents and whole units with the cents dropped:
    // January's Food is 123456 and 1234. Categories are numbered in name order, not in the order
    // of --select, so Food is 0 and Rent 1.
    EXPECT_EQ(lines("bar"),
              (std::vector<std::string>{"bar\t0\t0\t123456\t1234", "bar\t0\t1\t90000\t900",
                                        "bar\t1\t0\t10000\t100", "bar\t1\t1\t0\t0"}));
    ASSERT_EQ(lines("group").size(), 2u);
    EXPECT_NE(lines("group")[1].find("\tFeb 2026"), std::string::npos);
    EXPECT_EQ(lines("refline").size(), 2u);
    EXPECT_EQ(lines("tick").size(), 6u);
    // Three bars drawn (a month of 0 draws none), in drawing order.
    const std::vector<std::string> segments = lines("segment");
    ASSERT_EQ(segments.size(), 3u);
    int k = 0, g = 0, left = 0, top = 0, right = 0, bottom = 0;
    // In a segment the category comes before the month, the other way round from a bar line, and
    // the four edges follow. The second segment is thus Rent in January.
    ASSERT_EQ(std::sscanf(segments[1].c_str(), "segment\t%d\t%d\t%d\t%d\t%d\t%d", &k, &g, &left,
                          &top, &right, &bottom),
              6);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(g, 0);

    const auto point = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    // The edges just read become hit points. The top left corner belongs to the bar and the bottom
    // edge does not, so the first answers category 1, month 0 and the second none. Both runs need
    // the same size, range and categories for the points to fit.
    ASSERT_EQ(run({"chart",
                   "trends",
                   budget_,
                   "--from",
                   "2026-01",
                   "--to",
                   "2026-02",
                   "--select",
                   "Rent",
                   "--select",
                   "Food",
                   "--size",
                   "600x400",
                   "--hit",
                   point(left, top),
                   "--hit",
                   point(left, bottom),
                   "--hit",
                   "1,1",
                   "--png",
                   path("t.png")}),
              kExitOk)
        << err.str();
    EXPECT_EQ(out.str(), "hit\t" + std::to_string(left) + "\t" + std::to_string(top) +
                             "\t1\t0\nhit\t" + std::to_string(left) + "\t" +
                             std::to_string(bottom) + "\tnone\nhit\t1\t1\tnone\n")
        << "a picture without --data writes only the hits";
}

TEST_F(ChartCliTest, TickOptionsSetTheScale) {
    ASSERT_EQ(run({"chart", "trends", budget_, "--total", "--ticks", "4", "--tick-value", "250"}),
              kExitOk)
        << err.str();
    // 4 ticks of 250 make a top of 1000, and zero gets a tick line as well, which gives the five
    // values below.
    EXPECT_EQ(lines("scale"), (std::vector<std::string>{"scale\t1000\t4"}));
    std::vector<std::string> values;
    for (const std::string& line : lines("tick"))
        values.push_back(line.substr(5, line.find('\t', 5) - 5));
    EXPECT_EQ(values, (std::vector<std::string>{"1000", "750", "500", "250", "0"}));
    // The first graph spans the six months ending with this one.
    ASSERT_EQ(lines("group").size(), 6u);
    EXPECT_NE(lines("group")[0].find("\tFeb 2026"), std::string::npos);
    EXPECT_NE(lines("group")[5].find("\tJul 2026"), std::string::npos);
    EXPECT_EQ(lines("category"), (std::vector<std::string>{"category\t0\tTotal Expenses\t0"}));
}

TEST_F(ChartCliTest, PieDataLinesGiveSlicesAndSegments) {
    ASSERT_EQ(run({"chart", "pie", budget_, "--from", "2026-01-01", "--to", "2026-02-28", "--hit",
                   "320,200"}),
              kExitOk)
        << err.str();
    EXPECT_EQ(lines("grand"), (std::vector<std::string>{"grand\t227456"}));
    // This is a twentieth of the total with the fraction dropped: 227456 / 20 is 11372.8. The
    // percentages below are rounded one by one, 58.7 to 59, 1.8 to 2 and 39.6 to 40, so they add
    // up to 101.
    EXPECT_EQ(lines("threshold"), (std::vector<std::string>{"threshold\t11372"}));
    // Auto is below the threshold; "Miscellaneous" sorts in before Rent.
    EXPECT_EQ(lines("slice"), (std::vector<std::string>{"slice\t0\tFood 59%\t133456\t1334",
                                                        "slice\t1\tMiscellaneous 2%\t4000\t40",
                                                        "slice\t2\tRent 40%\t90000\t900"}));
    const std::vector<std::string> segments = lines("segment");
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_NE(segments[2].find("\t6.28318"), std::string::npos);
    EXPECT_EQ(lines("hit"), (std::vector<std::string>{"hit\t320\t200\t0\t0"}));

    // The first chart: from the first of this month to today, every expense category.
    ASSERT_EQ(run({"chart", "pie", budget_}), kExitOk) << err.str();
    EXPECT_EQ(lines("slice"), (std::vector<std::string>{"slice\t0\tFood 100%\t3000\t30"}));
}

TEST_F(ChartCliTest, PicturesAreWritten) {
    ASSERT_EQ(run({"chart", "pie", budget_, "--from", "2026-01-01", "--to", "2026-02-28", "--size",
                   "320x200", "--png", path("p.png"), "--svg", path("p.svg"), "--pdf",
                   path("p.pdf"), "--no-legend"}),
              kExitOk)
        << err.str();
    EXPECT_TRUE(out.str().empty()) << "pictures without --data write no data lines";
    // A PNG starts with an 8-byte signature, then 8 bytes of chunk length and type, then 4 bytes
    // each for width and height. The last two bytes of each number are enough for sizes below
    // 65536: 320 is 1 * 256 + 64. The casts are needed because a plain char may be signed, and 200
    // would then come out negative.
    const std::string png = fileHead(path("p.png"), 24);
    ASSERT_EQ(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // IHDR: width and height, big-endian.
    EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), 320);
    EXPECT_EQ(static_cast<unsigned char>(png[22]) * 256 + static_cast<unsigned char>(png[23]), 200);
    EXPECT_NE(fileHead(path("p.svg"), 400).find("<svg"), std::string::npos);
    EXPECT_EQ(fileHead(path("p.pdf"), 4), "%PDF");

    ASSERT_EQ(run({"chart", "trends", budget_, "--total", "--data", "--svg", path("t.svg")}),
              kExitOk)
        << err.str();
    EXPECT_EQ(lines("chart").size(), 1u) << "--data writes the lines beside the picture";
    EXPECT_TRUE(fs::exists(path("t.svg")));
}

TEST_F(ChartCliTest, MemorizedSettings) {
    ASSERT_EQ(run({"chart", "trends", budget_, "--memorized", "Stored trends"}), kExitOk)
        << err.str();
    EXPECT_EQ(lines("title"), (std::vector<std::string>{"title\tStored trends"}));
    // The stored range is January and February with the total shown, so there is one bar for each
    // month.
    EXPECT_EQ(lines("bar").size(), 2u);
    EXPECT_EQ(run({"chart", "pie", budget_, "--memorized", "Undated pie"}), kExitFindings);
    EXPECT_NE(err.str().find("Date Range Invalid"), std::string::npos);
    // Memorized settings bring their own range, so --from beside them is a usage error.
    EXPECT_EQ(
        run({"chart", "trends", budget_, "--memorized", "Stored trends", "--from", "2026-01"}),
        kExitUsage);
    EXPECT_EQ(run({"chart", "pie", budget_, "--memorized", "Stored trends"}), kExitUsage)
        << "a trend graph is no pie chart";
}

TEST_F(ChartCliTest, ExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // A well-formed request that cannot be charted or written gives kExitFindings, such as 13
    // months of trends or a picture in a folder that does not exist; malformed or incomplete
    // options give kExitUsage. The sizes show the limits of 50 and 8000 for a side, and Salary is
    // an income category, so selecting it needs --income.
    const std::vector<Case> cases = {
        {{"chart", "trends", budget_, "--from", "2026-01", "--to", "2027-01", "--total"},
         kExitFindings},
        {{"chart", "trends", budget_, "--from", "2026-03", "--to", "2026-02", "--total"},
         kExitFindings},
        {{"chart", "pie", budget_, "--png", path("missing/folder/p.png")}, kExitFindings},
        {{"chart", "pie", path("absent.bgt")}, kExitUnreadable},
        {{"chart", "trends", budget_}, kExitUsage},
        {{"chart", "trends", budget_, "--select", "Nothing"}, kExitUsage},
        {{"chart", "trends", budget_, "--select", "Salary"}, kExitUsage},
        {{"chart", "trends", budget_, "--income", "--select", "Salary"}, kExitOk},
        {{"chart", "trends", budget_, "--total", "--ticks", "4"}, kExitUsage},
        {{"chart", "trends", budget_, "--total", "--ticks", "0", "--tick-value", "5"}, kExitUsage},
        {{"chart", "trends", budget_, "--total", "--from", "2026-1"}, kExitUsage},
        {{"chart", "trends", budget_, "--total", "--size", "49x100"}, kExitUsage},
        {{"chart", "trends", budget_, "--total", "--size", "8000x8001"}, kExitUsage},
        {{"chart", "trends", budget_, "--total", "--size", "50x8000"}, kExitOk},
        {{"chart", "trends", budget_, "--total", "--hit", "3"}, kExitUsage},
        {{"chart", "pie", budget_, "--total"}, kExitUsage},
        {{"chart", "pie", budget_, "--from", "2026-02-30"}, kExitUsage},
        {{"chart", "pie", budget_, "--colour"}, kExitUsage},
        {{"chart", "bars", budget_}, kExitUsage},
        {{"chart", "pie"}, kExitUsage},
        // A start after the end: a chart without categories, drawn as nothing.
        {{"chart", "pie", budget_, "--from", "2026-03-01", "--to", "2026-02-01"}, kExitOk},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& word : c.args)
            line += word + " ";
        EXPECT_EQ(run(c.args), c.code) << line << "\n" << err.str();
    }
}

} // namespace
