/*
 * Turns readable text into budget records, one line at a time, and collects an error for a line it
 * cannot use instead of stopping. readLines hands numbered lines to SourceBuilder, which splits
 * them into words, picks a handler by the first word, and inserts the finished record into the
 * shared budget(). Names are looked up in the lists as they stand at that moment, so accounts and
 * categories must come before the lines that mention them. The two public functions differ in one
 * flag: with it set, only transaction lines are accepted and the dialog's checks run before
 * posting.
 */
#include "cli/budget_source.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"

namespace {

// Splits a line into words; a double-quoted text is one word without its quotes.
bool splitWords(const std::string& line, std::vector<std::string>& words) {
    // Returns false only for an unclosed quote. A quote cannot be escaped inside a quoted text,
    // and "" gives an empty word, so an empty description still counts as a field.
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        // A # starts a comment only where a word would begin: A#1 stays one word, while A #1 ends
        // after the A.
        if (i >= line.size() || line[i] == '#')
            break;
        std::string word;
        if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

// Reads an amount into whole cents without floating point: 12 gives 1200, 12.5 gives 1250 and
// -0.05 gives -5. A third decimal, a second point, a plus sign or a text without digits is
// refused, and out is written only on success.
bool parseAmount(const std::string& text, DollarAmount& out) {
    long long cents = 0;
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    // -1 means no point has been seen; from the point on it counts the decimals read.
    int fraction = -1;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && fraction < 0) {
            fraction = 0;
        } else if (std::isdigit(static_cast<unsigned char>(c)) && fraction < 2) {
            cents = cents * 10 + (c - '0');
            digits = true;
            if (fraction >= 0)
                ++fraction;
            // Tested at each digit, so that a long run of digits cannot overflow the long long.
            if (cents > 2000000000LL)
                return false;
        } else {
            return false;
        }
    }
    // Pads the missing decimals: 12.5 has one, so 125 becomes 1250; without a point both are
    // missing and 12 becomes 1200.
    for (int f = fraction < 0 ? 0 : fraction; f < 2; ++f)
        cents *= 10;
    // The limit is tested again because the padding can pass it: 30000000 gets through the loop
    // but becomes 3000000000, too large for the 32-bit amount.
    if (!digits || cents > 2000000000LL)
        return false;
    out = DollarAmount(static_cast<std::int32_t>(negative ? -cents : cents));
    return true;
}

