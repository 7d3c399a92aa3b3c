/*
 * Checks the loan calculator from the typed fields to the printed schedule. Texts become a
 * MortgageLoan through readMortgage, mortgagePayment derives the fixed payment from it, and that
 * payment feeds both the bare schedule rows and the report built from them. Money and rates are
 * scaled integers, at two currency digits cents and hundredths of a percent, so results are
 * compared exactly. The command line tests repeat some of the same loans, which ties their output
 * to the figures checked lower down.
 */
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "main/reports/report_items.h"
#include "main/tools/mortgage.h"
#include "platform/core/profile.h"
#include "tests/main/reports/report_fixture.h"

namespace {

using MortgageTest = ReportTest;

// Takes the scaled values directly and bypasses the checks of readMortgage: 725 is 7.25 percent
// and 10000000 is 100,000.00. This allows loans that the text fields might not let through.
MortgageLoan loanOf(std::int32_t rate, std::int32_t amount, int perYear, int years) {
    MortgageLoan loan;
    loan.rate = rate;
    loan.amount = amount;
    loan.paymentsPerYear = perYear;
    loan.years = years;
    return loan;
}

// Payments, total interest and last balance worked out in exact rational arithmetic: the
// payment is the annuity payment truncated to the cent, each interest the balance's periodic
// interest truncated to the cent.
struct LoanCase {
    std::int32_t rate;
    std::int32_t amount;
    int perYear;
    int years;
    std::int32_t payment;
    std::int64_t totalInterest;
    // What truncation leaves after the last payment, negative when slightly too much was paid. In
    // the second loan 180 * 168771 - 10378752 = 20000028 is repaid, 28 cents above the amount, so
    // the balance ends at -28.
    std::int64_t lastBalance;
};
constexpr LoanCase kLoans[] = {
    {725, 10000000, 12, 30, 68217, 14558293, 173}, {600, 20000000, 12, 15, 168771, 10378752, -28},
    {1000, 500000, 4, 3, 48743, 84918, 2},         {350, 35000000, 26, 25, 80830, 17539307, -193},
    {1200, 100000, 12, 1, 8884, 6614, 6},          {1, 1000000, 12, 40, 2087, 1771, 11},
    {1999, 12345678, 52, 10, 54929, 16217456, 54},
};

TEST_F(MortgageTest, PaymentAndScheduleMatchExactArithmetic) {
    for (const LoanCase& c : kLoans) {
        SCOPED_TRACE(c.rate);
        const MortgageLoan loan = loanOf(c.rate, c.amount, c.perYear, c.years);
        std::int32_t payment = 0;
        ASSERT_TRUE(mortgagePayment(loan, payment));
        EXPECT_EQ(payment, c.payment);
        const std::vector<SchedulePayment> rows = mortgageSchedule(loan, payment);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.perYear * c.years));
        std::int64_t total = 0;
        for (const SchedulePayment& row : rows) {
            total += row.interest;
            // Holds for the last row too: the final payment is not adjusted to clear the balance,
            // which is why lastBalance is rarely zero.
            EXPECT_EQ(row.interest + row.principal, payment);
        }
        EXPECT_EQ(total, c.totalInterest);
        EXPECT_EQ(rows.back().balance, c.lastBalance);
        // Payments are numbered from 1, so the last number equals the row count.
        EXPECT_EQ(rows.back().number, c.perYear * c.years);
    }
}

