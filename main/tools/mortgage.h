#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ReportItems;

// The mortgage calculator's loan: what its four fields say, read as the calculator reads them.
struct MortgageLoan {
    // The annual rate as a money amount of percent: 7.25 % is 725 with two currency digits and
    // 7250 with three (so that "7.25" means the same rate whatever the digits).
    std::int32_t rate = 0;
    // Units per whole currency unit (100 or 1000), for the rate and the amount.
    int multiplier = 100;
    // The loan amount in the currency's smallest unit.
    std::int32_t amount = 0;
    int paymentsPerYear = 0;
    int years = 0;

    int payments() const { return paymentsPerYear * years; }
};

// The texts of the calculator's fields.
struct MortgageTexts {
    std::string rate;
    std::string amount;
    std::string paymentsPerYear;
    std::string years;
};

// Which field a reading failed on; the fields are checked in this order.
enum class MortgageField { none, rate, amount, paymentsPerYear, years };

// The message of a refused field ("Invalid Interest Rate" and so on).
int mortgageMessage(MortgageField field);

// Reads the four fields; the first field that is refused, or none with `loan` filled. The
// counts are refused when they are 0 or below or make more than 32,767 payments, so that the
// payment never divides by zero.
MortgageField readMortgage(const MortgageTexts& texts, MortgageLoan& loan);

// A field read as the dialog's integer fields are read: blanks around a signed decimal number
// that fits 16 bits. False when it is not one.
bool readFieldInt(const std::string& text, int& value);

// The periodic payment in the smallest currency unit, truncated toward zero; false when it is
// beyond the amount range (the rate field is blamed then).
bool mortgagePayment(const MortgageLoan& loan, std::int32_t& payment);

// One row of the payment schedule.
struct SchedulePayment {
    int number = 0;
    std::int64_t interest = 0;
    std::int64_t principal = 0;
    std::int64_t balance = 0;
};

// Each payment's interest is the balance's periodic interest truncated toward zero to the
// smallest unit, computed exactly in integers.
std::int64_t periodicInterest(const MortgageLoan& loan, std::int64_t balance);

// The schedule rows of every payment.
std::vector<SchedulePayment> mortgageSchedule(const MortgageLoan& loan, std::int32_t payment);

// Lays out the schedule report: title, rate line, headings, a row per payment and the totals.
// `title`, `rateLine` and the headings come from the message table; `rateLine` has the rate in
// the amount form already filled in.
struct ScheduleTexts {
    std::string title;
    std::string rateLine;
    std::string number;
    std::string interest;
    std::string principal;
    std::string balance;
    std::string total;
};
void buildMortgageSchedule(const MortgageLoan& loan, std::int32_t payment,
                           const ScheduleTexts& texts, ReportItems& items);

// The schedule's texts from the message table for `loan`.
ScheduleTexts scheduleTexts(const MortgageLoan& loan);
