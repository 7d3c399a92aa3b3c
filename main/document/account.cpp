/*
 * Keeps an account's texts, interest dates and cheque layout, and turns the account into a list
 * line or saved records. Both compounding setters end in recomputeNextCompoundDate(); code that
 * assigns those fields directly has to call it itself.
 */
#include "main/document/account.h"

#include <cstdio>
#include <cstring>

#include "main/document/dates.h"
#include "main/document/program_state.h"
#include "main/document/record_format.h"
#include "main/document/text_field.h"

Account::Account(std::int16_t idValue, std::int16_t kindValue, const char* nameText,
                 const char* descriptionValue, DollarAmount balanceValue, std::int16_t lastCheck)
    : BudgetRecord(idValue, kindValue), balance(balanceValue), lastCheckNumber(lastCheck) {
    copyText(name, nameText);
    copyText(descriptionText, descriptionValue);
}

void Account::setDescription(const char* text) {
    copyText(descriptionText, text);
}

void Account::setName(const char* text) {
    copyText(name, text);
}

bool Account::matches(const char* text, const Date*) const {
    return text && std::strcmp(name, text) == 0;
}

std::string Account::listText() const {
    // The owner-drawn lists draw the icon of the account kind after "@".
    char line[kNameSize + 16];
    // A bank account named Savings gives "Savings @1".
    std::snprintf(line, sizeof line, "%s @%1i", name, static_cast<int>(kind));
    return line;
}

int Account::edit(winsys::HWND parent) {
    return openRecordDialog("VARNOLT_ACCOUNT", *this, parent);
}

// The account goes out before its layout; a nonzero answer from send() ends the write there.
int Account::write(RecordWriter& out) const {
    ByteWriter bytes;
    encodeAccount(bytes, out.form(), *this);
    if (out.send(bytes))
        return 1;
    if (!checkLayout)
        return 0;
    // Without this the account's bytes would be sent again in front of the layout.
    bytes.clear();
    encodeCheckLayout(bytes, *checkLayout);
    return out.send(bytes);
}

void Account::setCompoundDays(std::int16_t days) {
    compoundDays = days;
    recomputeNextCompoundDate();
}

void Account::setLastCompoundDate(const Date& date) {
    lastCompoundDate = date;
    recomputeNextCompoundDate();
}

void Account::recomputeNextCompoundDate() {
    if (!isCalendarDate(lastCompoundDate)) {
        nextCompoundDate = Date();
        return;
    }
    nextCompoundDate = lastCompoundDate;
    // A last date of 1 March and 30 days give 31 March.
    nextCompoundDate.add_day(compoundDays);
}

// An existing block is overwritten in place, so checkLayout keeps pointing to the same one.
bool Account::setCheckLayout(const CheckLayout& layout) {
    if (!checkLayout)
        checkLayout = budget().make<CheckLayout>();
    if (!checkLayout)
        return false;
    *checkLayout = layout;
    return true;
}