TEST_F(MortgageTest, FieldsAreReadAsTheCalculatorReadsThem) {
    MortgageLoan loan;
    // Thousands separators and surrounding spaces are accepted.
    ASSERT_EQ(readMortgage({"7.25", "100,000.00", " 12 ", "30"}, loan), MortgageField::none);
    EXPECT_EQ(loan.rate, 725);
    EXPECT_EQ(loan.amount, 10000000);
    EXPECT_EQ(loan.payments(), 360);

    struct Case {
        MortgageTexts texts;
        MortgageField refused;
        int message;
    };
    // Fields are checked in the order rate, amount, payments per year, years, and each has its own
    // message number. A rate with a third decimal, such as 7.255, is refused and not rounded.
    const Case cases[] = {
        {{"", "1000", "12", "30"}, MortgageField::rate, 247},
        {{"0", "1000", "12", "30"}, MortgageField::rate, 247},
        {{"-7.25", "1000", "12", "30"}, MortgageField::rate, 247},
        {{"7.255", "1000", "12", "30"}, MortgageField::rate, 247},
        {{"7,25%", "1000", "12", "30"}, MortgageField::rate, 247},
        {{"7.25", "0", "12", "30"}, MortgageField::amount, 248},
        {{"7.25", "-1000", "12", "30"}, MortgageField::amount, 248},
        {{"7.25", "1000", "twelve", "30"}, MortgageField::paymentsPerYear, 249},
        {{"7.25", "1000", "0", "30"}, MortgageField::paymentsPerYear, 249},
        {{"7.25", "1000", "-12", "30"}, MortgageField::paymentsPerYear, 249},
        {{"7.25", "1000", "12", ""}, MortgageField::years, 250},
        {{"7.25", "1000", "12", "0"}, MortgageField::years, 250},
        {{"7.25", "1000", "12", "2731"}, MortgageField::years, 250},
        {{"7.25", "1000", "12", "40000"}, MortgageField::years, 250},
        // The first failure is the one reported.
        {{"x", "0", "0", "0"}, MortgageField::rate, 247},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.rate + "|" + c.texts.amount + "|" + c.texts.paymentsPerYear + "|" +
                     c.texts.years);
        // Starts from recognisable values, so a refused read that had already stored its rate
        // would show up as something other than 1.
        MortgageLoan untouched = loanOf(1, 2, 3, 4);
        EXPECT_EQ(readMortgage(c.texts, untouched), c.refused);
        EXPECT_EQ(mortgageMessage(c.refused), c.message);
        EXPECT_EQ(untouched.rate, 1);
    }
    // The longest term accepted at 12 payments a year: 2730 * 12 = 32760. One year more, 32772
    // payments, is refused in the table above.
    ASSERT_EQ(readMortgage({"7.25", "1000", "12", "2730"}, loan), MortgageField::none);
    EXPECT_EQ(loan.payments(), 32760);
}

TEST_F(MortgageTest, PaymentBeyondTheAmountRangeIsRefused) {
    std::int32_t payment = -1;
    // A rate of 2000000000 is 20,000,000 percent, so the single payment would be about 200,001
    // times the amount, far beyond 32 bits. The call has to report this and leave the caller's
    // value as it was.
    EXPECT_FALSE(mortgagePayment(loanOf(2000000000, 2147483647, 1, 1), payment));
    EXPECT_EQ(payment, -1);
    // The largest amount alone is no reason to refuse, as the payment at an ordinary rate is much
    // smaller.
    EXPECT_TRUE(mortgagePayment(loanOf(725, 2147483647, 12, 30), payment));
}

TEST_F(MortgageTest, ThreeCurrencyDigitsReadTheRateAsTheSamePercent) {
    winsys::WriteProfileString("intl", "iCurrDigits", "3");
    reloadRegionalSettings();
    MortgageLoan loan;
    ASSERT_EQ(readMortgage({"7.25", "100000", "12", "30"}, loan), MortgageField::none);
    std::int32_t payment = 0;
    ASSERT_TRUE(mortgagePayment(loan, payment));
    EXPECT_EQ(payment, 682176);
    // The setting is put back and reloaded, since the tests that follow count on two digits.
    winsys::WriteProfileString("intl", "iCurrDigits", "2");
    reloadRegionalSettings();
}

