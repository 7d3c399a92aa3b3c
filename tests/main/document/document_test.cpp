/*
 * Supplies the shared ground for the document tests: a reset program with a set date, helpers that
 * build records inside the current budget, and helpers that turn its contents into plain strings
 * for comparison. A record is made by the budget, filled in, inserted into its list and, for
 * transactions, posted if asked. The file helpers move raw bytes, so tests can compare files
 * exactly.
 */
#include "document_test.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "main/document/posting.h"

// The scripted prompts, a member, are already in place when this body runs. Derived fixtures can
// add records in their own member initializers, because those run after this reset. The check is
// an EXPECT since gtest's ASSERT macros return from the function, which a constructor does not
// allow.
DocumentTest::DocumentTest() {
    resetProgram();
    prompts().setToday(1995, 3, 16);
    EXPECT_TRUE(messages().loadDefault()) << "the resource library VNRSCENU was not found";
}

// The body runs before members are destroyed, so the reset still happens under the scripted
// prompts.
DocumentTest::~DocumentTest() {
    resetProgram();
}

std::vector<std::string> DocumentTest::boxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : scripted_->boxes())
        texts.push_back(box.text);
    return texts;
}

Account* DocumentTest::addAccount(const char* name, std::int16_t kind, std::int32_t balance) {
    Account* account = budget().make<Account>(0, kind, name, "", DollarAmount(balance));
    // The test for null comes first, so a failed make is reported here and not dereferenced; the
    // caller then receives null.
    EXPECT_TRUE(account && account->insertInto(budget().accounts));
    return account;
}

Category* DocumentTest::addCategory(const char* name, std::int16_t kind,
                                    std::int32_t monthlyBudget) {
    Category* category = budget().make<Category>(0, kind, name, "", DollarAmount(monthlyBudget));
    EXPECT_TRUE(category && category->insertInto(budget().categories));
    return category;
}

// Members are given by id, so the categories must have been added beforehand. They are attached
// before the major category enters the list it shares with ordinary categories.
MajorCategory* DocumentTest::addMajor(const char* name, std::initializer_list<std::int16_t> members,
                                      std::int32_t monthlyBudget) {
    MajorCategory* major = budget().make<MajorCategory>(0, CategoryBase::kExpense, name, "",
                                                        DollarAmount(monthlyBudget));
    for (std::int16_t member : members)
        major->addSub(member);
    EXPECT_TRUE(major->insertInto(budget().categories));
    return major;
}

Transaction* DocumentTest::addTransaction(const Date& date, const char* description,
                                          std::int16_t kind, std::int32_t amount,
                                          std::int16_t accountId, std::int16_t categoryId,
                                          bool posted) {
    Transaction* t = budget().make<Transaction>();
    t->date = date;
    t->setDescription(description);
    t->kind = kind;
    t->amount = DollarAmount(amount);
    t->accountId = accountId;
    t->categoryId = categoryId;
    // Inserted with its fields already set, so the list can place it by them. Posting comes last
    // and is what changes balances; with posted false the record is in the list but the account is
    // untouched.
    EXPECT_TRUE(t->insertInto(budget().transactions));
    if (posted)
        post(*t);
    return t;
}

std::vector<std::string> keysOf(const RecordList& list) {
    std::vector<std::string> keys;
    // A record may have no sort key; building a std::string from null is undefined, so it becomes
    // an empty text.
    for (BudgetRecord* record : list)
        keys.emplace_back(record->sortKey() ? record->sortKey() : "");
    return keys;
}

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern must be a writable buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "varnolt-test-XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Stream buffer iterators deliver every byte, whitespace included, and binary mode prevents
// newline translation. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

namespace {

// Numbers are not padded, as in 1995-3-2, so the text suits equality checks but not sorting.
std::string dateText(const Date& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

std::string timeText(const Time& t) {
    return std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

} // namespace

std::vector<std::string> describeRecords() {
    Budget& b = budget();
    std::vector<std::string> lines;
    // Common prefix of every line, which keeps records of different types apart even when their
    // other fields agree.
    auto base = [](const BudgetRecord& r) {
        return "type " + std::to_string(r.recordType()) + " id " + std::to_string(r.id) + " kind " +
               std::to_string(r.kind) + " ";
    };
    for (BudgetRecord* r : b.accounts) {
        const auto& a = static_cast<const Account&>(*r);
        std::string line =
            base(a) + a.name + "|" + a.descriptionText + "|" + std::to_string(a.balance.amount) +
            "|" + std::to_string(a.lastCheckNumber) + "|" + std::to_string(a.interestRate) + "|" +
            std::to_string(a.compoundDays) + "|" + dateText(a.lastCompoundDate) + "|" +
            dateText(a.nextCompoundDate) + "|" + std::to_string(a.interestCategoryId);
        if (a.checkLayout) {
            line += "|layout";
            // Reads the layout as kWordCount consecutive 16-bit words beginning at checkWidth, so
            // that member must stay first in the run and the others must keep that width.
            for (const std::int16_t* w = &a.checkLayout->checkWidth;
                 w < &a.checkLayout->checkWidth + CheckLayout::kWordCount; ++w)
                line += " " + std::to_string(*w);
        }
        lines.push_back(line);
    }
    for (BudgetRecord* r : b.categories) {
        const auto& c = static_cast<const CategoryBase&>(*r);
        std::string line = base(c) + c.name + "|" + c.descriptionText + "|" +
                           std::to_string(c.monthlyBudget.amount) + "|" +
                           std::to_string(c.iconCode);
        // Major categories share this list but have no month total, so the cast picks out the
        // ordinary ones.
        if (const auto* simple = dynamic_cast<const Category*>(&c))
            line += "|" + dateText(simple->expenseMonth) + "|" +
                    std::to_string(simple->monthTotal.amount);
        for (int i = 0; i < c.subCount(); ++i)
            line += "|sub " + std::to_string(c.subId(i));
        lines.push_back(line);
    }
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (const RecordList* list : {static_cast<const RecordList*>(&b.transactions),
                                   static_cast<const RecordList*>(&b.memorizedTransactions),
                                   static_cast<const RecordList*>(&b.futureTransactions)})
        for (BudgetRecord* r : *list) {
            const auto& t = static_cast<const TransactionBase&>(*r);
            std::string line = base(t) + dateText(t.date) + "|" + timeText(t.time) + "|" +
                               t.descriptionText + "|" + t.payee + "|" +
                               std::to_string(t.amount.amount) + "|" + std::to_string(t.accountId) +
                               "|" + std::to_string(t.categoryId) + "|" +
                               std::to_string(t.checkNumber) + "|" + std::to_string(t.cleared) +
                               "|" + std::to_string(t.recurrence());
            // A missing note adds nothing, while a present but empty one still adds the label, so
            // the two stay distinguishable.
            if (t.note())
                line += "|note " + std::string(t.note());
            lines.push_back(line);
        }
    // For these types the part after the prefix is whatever listText returns.
    for (const RecordList* list : {&b.memorizedReports, &b.userIcons, &b.payeeHistory})
        for (BudgetRecord* r : *list)
            lines.push_back(base(*r) + r->listText());
    return lines;
}
