#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "platform/core/scripted_prompts.h"

// A fresh program state for every test: an empty budget, the English message texts, and the
// scripted prompts with today fixed at 16 March 1995.
class DocumentTest : public ::testing::Test {
protected:
    DocumentTest();
    ~DocumentTest() override;

    winsys::ScriptedPrompts& prompts() { return *scripted_; }
    // The texts of the message boxes shown so far.
    std::vector<std::string> boxTexts();

    Account* addAccount(const char* name, std::int16_t kind = Account::kBank,
                        std::int32_t balance = 0);
    Category* addCategory(const char* name, std::int16_t kind = CategoryBase::kExpense,
                          std::int32_t monthlyBudget = 0);
    MajorCategory* addMajor(const char* name, std::initializer_list<std::int16_t> members,
                            std::int32_t monthlyBudget = 0);
    // Inserts (and, when `posted`, posts) a transaction.
    Transaction* addTransaction(const Date& date, const char* description, std::int16_t kind,
                                std::int32_t amount, std::int16_t accountId,
                                std::int16_t categoryId, bool posted = true);

    winsys::ScopedScriptedPrompts scripted_;
};

inline Date day(int year, int month, int dayOfMonth) {
    return Date(static_cast<std::int8_t>(month), static_cast<std::int8_t>(dayOfMonth),
                static_cast<std::int16_t>(year));
}

// The names (sort keys) of a list's records in list order.
std::vector<std::string> keysOf(const RecordList& list);

// A temporary folder for the test's files, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    std::string path(const std::string& name) const { return folder_ + "/" + name; }

private:
    std::string folder_;
};

std::vector<std::uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// One line per record of the budget, with every field the file stores, in list order.
std::vector<std::string> describeRecords();