TEST_F(MortgageTest, ScheduleReportLayout) {
    const MortgageLoan loan = loanOf(1200, 100000, 12, 1);
    ReportItems items;
    ASSERT_TRUE(items.reserve());
    buildMortgageSchedule(loan, 8884, scheduleTexts(loan), items);
    const std::string text = reportText(items);
    std::istringstream lines(text);
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(rows[0], "                  Loan Payment Schedule");
    EXPECT_EQ(rows[1], "              Interest Rate 12.00% Annually");
    EXPECT_EQ(rows[3], " Payment Number           Interest   Principle    Balance");
    // One percent a month on 1000.00 is 10.00 interest. The rest of the 88.84 payment, 78.84,
    // lowers the balance to 921.16.
    EXPECT_EQ(rows[5], "       1                     10.00       78.84       921.16");
    EXPECT_EQ(rows[16], "      12                      0.88       87.96         0.06");
    // The total shows the loan amount of 1000.00, while the principal in the rows adds up to
    // 999.94; the missing 0.06 is the balance left in the last row.
    EXPECT_EQ(rows[18], "  Total:                     66.14     1000.00");
    EXPECT_TRUE(items.items()[0].style.bold && items.items()[0].style.underline);
}

// A 40-year loan paid weekly keeps every row.
TEST_F(MortgageTest, LongSchedulesAreNotCut) {
    const MortgageLoan loan = loanOf(725, 50000000, 52, 40);
    std::int32_t payment = 0;
    ASSERT_TRUE(mortgagePayment(loan, payment));
    ReportItems items;
    ASSERT_TRUE(items.reserve());
    buildMortgageSchedule(loan, payment, scheduleTexts(loan), items);
    EXPECT_FALSE(items.full());
    // Row numbers start at 0: five lines before the first payment, 2080 payments, then a blank
    // line and the total, as in the short report, where 5 + 12 + 1 = 18.
    EXPECT_EQ(items.maxRow(), 5 + 52 * 40 + 1);
}

class MortgageCliTest : public MortgageTest {
protected:
    // Clears both streams first, so each check sees the output of its own call alone. The
    // arguments are taken by value, and adding the command name does not touch the caller's list.
    int run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        args.insert(args.begin(), "mortgage");
        return runCli(args, out_, err_);
    }
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(MortgageCliTest, PrintsThePaymentAndTheSchedule) {
    EXPECT_EQ(run({"--rate", "7.25", "--principal", "100000.00", "--years", "30"}), kExitOk);
    // No payments per year are given, and the result equals the monthly loan in kLoans, so the
    // default is 12.
    EXPECT_EQ(out_.str(), "Payment: 682.17\n");
    // Mixes the joined --name=value form with the separate one; both have to work in one call.
    EXPECT_EQ(run({"--rate=12", "--principal=1000", "--payments-per-year", "12", "--years", "1",
                   "--schedule"}),
              kExitOk);
    const std::string out = out_.str();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(out.rfind("Payment: 88.84\n\n                  Loan Payment Schedule\n", 0), 0u)
        << out;
    EXPECT_NE(out.find("  Total:                     66.14     1000.00\n"), std::string::npos);
}

// A field value the calculator refuses ends with kExitFindings and its message on the error
// stream, with nothing on the output. A command line that is itself malformed ends with
// kExitUsage: here a missing term, an unknown option and an option without its value.
TEST_F(MortgageCliTest, RefusalsAndUsage) {
    EXPECT_EQ(run({"--rate", "abc", "--principal", "1000", "--years", "30"}), kExitFindings);
    EXPECT_EQ(err_.str(), "varnolt-cli: Invalid Interest Rate\n");
    EXPECT_TRUE(out_.str().empty());
    EXPECT_EQ(
        run({"--rate", "5", "--principal", "1000", "--payments-per-year", "0", "--years", "30"}),
        kExitFindings);
    EXPECT_EQ(err_.str(), "varnolt-cli: Invalid Payments per Year Value\n");
    EXPECT_EQ(run({"--rate", "5", "--principal", "1000"}), kExitUsage);
    EXPECT_EQ(run({"--rate", "5", "--principal", "1000", "--years", "1", "--color"}), kExitUsage);
    EXPECT_EQ(run({"--rate", "5", "--principal", "1000", "--years"}), kExitUsage);
}

} // namespace
