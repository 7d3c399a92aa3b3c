/*
 * Checks the list of cheques still to be cleared, the clearing of one by its position in that
 * list, and the message texts and their formatting. The cheque tests build transactions straight
 * in the budget and read them back as display lines, while the formatter is tested without any
 * budget.
 */
#include "document_test.h"

#include <cstring>

#include "main/document/message_table.h"
#include "main/document/reconciliation.h"

namespace {

using ReconciliationTest = DocumentTest;

TEST_F(ReconciliationTest, OnlyUnclearedChequesFromTheAccountAreListed) {
    Account* bank = addAccount("Bank");
    Account* other = addAccount("Other");
    auto cheque = [&](int number, std::int16_t kind, std::int16_t from, std::int16_t to,
                      int dayOfMonth) {
        Transaction* t =
            addTransaction(day(1995, 3, dayOfMonth), ("Cheque " + std::to_string(number)).c_str(),
                           kind, 1234, from, to, false);
        // Number and payee can be set after insertion because transactions are ordered by date and
        // description.
        t->checkNumber = static_cast<std::int16_t>(number);
        t->setPayee("Shop");
        return t;
    };
    // Of the seven, 101 is cleared, 104 is paid from the other account, 105 is income, and -1 and
    // 0 are not cheque numbers, which leaves 102 and 103.
    cheque(101, 1, bank->id, 0, 1)->cleared = 1;
    cheque(102, 1, bank->id, 0, 2);
    cheque(103, 3, bank->id, other->id, 3);
    cheque(104, 3, other->id, bank->id, 4);
    cheque(105, 2, bank->id, 0, 5);
    cheque(-1, 1, bank->id, 0, 6);
    cheque(0, 1, bank->id, 0, 7);
    auto lines = [&] {
        std::vector<std::string> texts;
        for (const Transaction* t : outstandingCheques(*bank))
            texts.push_back(chequeLine(*t));
        return texts;
    };
    EXPECT_EQ(lines(), (std::vector<std::string>{"#102 3/2/95 $12.34 To: Shop",
                                                 "#103 3/3/95 $12.34 To: Shop"}));
    // Two cheques are listed, so position 2 is one past the end: nothing is cleared and the budget
    // stays unmodified.
    EXPECT_FALSE(reconcileCheque(*bank, 2));
    EXPECT_FALSE(budget().modified);
    EXPECT_TRUE(reconcileCheque(*bank, 0));
    EXPECT_TRUE(budget().modified);
    // Positions follow the current list, so 103 now stands at 0.
    EXPECT_EQ(lines(), std::vector<std::string>{"#103 3/3/95 $12.34 To: Shop"});
}

TEST(MessageFormat, FillsFieldsAndNeverReadsWhatWasNotPassed) {
    EXPECT_EQ(formatMessage("Next Check to Write %5i", {42L}), "Next Check to Write    42");
    EXPECT_EQ(formatMessage("%s through %s", {"a", "b"}), "a through b");
    EXPECT_EQ(formatMessage("%0.2i/%li %%", {5L, 7L}), "05/7 %");
    // A field without an argument becomes empty, and %n is copied as plain text.
    EXPECT_EQ(formatMessage("%s and %s and %n%s", {"one"}), "one and  and %n");
    EXPECT_EQ(formatMessage("%i", {"text"}), "");
    EXPECT_EQ(formatMessage("%s", {std::string(5000, 'x').c_str()}).size(), 5000u);
    EXPECT_EQ(formatMessage(nullptr, {}), "");
}

TEST_F(ReconciliationTest, TheMessageTableHoldsTheLibrarysTexts) {
    EXPECT_STREQ(messages().text(3), "Varnolt");
    EXPECT_STREQ(messages().text(47), "");
    EXPECT_STREQ(messages().text(258), "");
    EXPECT_STREQ(messages().text(-1), "");
    // The file filters end in two NULs once their tabs are NULs.
    const char* filters = messages().text(5);
    EXPECT_STREQ(filters, "Budget Files (*.BGT)");
    // The pattern follows the NUL that ends the label.
    EXPECT_STREQ(filters + std::strlen(filters) + 1, "*.BGT");
}

} // namespace