bool parseDate(const std::string& text, Date& out) {
    int year = 0;
    int month = 0;
    int day = 0;
    char rest = 0;
    // The trailing %c catches leftover text: 2001-03-05x converts four items and is refused.
    // Single digits, as in 2001-3-5, are accepted.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3)
        return false;
    if (year < 1991 || year > 2099 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    out = Date(static_cast<std::int8_t>(month), static_cast<std::int8_t>(day),
               static_cast<std::int16_t>(year));
    return true;
}

// Digits only, so signs and blanks are refused. The limit of nine characters keeps std::stoi at
// 999999999 or less, so it cannot throw. out is already overwritten when the range test fails.
bool parseInt(const std::string& text, int low, int high, int& out) {
    if (text.empty() || text.size() > 9)
        return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    out = std::stoi(text);
    return out >= low && out <= high;
}

// Cuts the text to size - 1 bytes and ends it with a zero; a text that is too long is shortened
// without an error.
void copyText(char* out, std::size_t size, const std::string& text) {
    std::snprintf(out, size, "%s", text.c_str());
}

// Gives the first record whose name equals the text exactly, case included, or null. The cast is
// unchecked, so the list must hold only records of the type asked for.
template <class Record>
Record* findNamed(const RecordList& list, const std::string& name) {
    for (BudgetRecord* record : list)
        if (name == static_cast<Record*>(record)->name)
            return static_cast<Record*>(record);
    return nullptr;
}

// Holds the state of one pass over a text: the current line number, the errors so far and the
// count of transactions added. Records go straight into the program's budget, so lines already
// accepted stay when a later one fails.
class SourceBuilder {
public:
    // Adds only transactions, to a budget that has records, as the transaction dialog would.
    explicit SourceBuilder(bool asDialogs = false) : asDialogs_(asDialogs) {}

    std::vector<SourceError> errors;
    int added = 0;

    void line(int number, const std::string& text) {
        // Set before anything can fail, since fail() stamps this number on its errors.
        line_ = number;
        std::vector<std::string> w;
        if (!splitWords(text, w))
            return fail("a quoted text is not closed");
        if (w.empty())
            return;
        const std::string& kind = w[0];
        // Tested before the dispatch, so account, category, memorized and future lines do not
        // reach their handlers in this mode.
        if (asDialogs_ && kind != "expense" && kind != "income" && kind != "transfer")
            return fail("only expense, income and transfer lines are added to a budget");
        if (kind == "account")
            account(w);
        else if (kind == "category" || kind == "major")
            category(w, kind == "major");
        else if (kind == "expense" || kind == "income" || kind == "transfer")
            transaction(w);
        else if (kind == "memorized")
            memorized(w);
        else if (kind == "future")
            future(w);
        else
            fail("unknown record \"" + kind + "\"");
    }

private:
    void fail(const std::string& message) { errors.push_back({line_, message}); }

    // Takes the next number from the budget's counter, which stops at 32767, the largest 16-bit
    // id. From then on it returns 0, which account() and category() treat as no id left.
    std::int16_t nextId() {
        Budget& b = budget();
        return b.idCounter < 32767 ? ++b.idCounter : 0;
    }

    void account(const std::vector<std::string>& w) {
        if (w.size() < 5)
            return fail("account needs a kind, a name, a balance and a description");
        // An unknown word becomes 0, which the test below refuses together with a bad balance.
        const int kind = w[1] == "bank" ? 1 : w[1] == "card" ? 2 : w[1] == "cash" ? 3 : 0;
        DollarAmount balance;
        if (!kind || !parseAmount(w[3], balance))
            return fail("account kind or balance not understood");
        // The id is taken after the checks on the required fields, so a line refused by them uses
        // none up. A bad option further on does cost an id.
        const std::int16_t id = nextId();
        Budget& b = budget();
        auto* record = id ? b.make<Account>(id, static_cast<std::int16_t>(kind), w[2].c_str(),
                                            w[4].c_str(), balance)
                          : nullptr;
        if (!record)
            return fail("no room for the account");
        // Options follow the five fixed words in any order. An error here returns before
        // insertInto, so a half-filled account does not enter the list.
        for (std::size_t i = 5; i < w.size(); ++i) {
            int value = 0;
            if (w[i] == "check" && i + 1 < w.size() && parseInt(w[i + 1], 0, 32767, value)) {
                record->lastCheckNumber = static_cast<std::int16_t>(value);
                ++i;
            } else if (w[i] == "interest" && i + 3 < w.size()) {
                DollarAmount rate;
                int days = 0;
                auto* category = findNamed<CategoryBase>(b.categories, w[i + 3]);
                // The rate goes through parseAmount and is therefore held in hundredths: 4.5 is
                // stored as 450. The category must already be in the budget.
                if (!parseAmount(w[i + 1], rate) || !parseInt(w[i + 2], 1, 366, days) || !category)
                    return fail("interest needs a rate, a period in days and a category");
                record->interestRate = rate.amount;
                record->interestCategoryId = category->id;
                // The last compound date is the day of the run, as the line has no field for it.
                record->setLastCompoundDate(today());
                record->setCompoundDays(static_cast<std::int16_t>(days));
                i += 3;
            } else {
                return fail("account option \"" + w[i] + "\" not understood");
            }
        }
        if (!record->insertInto(b.accounts))
            fail("account \"" + w[2] + "\" not added (a duplicate name?)");
    }

    void category(const std::vector<std::string>& w, bool major) {
        if (w.size() < 6)
            return fail("category needs a kind, a name, a budget, an icon and a description");
        const int kind = w[1] == "expense" ? 1 : w[1] == "income" ? 2 : 0;
        DollarAmount monthly;
        if (!kind || !parseAmount(w[3], monthly) || w[4].size() != 1)
            return fail("category kind, budget or icon not understood");
        // The record keeps the character's own code, so A is stored as 65 and not as a position
        // among the icons.
        const char icon = w[4][0];
        if (!((icon >= '1' && icon <= '9') || (icon >= 'A' && icon <= 'O')))
            return fail("category icon must be 1 to 9 or A to O");
        const std::int16_t id = nextId();
        Budget& b = budget();
        CategoryBase* record = nullptr;
        if (!id)
            return fail("no ids left");
        if (major) {
            auto* m = b.make<MajorCategory>(id, static_cast<std::int16_t>(kind), w[2].c_str(),
                                            w[5].c_str(), monthly, static_cast<std::uint8_t>(icon));
            // Words from the seventh on name the members. m is tested in the loop condition
            // because make may give null, which then reaches the check before insertInto.
            for (std::size_t i = 6; m && i < w.size(); ++i) {
                auto* member = findNamed<CategoryBase>(b.categories, w[i]);
                // A record with members of its own is refused, so such a major category cannot be
                // placed inside another.
                if (!member || member->subCount() > 0)
                    return fail("major category member \"" + w[i] + "\" is not a category");
                m->addSub(member->id);
            }
            record = m;
        } else {
            record = b.make<Category>(id, static_cast<std::int16_t>(kind), w[2].c_str(),
                                      w[5].c_str(), monthly, static_cast<std::uint8_t>(icon));
        }
        if (!record || !record->insertInto(b.categories))
            fail("category \"" + w[2] + "\" not added (a duplicate name?)");
    }

    // Fills the common fields from w[at...]: kind ACCOUNT CATEGORY AMOUNT DESCRIPTION OPTIONS.
    bool fillBase(TransactionBase& t, const std::vector<std::string>& w, std::size_t at,
                  std::string* note) {
        // at is the place of the kind word: 0 for a dated transaction, whose date has been taken
        // out, 1 after the word memorized, and 3 after future with its schedule and date.
        if (w.size() < at + 5) {
            fail("a transaction needs a kind, an account, a category, an amount and a "
                 "description");
            return false;
        }
        const std::string& kind = w[at];
        t.kind = kind == "expense" ? 1 : kind == "income" ? 2 : kind == "transfer" ? 3 : 0;
        const Budget& b = budget();
        auto* account = findNamed<Account>(b.accounts, w[at + 1]);
        // For a transfer the second name is the receiving account, so categoryId below then holds
        // an account id. The other kinds look the name up among the categories.
        BudgetRecord* other =
            t.kind == 3 ? static_cast<BudgetRecord*>(findNamed<Account>(b.accounts, w[at + 2]))
                        : findNamed<CategoryBase>(b.categories, w[at + 2]);
        if (!t.kind || !account || !other || !parseAmount(w[at + 3], t.amount)) {
            fail("transaction kind, account, category or amount not understood");
            return false;
        }
        t.accountId = account->id;
        t.categoryId = other->id;
        copyText(t.descriptionText, sizeof t.descriptionText, w[at + 4]);
        for (std::size_t i = at + 5; i < w.size(); ++i) {
            int value = 0;
            if (w[i] == "cleared") {
                t.cleared = 1;
            } else if (w[i] == "payee" && i + 1 < w.size()) {
                copyText(t.payee, sizeof t.payee, w[++i]);
            } else if (w[i] == "check" && i + 1 < w.size() && parseInt(w[i + 1], 0, 32767, value)) {
                t.checkNumber = static_cast<std::int16_t>(value);
                ++i;
            } else if (w[i] == "note" && i + 1 < w.size() && note) {
                *note = w[++i];
            } else {
                fail("transaction option \"" + w[i] + "\" not understood");
                return false;
            }
        }
        return true;
    }

    void transaction(const std::vector<std::string>& w) {
        // expense DATE ACCOUNT CATEGORY ... : the kind word comes first, the date second.
        if (w.size() < 2)
            return fail("a transaction needs a date");
        // Works on a copy without the date, so that fillBase meets the same layout as for the
        // other records: expense 2001-03-05 Cash Food 4.50 Lunch becomes expense Cash Food 4.50
        // Lunch.
        std::vector<std::string> fields = w;
        Date date;
        if (!parseDate(w[1], date))
            return fail("date \"" + w[1] + "\" not understood");
        fields.erase(fields.begin() + 1);
        Budget& b = budget();
        auto* t = b.make<Transaction>();
        std::string note;
        if (!t || !fillBase(*t, fields, 0, &note))
            return;
        // In dialog mode the id is 0 and the budget's counter is left alone.
        t->id = asDialogs_ ? 0 : nextId();
        t->date = date;
        // The checks come before the note and post(), so a refused line is neither posted nor
        // listed.
        if (asDialogs_ && !acceptedAsDialogs(*t))
            return;
        if (!note.empty() && !t->setNote(note.c_str()))
            return fail("no room for the note");
        post(*t);
        if (!t->insertInto(b.transactions))
            return fail("transaction not added");
        // Reached only after the insert: a line that failed earlier is not counted, and its payee
        // is not passed on.
        ++added;
        b.modified = true;
        if (t->payee[0])
            b.usePayee(t->payee);
    }

    // The checks of the transaction dialog: a duplicate description on the same date (unless
    // ALLOWDUPS) and an expense beyond a cash account's funds are refused with their message.
    bool acceptedAsDialogs(const Transaction& t) {
        if (!options().allowDups &&
            isDuplicate(budget().transactions, t.descriptionText, &t.date, nullptr)) {
            showMessage(msg::kDuplicateDescription, winsys::MB_OK | winsys::MB_ICONSTOP);
            fail("duplicate description on that date; not added");
            return false;
        }
        const Account* account = budget().findAccount(t.accountId);
        // Only an expense on a cash account is tested here; income, transfers and the other
        // account kinds pass without a look at the funds.
        if (t.kind == TransactionBase::kExpense && account && account->kind == Account::kCash &&
            !cashFundsAvailable(*account, t.amount, nullptr)) {
            fail("not enough funds in the cash account; not added");
            return false;
        }
        return true;
    }

    // Stored without a date and without a call to post(). A note option is refused, because
    // fillBase gets null for it.
    void memorized(const std::vector<std::string>& w) {
        Budget& b = budget();
        auto* t = b.make<MemorizedTransaction>();
        if (!t || !fillBase(*t, w, 1, nullptr))
            return;
        t->id = nextId();
        if (!t->insertInto(b.memorizedTransactions))
            fail("memorized transaction not added (a duplicate description?)");
    }

    void future(const std::vector<std::string>& w) {
        if (w.size() < 3)
            return fail("a future transaction needs a schedule and a date");
        // The codes 1 to 4 are stored as recurrenceCode; 0 stands for an unknown word and is
        // refused below.
        const int schedule = w[1] == "daily"     ? 1
                             : w[1] == "weekly"  ? 2
                             : w[1] == "monthly" ? 3
                             : w[1] == "once"    ? 4
                                                 : 0;
        Date date;
        if (!schedule || !parseDate(w[2], date))
            return fail("schedule or date not understood");
        Budget& b = budget();
        auto* t = b.make<FutureTransaction>();
        if (!t || !fillBase(*t, w, 3, nullptr))
            return;
        t->id = nextId();
        // The date is not compared with today here, so one in the past is taken as it stands.
        t->date = date;
        t->recurrenceCode = static_cast<std::int16_t>(schedule);
        if (!t->insertInto(b.futureTransactions))
            fail("future transaction not added");
    }

    static Date today() {
        const winsys::LocalTime now = winsys::currentTime();
        return Date(static_cast<std::int8_t>(now.month), static_cast<std::int8_t>(now.day),
                    static_cast<std::int16_t>(now.year));
    }

    int line_ = 0;
    bool asDialogs_ = false;
};

} // namespace

namespace {

// Counts blank and comment lines too, so the numbers in the errors match the lines of the text,
// starting at 1.
template <class Builder>
void readLines(Builder& builder, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // std::getline splits at LF only, so text with CR LF line ends leaves a CR to drop.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        builder.line(number, line);
    }
}

} // namespace

// Nothing is cleared here: on a budget that has records, the lines would be added to them.
std::vector<SourceError> buildBudgetFromSource(const std::string& text) {
    SourceBuilder builder;
    readLines(builder, text);
    return builder.errors;
}

// Some lines may be added while others fail, so a caller needs both the count and the errors.
SourceAddition addTransactionsFromSource(const std::string& text) {
    SourceBuilder builder(true);
    readLines(builder, text);
    return {builder.added, builder.errors};
}
