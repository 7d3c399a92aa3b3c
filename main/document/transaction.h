#pragma once

#include <cstdint>

#include "classlib/values/date_time.h"
#include "classlib/values/dollar_amount.h"
#include "main/document/budget_record.h"
#include "main/document/record_list.h"

// Expenses, income and transfers: the posted ones, the memorized templates and the scheduled
// future ones share their fields.
class TransactionBase : public BudgetRecord {
public:
    enum Kind : std::int16_t { kExpense = 1, kIncome = 2, kTransfer = 3 };
    static constexpr int kDescriptionSize = 61;
    static constexpr int kPayeeSize = 20;
    static constexpr std::int16_t kNoCheck = -1;

    const char* description() const override { return descriptionText; }
    void setDescription(const char* text) override;
    bool matches(const char* text, const Date* dateWanted) const override;
    std::string listText() const override;
    const char* sortKey() const override { return descriptionText; }
    TransactionBase* asTransaction() override { return this; }
    const TransactionBase* asTransaction() const override { return this; }
    // By date, then description.
    int compare(const BudgetRecord& other) const override;

    virtual int recurrence() const { return 0; }
    virtual const char* note() const { return nullptr; }
    // Replaces the note with `text` (null or empty: no note); false when no room was left.
    virtual bool setNote(const char*) { return true; }
    virtual void freeNote() {}
    virtual int printCheck(winsys::HWND) { return 0; }

    void setPayee(const char* text);
    // Takes kind, date, time, description, payee, amount, account, category, cheque number
    // and cleared flag from `other`.
    void copyValuesFrom(const TransactionBase& other);
    bool isTransfer() const { return kind == kTransfer; }

    Date date;
    // The time of day it was entered; empty for future and memorized transactions.
    Time time;
    char descriptionText[kDescriptionSize] = {};
    // The "To" text.
    char payee[kPayeeSize] = {};
    // Always as entered (positive); the kind gives the direction.
    DollarAmount amount;
    std::int16_t accountId = 0;
    // The category, or for a transfer the receiving account.
    std::int16_t categoryId = 0;
    std::int16_t checkNumber = kNoCheck;
    std::int16_t cleared = 0;
    // The budget's record that a report's temporary copy stands for; never stored.
    const TransactionBase* source = nullptr;

protected:
    TransactionBase() = default;
    TransactionBase(const TransactionBase& other) = default;
    TransactionBase& operator=(const TransactionBase&) = default;

private:
    friend class TransactionList;
    // Where the transactions list filed the record, so that it is found again even if its
    // date or description was changed while it was in the list.
    TransactionIndexLink indexLink_;
};

class Transaction final : public TransactionBase {
public:
    static constexpr int kMaxNote = 4094;

    Transaction() = default;
    Transaction(const Transaction&) = default;
    Transaction& operator=(const Transaction&) = default;

    bool matchesKind(int kindWanted, int filterType = 0, int filterId = 0) const override;
    std::uint8_t recordType() const override { return kTransactionRecord; }
    int edit(winsys::HWND parent) override;
    int write(RecordWriter& out) const override;

    const char* note() const override { return noteText; }
    // The note is cut to kMaxNote characters and kept in the record store.
    bool setNote(const char* text) override;
    void freeNote() override { noteText = nullptr; }
    int printCheck(winsys::HWND parent) override;

    // Filters of matchesKind.
    static constexpr int kAnyTransaction = 0;
    static constexpr int kByAccount = 1;
    static constexpr int kByCategory = 2;

    const char* noteText = nullptr;
};

class MemorizedTransaction final : public TransactionBase {
public:
    MemorizedTransaction() = default;
    MemorizedTransaction(const MemorizedTransaction&) = default;
    MemorizedTransaction& operator=(const MemorizedTransaction&) = default;

    std::uint8_t recordType() const override { return kMemorizedRecord; }
    bool matches(const char* text, const Date* dateWanted) const override;
    std::string listText() const override { return descriptionText; }
    int compare(const BudgetRecord& other) const override;
    // Recall: a new transaction with these values in the transaction dialog, inserted on OK.
    int edit(winsys::HWND parent) override;
    int write(RecordWriter& out) const override;
};

class FutureTransaction final : public TransactionBase {
public:
    enum Recurrence : std::int16_t { kDaily = 1, kWeekly = 2, kMonthly = 3, kOnce = 4 };

    FutureTransaction() { checkNumber = 0; }
    FutureTransaction(const FutureTransaction&) = default;
    FutureTransaction& operator=(const FutureTransaction&) = default;

    std::uint8_t recordType() const override { return kFutureRecord; }
    int edit(winsys::HWND parent) override;
    int write(RecordWriter& out) const override;
    int recurrence() const override { return recurrenceCode; }

    std::int16_t recurrenceCode = kMonthly;
};
