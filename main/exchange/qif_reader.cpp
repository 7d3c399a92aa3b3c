/*
 * Reads QIF text line by line and turns it into a flat list of items: accounts, opening balances,
 * transactions and invalid records, in file order. QifReader gathers the lettered lines of one
 * record until "^" ends it, then decides from the section it is in whether to skip it, take an
 * account name from it or build transactions. Headers change that section state, so lines must
 * arrive in file order. A transfer listed under both of its accounts is kept once, through counts
 * held for the whole file. Names stay text here; the caller resolves them against the budget.
 */
#include "main/exchange/qif_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>

#include "classlib/values/regional_settings.h"
#include "utility/text_rules.h"

namespace {

constexpr int kMaxDateText = 24;
// The largest value that the 16-bit check number holds.
constexpr long kLargestCheck = 32767;

// Strips spaces and tabs only; a range of nothing but blanks gives an empty string.
std::string trimmed(const char* begin, const char* end) {
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t'))
        --end;
    return std::string(begin, end);
}

std::string cut(std::string text, std::size_t length) {
    if (text.size() > length)
        text.resize(length);
    return text;
}

bool sameWord(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The sections whose records are transactions of the current account.
bool holdsTransactions(const std::string& type) {
    for (const char* name : {"Bank", "Cash", "CCard", "Oth A", "Oth L"})
        if (sameWord(type, name))
            return true;
    return false;
}

// A cheque number, or none for the words banks put there (ATM, DEP, EFT, TXFR ...).
std::int16_t checkNumberOf(const std::string& text) {
    // At most five digits get through, so stol() below can neither throw nor overflow. "1024"
    // gives 1024, while "0" and "40000" fall outside the range and give no number.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return TransactionBase::kNoCheck;
    const long value = std::stol(text);
    return value >= 1 && value <= kLargestCheck ? static_cast<std::int16_t>(value)
                                                : TransactionBase::kNoCheck;
}

// A category or [account] value without its "/Class"; `account` tells the bracketed form.
std::string categoryOf(const std::string& value, bool& account) {
    account = !value.empty() && value[0] == '[';
    if (account) {
        // "[Savings]/Trip" gives "Savings". Without a closing bracket the rest of the value is the
        // name.
        const std::size_t close = value.find(']');
        return cut(trimmed(value.data() + 1,
                           value.data() + (close == std::string::npos ? value.size() : close)),
                   kImportNameLength);
    }
    // "Food:Lunch/Trip" gives "Food:Lunch". With no slash, find() returns npos and substr() takes
    // the whole value.
    const std::size_t slash = value.find('/');
    const std::string name = value.substr(0, slash);
    return cut(trimmed(name.data(), name.data() + name.size()), kImportNameLength);
}

// The fields of one record as raw text. The optionals tell a line that was absent from one that
// was empty. The split lists are paired by position: the first S line belongs to the first $ line.
struct Record {
    std::optional<std::string> date, amount, cleared, number, payee, memo, category;
    std::vector<std::string> splitCategories, splitAmounts;
    void clear() { *this = Record(); }
};

// Transfers seen so far by their two accounts, date and amount, counted by the side whose list
// they were read from, so that the other account's copy of the same transfer is read once.
class TransferHalves {
public:
    // False when `from`→`to` was already read from the other side's list.
    bool firstHalf(const std::string& from, const std::string& to, const Date& date,
                   DollarAmount amount, bool readFromSender) {
        // Without both names the two sides cannot be matched, so the transfer is kept.
        if (from.empty() || to.empty())
            return true;
        // Takes part in the match exactly, including the case of the names, so two transfers are
        // the same only when sender, receiver, day and amount all agree.
        auto& sides = seen_[{from, to, date.year, date.month, date.day, amount.amount}];
        int& mine = readFromSender ? sides.first : sides.second;
        int& other = readFromSender ? sides.second : sides.first;
        // Counting keeps genuine repeats. Two transfers of 50 from Checking to Savings on one day
        // make the sender count 2 and are both kept; the two copies in Savings' list then bring it
        // back to 0 and are both dropped.
        if (other > 0) {
            --other;
            return false;
        }
        ++mine;
        return true;
    }

private:
    using Key = std::tuple<std::string, std::string, int, int, int, std::int32_t>;
    std::map<Key, std::pair<int, int>> seen_;
};

class QifReader {
public:
    QifReader(const QifOptions& options, QifContents& contents)
        : options_(options), contents_(contents), current_(options.chosenAccount) {}

    void line(const std::string& text, std::size_t offset);

private:
    void header(const std::string& value);
    void endOfRecord();
    void transactionRecord();
    QifItem& add(QifItem::Kind kind);
    void invalid(int column) { add(QifItem::Kind::invalid).badColumn = column; }
    // Fills the transfer or category of `item` from an L or S value and the signed amount.
    void place(QifItem& item, const std::string& value, DollarAmount signedAmount);

    const QifOptions& options_;
    QifContents& contents_;
    Record record_;
    std::string current_;
    // Counts the records ended by "^" of every kind, so messages number skipped and account
    // records too.
    int recordNumber_ = 1;
    // 0 leaves the order to the regional settings, 1 is month first and 2 is day first.
    int dateOrder_ = 0;
    bool autoSwitch_ = false;
    bool accountSection_ = false;
    // Starts true so that records ahead of any type header are read as transactions.
    bool transactions_ = true;
    std::size_t offset_ = 0;
    TransferHalves halves_;
};

void QifReader::line(const std::string& text, std::size_t offset) {
    offset_ = offset;
    if (text.empty())
        return;
    const char letter = text[0];
    std::string value = trimmed(text.data() + 1, text.data() + text.size());
    switch (letter) {
    case 'D':
        record_.date = value;
        break;
    case 'T':
        record_.amount = value;
        break;
    case 'U':
        // T wins over U whichever comes first: T overwrites, while U only fills a gap.
        if (!record_.amount)
            record_.amount = value;
        break;
    case 'C':
        record_.cleared = value;
        break;
    case 'N':
        record_.number = value;
        break;
    case 'P':
        record_.payee = value;
        break;
    case 'M':
        record_.memo = value;
        break;
    case 'L':
        record_.category = value;
        break;
    case 'S':
        record_.splitCategories.push_back(value);
        break;
    case '$':
        record_.splitAmounts.push_back(value);
        break;
    case '!':
        header(value);
        break;
    case '^':
        endOfRecord();
        break;
    default:
        break;
    }
}

void QifReader::header(const std::string& value) {
    // A header drops fields gathered without a closing "^", so they cannot leak into the first
    // record of the new section.
    record_.clear();
    if (sameWord(value, "Option:AutoSwitch")) {
        autoSwitch_ = true;
    } else if (sameWord(value, "Clear:AutoSwitch")) {
        // The account section stays open here: only a type header or, with AutoSwitch now off, the
        // next account record closes it.
        autoSwitch_ = false;
    } else if (sameWord(value, "Account")) {
        accountSection_ = true;
    } else if (sameWord(value, "Option:MDY")) {
        dateOrder_ = 1;
    } else if (sameWord(value, "Option:DMY")) {
        dateOrder_ = 2;
    } else if (value.size() >= 5 && sameWord(value.substr(0, 5), "Type:")) {
        accountSection_ = false;
        const std::string type = value.substr(5);
        // A type outside the list, such as "Type:Cat" or "Type:Invst", makes endOfRecord() count
        // its records as skipped until the next type header.
        transactions_ = holdsTransactions(trimmed(type.data(), type.data() + type.size()));
    }
}

QifItem& QifReader::add(QifItem::Kind kind) {
    QifItem& item = contents_.items.emplace_back();
    item.kind = kind;
    // The record number and offset are set here so that items without further values, such as
    // invalid ones, still serve messages and progress.
    item.values.record = recordNumber_;
    item.values.endOffset = offset_;
    return item;
}

void QifReader::endOfRecord() {
    if (accountSection_) {
        // Between the AutoSwitch headers an account section lists every account of the file;
        // otherwise its one record names the account of the transactions that follow.
        if (autoSwitch_) {
            // In an account record the T line holds the account's type and the N line its name, so
            // the tests below read `amount` and `number` in that sense.
            ++contents_.skippedRecords;
        } else if (record_.amount && !holdsTransactions(*record_.amount)) {
            // An investment account: its transactions are skipped, and so is the account.
            accountSection_ = false;
            ++contents_.skippedRecords;
        } else {
            accountSection_ = false;
            // When the user chose an account, the names in the file are ignored and all
            // transactions stay with the chosen one.
            if (options_.chosenAccount.empty() && record_.number && !record_.number->empty()) {
                current_ = cut(*record_.number, kImportNameLength);
                add(QifItem::Kind::account).accountName = current_;
            }
        }
    } else if (!transactions_) {
        ++contents_.skippedRecords;
    } else {
        transactionRecord();
    }
    // Done for skipped records too, so that no field carries over and the numbering follows the
    // file.
    record_.clear();
    ++recordNumber_;
}

void QifReader::place(QifItem& item, const std::string& value, DollarAmount signedAmount) {
    bool transfer = false;
    item.values.categoryName = categoryOf(value, transfer);
    const bool negative = signedAmount.amount < 0;
    // The sign moves into the kind or the direction, and the stored amount is never negative:
    // -25.00 under "Food" becomes an expense of 25.00. Negating cannot overflow because the
    // callers have already rejected INT32_MIN. Zero counts as income.
    item.values.amount = DollarAmount(negative ? -signedAmount.amount : signedAmount.amount);
    if (transfer) {
        item.values.kind = TransactionBase::kTransfer;
        // A positive amount is money from the other account into this one.
        item.incoming = !negative;
    } else {
        item.values.kind = negative ? TransactionBase::kExpense : TransactionBase::kIncome;
    }
}

void QifReader::transactionRecord() {
    const Record& r = record_;
    const bool splits = !r.splitCategories.empty() || !r.splitAmounts.empty();
    // With splits the L line is not required, as each split brings its own category. Incomplete
    // records are only counted; they yield no item.
    if (!r.date || !r.amount || !r.payee || r.payee->empty() ||
        (!splits && (!r.category || r.category->empty()))) {
        ++contents_.incomplete;
        return;
    }
    ImportedTransaction base;
    base.record = recordNumber_;
    base.endOffset = offset_;
    base.payee = cut(*r.payee, kImportPayeeLength);
    base.description = base.payee;
    DollarAmount total;
    // The total must be readable even when the record has splits, whose own amounts are the ones
    // used. INT32_MIN is refused because it has no positive counterpart.
    if (!total.CvtDollarAmount(r.amount->c_str()) || total.amount == INT32_MIN)
        return invalid(kAmountColumn);
    if (!readQifDate(*r.date, dateOrder_, base.date))
        return invalid(kDateColumn);
    if (r.number)
        base.checkNumber = checkNumberOf(*r.number);
    base.cleared = r.cleared ? 1 : 0;

    // Tested after the amount and date, so an opening balance with an unreadable value is reported
    // as invalid. It keeps its sign, since an account may start below zero.
    if (*r.payee == "Opening Balance") {
        QifItem& item = add(QifItem::Kind::openingBalance);
        item.values = base;
        item.values.amount = total;
        return;
    }

    // Must run right after the item is filled, while it is still the last one, because the second
    // half of a transfer is removed with pop_back(). `from` and `to` refer into the item and are
    // not used after that.
    auto emit = [&](QifItem& item) {
        if (item.values.kind != TransactionBase::kTransfer)
            return;
        const std::string& other = item.values.categoryName;
        const std::string& from = item.incoming ? other : current_;
        const std::string& to = item.incoming ? current_ : other;
        if (!halves_.firstHalf(from, to, item.values.date, item.values.amount, !item.incoming)) {
            contents_.items.pop_back();
            ++contents_.otherHalves;
        }
    };

    if (!splits) {
        QifItem& item = add(QifItem::Kind::transaction);
        item.values = base;
        if (r.memo && !r.memo->empty())
            item.values.note = cut(*r.memo, Transaction::kMaxNote);
        place(item, *r.category, total);
        emit(item);
        return;
    }
    // The longer list sets the count, so an S or $ line without a partner is reported: three
    // categories with two amounts give two transactions and one invalid amount.
    const std::size_t count = std::max(r.splitCategories.size(), r.splitAmounts.size());
    for (std::size_t k = 0; k < count; ++k) {
        if (k >= r.splitCategories.size() || r.splitCategories[k].empty()) {
            invalid(kCategoryColumn);
            continue;
        }
        DollarAmount amount;
        if (k >= r.splitAmounts.size() || !amount.CvtDollarAmount(r.splitAmounts[k].c_str()) ||
            amount.amount == INT32_MIN) {
            invalid(kAmountColumn);
            continue;
        }
        QifItem& item = add(QifItem::Kind::transaction);
        item.values = base;
        // The sign of each split decides its own kind: a record of -80 split into -100 and +20
        // gives an expense of 100 and an income of 20.
        place(item, r.splitCategories[k], amount);
        // Splits share date and payee. With the payee as description they would look like
        // duplicates of each other, since that check compares description and date.
        item.values.description = item.values.categoryName;
        emit(item);
    }
}

} // namespace

bool readQifDate(const std::string& text, int order, Date& date) {
    if (text.size() > kMaxDateText)
        return false;
    // One separator is enough for the parser once these are replaced: "3-15'24" becomes "3/15/24".
    std::string fields = text;
    for (char& c : fields)
        if (c == '-' || c == '.' || c == '\'')
            c = '/';
    std::size_t firstDigits = 0;
    // For blank text this is npos, which ends the loop at once with no digits counted.
    std::size_t i = fields.find_first_not_of(' ');
    for (; i < fields.size() && fields[i] >= '0' && fields[i] <= '9'; ++i)
        ++firstDigits;
    // The three numbers are the positions of month, day and year in the text, here month/day/year.
    dranvell::DateFieldOrder fieldOrder{0, 1, 2};
    const int group = order == 1 ? 0 : order == 2 ? 1 : regionalSettings().pictureGroup();
    // Four leading digits can only be a year, so "2024-03-15" is read year first whatever order
    // was asked for. Otherwise the regional order counts only when the file gave none.
    if (firstDigits == 4 || (order == 0 && group == 2))
        fieldOrder = {1, 2, 0};
    else if (group == 1)
        fieldOrder = {1, 0, 2};
    // Parsing works on a copy, so `date` keeps its old value when the text is refused.
    DateRecord read = date.record();
    if (!dranvell::readDateText(fields.c_str(), kMaxDateText, fieldOrder, read))
        return false;
    date = Date::fromRecord(read);
    return true;
}

QifContents readQif(const char* text, std::size_t size, const QifOptions& options) {
    QifContents contents;
    // A NUL ends the text early, and the progress total follows this shorter length.
    const std::size_t length = strnlen(text, size);
    contents.textSize = length;
    const char* const end = text + length;
    QifReader reader(options, contents);
    const char* cursor = text;
    while (cursor < end) {
        const char* lineEnd =
            std::find_if(cursor, end, [](char c) { return c == '\r' || c == '\n'; });
        const char* begin = cursor;
        cursor = lineEnd;
        // Takes CR, LF or the pair as one line end.
        if (cursor < end && *cursor == '\r')
            ++cursor;
        if (cursor < end && *cursor == '\n')
            ++cursor;
        while (begin < lineEnd && (*begin == ' ' || *begin == '\t'))
            ++begin;
        // The offset passed lies past the line end, so the item closed by a "^" line accounts for
        // that whole line in the progress.
        reader.line(std::string(begin, lineEnd), static_cast<std::size_t>(cursor - text));
    }
    return contents;
}
