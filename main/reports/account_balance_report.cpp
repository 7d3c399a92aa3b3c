/*
 * Lays out the account balance report as text items on a grid of columns and rows. The heading
 * takes rows 0 to 3, the accounts follow from row 5 in list order, and the total comes after a
 * blank row. Account icons and names carry openRecordAction with their account.
 */
#include "main/reports/account_balance_report.h"

#include <cstdint>
#include <string>

#include "main/document/account.h"
#include "main/document/budget.h"
#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/reports/report_actions.h"

namespace {

constexpr int kHeadingWidth = 40;
constexpr int kHeadingCentre = 20;
constexpr int kBalanceColumn = 47;

} // namespace

void buildAccountBalanceReport(ReportItems& items, const ItemMetrics& metrics) {
    const std::string title = messages().text(msg::kAccountBalanceTitle);
    const int length = static_cast<int>(title.size());
    items.addText(title, kHeadingCentre - (kHeadingWidth - length) / 2, 0, kBoldUnderline);

    char date[Date::kShortTextSize] = {};
    today().get_date(date);
    const std::string dateText = date;
    // Half the length is taken off the centre column: ten characters start at 20 - 5 = 15.
    items.addText(dateText, kHeadingCentre - static_cast<int>(dateText.size()) / 2, 1, kPlain);

    items.addText(messages().text(msg::kAccount), 0, 3, kPlain);
    items.addText(messages().text(msg::kBalance), kBalanceColumn, 3, kRight);

    int r = 5;
    // Without accounts the total stands one column in.
    int w = 0;
    // The balances are 32 bits wide; 64 bits keep their sum from overflowing.
    std::int64_t total = 0;
    for (BudgetRecord* record : budget().accounts) {
        auto* account = dynamic_cast<Account*>(record);
        if (!account)
            continue;
        const std::string icon = "@" + std::to_string(account->kind);
        // If no item comes back, the width of the icon before it stays in use. The last width also
        // sets the column of the total's label.
        if (const ReportItem* item = items.addText(icon, 0, r, kPlain, account, openRecordAction))
            w = ReportItems::extentColumns(*item, metrics);
        items.addText(account->name, w + 1, r, kPlain, account, openRecordAction);
        const std::int32_t balance = account->balance.amount;
        items.addText(amountText(balance), kBalanceColumn, r, kRight, nullptr, nullptr,
                      balance < 0 ? &kNegativeRed : nullptr);
        total += balance;
        r += 1;
    }
    // Leaves one row blank: with two accounts in rows 5 and 6 the total stands in row 8.
    r += 1;
    keepWithPrevious(items.addText(messages().text(msg::kTotal), w + 1, r, kBold));
    keepWithPrevious(items.addText(amountText(total), kBalanceColumn, r, kRightBold, nullptr,
                                   nullptr, total < 0 ? &kNegativeRed : nullptr));
}
