/*
 * Turns the calculator's field texts into a checked loan, computes the level payment and lays out
 * the payment schedule as report items. The order is readMortgage, then mortgagePayment, then
 * scheduleTexts and buildMortgageSchedule, each relying on the loan that the first has accepted.
 * The payment is worked out in floating point and truncated once; from there the schedule runs in
 * whole currency units, each row starting from the balance the row before left.
 */
#include "main/tools/mortgage.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "classlib/values/dollar_amount.h"
#include "classlib/values/regional_settings.h"
#include "main/document/program_state.h"
#include "main/reports/report_items.h"

namespace {

constexpr int kInvalidRate = 247;
constexpr int kInvalidAmount = 248;
constexpr int kInvalidPaymentsPerYear = 249;
constexpr int kInvalidLength = 250;
constexpr int kScheduleTitle = 252;
// Its text serves as a printf format whose one argument is the rate as text.
constexpr int kRateLine = 253;
constexpr int kNumberHeading = 254;
constexpr int kInterestHeading = 255;
constexpr int kPrincipalHeading = 256;
constexpr int kBalanceHeading = 257;
constexpr int kTotal = 41;

// The rate field holds at most this many characters.
constexpr std::size_t kRateLength = 14;
// A payment count has to fit the 16-bit product the schedule numbers its rows with.
constexpr int kMostPayments = 32767;
// The report's width, which the title and the rate line are centred in.
constexpr int kReportWidth = 58;

bool readAmount(const std::string& text, std::int32_t& units) {
    DollarAmount amount;
    if (!amount.CvtDollarAmount(text.c_str()))
        return false;
    units = amount.amount;
    return true;
}

// The starting column: 20 characters start at 19, and 21 at 18, since the odd half is dropped.
int centred(const std::string& text) {
    return (kReportWidth - static_cast<int>(text.size())) / 2;
}

} // namespace

int mortgageMessage(MortgageField field) {
    switch (field) {
    case MortgageField::rate:
        return kInvalidRate;
    case MortgageField::amount:
        return kInvalidAmount;
    case MortgageField::paymentsPerYear:
        return kInvalidPaymentsPerYear;
    case MortgageField::years:
        return kInvalidLength;
    case MortgageField::none:
        break;
    }
    return 0;
}

// Blanks may surround the number but not follow the sign: " -5 " gives -5, while "- 5", "5x" and
// an empty text are refused. `value` is written only on success.
bool readFieldInt(const std::string& text, int& value) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && text[at] == '-') {
        negative = true;
        ++at;
    }
    if (at == text.size() || text[at] < '0' || text[at] > '9')
        return false;
    long number = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Checking after each digit stops a long run of digits before it can overflow `number`.
        // This is only a coarse limit: 40000 gets through here and is refused by the signed 16-bit
        // test below.
        number = number * 10 + (text[at++] - '0');
        if (number > 65535)
            return false;
    }
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at != text.size())
        return false;
    if (negative)
        number = -number;
    if (number < -32768 || number > 32767)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Fills a local loan and copies it out only when all four fields pass, so a refused field leaves
// the caller's loan untouched.
MortgageField readMortgage(const MortgageTexts& texts, MortgageLoan& loan) {
    MortgageLoan read;
    read.multiplier = regionalSettings().currencyMultiplier();
    if (!readAmount(texts.rate.substr(0, kRateLength), read.rate) || read.rate <= 0)
        return MortgageField::rate;
    if (!readAmount(texts.amount, read.amount) || read.amount <= 0)
        return MortgageField::amount;
    if (!readFieldInt(texts.paymentsPerYear, read.paymentsPerYear) || read.paymentsPerYear <= 0)
        return MortgageField::paymentsPerYear;
    // Both factors are at most 32767 by now, so their product fits a 32-bit int and can be
    // compared directly. With 12 payments a year, 2730 years (32760 payments) pass and 2731 are
    // refused.
    if (!readFieldInt(texts.years, read.years) || read.years <= 0 ||
        read.paymentsPerYear * read.years > kMostPayments)
        return MortgageField::years;
    loan = read;
    return MortgageField::none;
}

// The annuity formula: amount x r / (1 - (1 + r)^-n), with r the rate per payment as a fraction.
// For 100,000.00 at 7.25 % with 12 payments a year over 30 years, r is 725 / 10000 / 12, about
// 0.00604, and the result is 68217 units, or 682.17. If the power overflows to infinity, its
// reciprocal is 0 and the payment is the interest alone.
bool mortgagePayment(const MortgageLoan& loan, std::int32_t& payment) {
    const long double r = static_cast<long double>(loan.rate) / (loan.multiplier * 100.0L) /
                          static_cast<long double>(loan.paymentsPerYear);
    const long double exact = static_cast<long double>(loan.amount) * r /
                              (1.0L - 1.0L / std::pow(1.0L + r, loan.payments()));
    // This has to come before the cast, because converting a NaN or an out-of-range value to an
    // integer is undefined. The limit is the maximum plus one since the fraction is dropped:
    // 2147483647.9 still fits.
    if (!std::isfinite(exact) || exact < 0 ||
        exact >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()) + 1.0L)
        return false;
    payment = static_cast<std::int32_t>(exact);
    return true;
}

// A balance of 10000000 at rate 725, multiplier 100 and 12 payments a year gives 7250000000 /
// 120000 = 60416 units. The cast on the first factor makes the whole divisor 64-bit; 1000 x 100 x
// 32767 would not fit in 32 bits.
std::int64_t periodicInterest(const MortgageLoan& loan, std::int64_t balance) {
    // balance x rate / (multiplier x 100 x payments per year), truncated toward zero like the
    // floating-point product it stands for, but without its rounding: an interest that comes
    // out at a whole cent stays that cent.
    const std::int64_t divisor =
        static_cast<std::int64_t>(loan.multiplier) * 100 * loan.paymentsPerYear;
    return balance * loan.rate / divisor;
}

// The payment stays the same in each row and the principal is what the interest leaves of it: a
// payment of 68217 with 60416 interest repays 7801, taking 10000000 down to 9992199. The last row
// gets no adjustment, so its balance can keep a small remainder from the truncations.
std::vector<SchedulePayment> mortgageSchedule(const MortgageLoan& loan, std::int32_t payment) {
    std::vector<SchedulePayment> rows;
    rows.reserve(static_cast<std::size_t>(loan.payments()));
    std::int64_t balance = loan.amount;
    for (int k = 1; k <= loan.payments(); ++k) {
        SchedulePayment row;
        row.number = k;
        row.interest = periodicInterest(loan, balance);
        row.principal = payment - row.interest;
        balance -= row.principal;
        row.balance = balance;
        rows.push_back(row);
    }
    return rows;
}

void buildMortgageSchedule(const MortgageLoan& loan, std::int32_t payment,
                           const ScheduleTexts& texts, ReportItems& items) {
    items.addText(texts.title, centred(texts.title), 0, kBoldUnderline);
    items.addText(texts.rateLine, centred(texts.rateLine), 1, kPlain);
    items.addText(texts.number, 1, 3, kBoldUnderline);
    items.addText(texts.interest, 26, 3, kBoldUnderline);
    items.addText(texts.principal, 37, 3, kBoldUnderline);
    items.addText(texts.balance, 50, 3, kBoldUnderline);
    // Payment rows start below the headings in row 3, with row 4 left blank; the extra step after
    // the loop leaves another blank row before the totals.
    int row = 5;
    std::int64_t totalInterest = 0;
    for (const SchedulePayment& line : mortgageSchedule(loan, payment)) {
        totalInterest += line.interest;
        items.addText(std::to_string(line.number), 7, row, kRight);
        items.addText(amountText(line.interest), 33, row, kRight);
        items.addText(amountText(line.principal), 45, row, kRight);
        items.addText(amountText(line.balance), 58, row, kRight);
        ++row;
    }
    ++row;
    items.addText(texts.total, 7, row, kRightBold);
    items.addText(amountText(totalInterest), 33, row, kRight);
    // The principal total is the loan amount itself rather than a sum of the column.
    items.addText(amountText(loan.amount), 45, row, kRight);
}

ScheduleTexts scheduleTexts(const MortgageLoan& loan) {
    const MessageTable& table = messages();
    ScheduleTexts texts;
    texts.title = table.text(kScheduleTitle);
    char rate[DollarAmount::kTextSize];
    // The rate is stored like a money amount, so the amount formatter gives it its decimals back.
    DollarAmount(loan.rate).AmountChar(rate);
    char line[128];
    std::snprintf(line, sizeof line, table.text(kRateLine), rate);
    texts.rateLine = line;
    texts.number = table.text(kNumberHeading);
    texts.interest = table.text(kInterestHeading);
    texts.principal = table.text(kPrincipalHeading);
    texts.balance = table.text(kBalanceHeading);
    texts.total = table.text(kTotal);
    return texts;
}
