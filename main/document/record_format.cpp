/*
 * Turns budget records into bytes and back, in a fixed form with full-width text fields and a
 * compact form with short texts. Encoders write the record type first; decoders start after it,
 * since the caller has read it to choose the decoder. Nothing in the bytes names a field, so the
 * two functions of a pair must agree on order and width in each form, or the later fields of the
 * record are misread. Check layouts, notes, reports, icons and payees have one layout for both
 * forms.
 */
#include "main/document/record_format.h"

#include <algorithm>
#include <vector>

#include "main/document/account.h"
#include "main/document/category.h"
#include "main/document/payee_name.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/document/user_icon.h"

namespace {

// Zero bytes between the type and the id in the fixed form; decoders skip them unread.
constexpr std::size_t kReservedHeader = 4;
constexpr std::size_t kCompactTrailer = 4;
constexpr int kFixedCategoryYearBase = 1900;

// Writes 7 bytes: the type, 4 zeros and a 2-byte id. The kind is not among them; in the fixed form
// each encoder writes it later, after the texts.
void beginFixed(ByteWriter& out, std::uint8_t type, std::int16_t id) {
    out.u8(type);
    out.zeros(kReservedHeader);
    out.i16(id);
}

// Writes 5 bytes: type, kind, id. The kind comes before the id here, so decoders must read the two
// in that order.
void beginCompact(ByteWriter& out, std::uint8_t type, std::int16_t kind, std::int16_t id) {
    out.u8(type);
    out.i16(kind);
    out.i16(id);
}

// Gives the longest text an array can hold beside its terminator: a char[31] gives 30. It takes
// arrays only, so a pointer fails to compile instead of giving a wrong size.
template <std::size_t N>
std::size_t limitOf(const char (&)[N]) {
    return N - 1;
}

} // namespace

// Writes the interest fields in both forms, so what it writes must be read back with olderForm
// false.
void encodeAccount(ByteWriter& out, FileForm form, const Account& a) {
    if (form == FileForm::fixed) {
        beginFixed(out, kAccountRecord, a.id);
        out.fixedText(a.name, sizeof a.name);
        out.fixedText(a.descriptionText, sizeof a.descriptionText);
        out.i16(a.kind);
        out.i32(a.balance.amount);
        out.i16(a.lastCheckNumber);
        out.i32(a.interestRate);
        out.i16(a.compoundDays);
        out.date(a.lastCompoundDate);
        // An empty date fills four bytes that decodeAccount() skips; without it interestCategoryId
        // would be read from the wrong place.
        out.date(Date());
        out.i16(a.interestCategoryId);
        out.zeros(16);
        return;
    }
    beginCompact(out, kAccountRecord, a.kind, a.id);
    out.shortText(a.name, limitOf(a.name));
    out.shortText(a.descriptionText, limitOf(a.descriptionText));
    out.i32(a.balance.amount);
    out.i16(a.lastCheckNumber);
    out.i32(a.interestRate);
    out.i16(a.compoundDays);
    out.date(a.lastCompoundDate);
    out.i16(a.interestCategoryId);
    out.zeros(kCompactTrailer);
}

// With olderForm the record has no interest fields, and the account keeps the interest values it
// held on entry. The caller should therefore pass an account that already has suitable defaults.
void decodeAccount(RecordReader& in, FileForm form, bool olderForm, Account& a) {
    if (form == FileForm::fixed) {
        in.skip(kReservedHeader);
        a.id = in.i16();
        in.fixedText(a.name);
        in.fixedText(a.descriptionText);
        a.kind = in.i16();
        a.balance.amount = in.i32();
        a.lastCheckNumber = in.i16();
        if (olderForm) {
            // An older fixed record has 6 bytes left after the check number, where the newer one
            // has 32: 4 for the rate, 2 for the days, 4 for each of two dates, 2 for the category
            // and 16 zeros.
            in.skip(6);
            return;
        }
        a.interestRate = in.i32();
        a.compoundDays = in.i16();
        a.lastCompoundDate = in.date();
        in.skip(4);
        a.interestCategoryId = in.i16();
        in.skip(16);
        return;
    }
    a.kind = in.i16();
    a.id = in.i16();
    in.shortText(a.name);
    in.shortText(a.descriptionText);
    a.balance.amount = in.i32();
    a.lastCheckNumber = in.i16();
    if (!olderForm) {
        a.interestRate = in.i32();
        a.compoundDays = in.i16();
        a.lastCompoundDate = in.date();
        a.interestCategoryId = in.i16();
    }
    // Both ages of the compact record end with this trailer, so it is skipped outside the
    // condition.
    in.skip(kCompactTrailer);
}

// Each area takes 8 bytes, four 2-byte values. The number of areas is not stored, so changing the
// size of the areas array changes the layout and breaks the reading of existing records.
void encodeCheckLayout(ByteWriter& out, const CheckLayout& layout) {
    out.u8(kCheckLayoutRecord);
    out.i16(layout.checkWidth);
    out.i16(layout.checkHeight);
    for (const CheckArea& area : layout.areas) {
        out.i16(area.width);
        out.i16(area.height);
        out.i16(area.left);
        out.i16(area.top);
    }
}

void decodeCheckLayout(RecordReader& in, CheckLayout& layout) {
    layout.checkWidth = in.i16();
    layout.checkHeight = in.i16();
    for (CheckArea& area : layout.areas) {
        area.width = in.i16();
        area.height = in.i16();
        area.left = in.i16();
        area.top = in.i16();
    }
}

namespace {

// Writes the part that categories and major categories share, ending with the monthly budget in
// both forms. The callers append their own fields straight after it, so a field added here moves
// those of both record types.
void encodeCategoryStart(ByteWriter& out, FileForm form, std::uint8_t type, const CategoryBase& c) {
    if (form == FileForm::fixed) {
        beginFixed(out, type, c.id);
        out.fixedText(c.name, sizeof c.name);
        out.fixedText(c.descriptionText, sizeof c.descriptionText);
        out.i16(c.kind);
    } else {
        beginCompact(out, type, c.kind, c.id);
        out.shortText(c.name, limitOf(c.name));
        out.shortText(c.descriptionText, limitOf(c.descriptionText));
    }
    out.i32(c.monthlyBudget.amount);
}

// Mirrors encodeCategoryStart() and leaves the reader just after the monthly budget, where the
// fields of the particular category type begin.
void decodeCategoryStart(RecordReader& in, FileForm form, CategoryBase& c) {
    if (form == FileForm::fixed) {
        in.skip(kReservedHeader);
        c.id = in.i16();
        in.fixedText(c.name);
        in.fixedText(c.descriptionText);
        c.kind = in.i16();
    } else {
        c.kind = in.i16();
        c.id = in.i16();
        in.shortText(c.name);
        in.shortText(c.descriptionText);
    }
    c.monthlyBudget.amount = in.i32();
}

} // namespace

void encodeCategory(ByteWriter& out, FileForm form, const Category& c) {
    encodeCategoryStart(out, form, kCategoryRecord, c);
    if (form == FileForm::fixed) {
        // The month alone, its year counted from 1900; a category never stamped keeps two
        // zero bytes, which read back as no month.
        const bool stamped = c.expenseMonth.month != 0;
        out.u8(stamped ? static_cast<std::uint8_t>(c.expenseMonth.year - kFixedCategoryYearBase)
                       : 0);
        out.u8(static_cast<std::uint8_t>(c.expenseMonth.month));
        out.i32(c.monthTotal.amount);
        out.u8(c.iconCode);
        out.zeros(1);
        return;
    }
    // The compact form puts the icon before the month and total and keeps a full date; the fixed
    // form puts the icon after them.
    out.u8(c.iconCode);
    out.date(c.expenseMonth);
    out.i32(c.monthTotal.amount);
    out.zeros(kCompactTrailer);
}

void decodeCategory(RecordReader& in, FileForm form, Category& c) {
    decodeCategoryStart(in, form, c);
    if (form == FileForm::fixed) {
        const int year = in.u8();
        const int month = in.u8();
        // The day is not stored, so it comes back as the 1st: 15 March 1998 is written as 98 and 3
        // and read as 1 March 1998. One byte for the year covers 1900 to 2155. Month 0 is tested
        // first, so that a category without a month does not become a date in 1900.
        c.expenseMonth = month == 0
                             ? Date()
                             : Date(static_cast<std::int8_t>(month), 1,
                                    static_cast<std::int16_t>(kFixedCategoryYearBase + year));
        c.monthTotal.amount = in.i32();
        c.iconCode = in.u8();
        in.skip(1);
        return;
    }
    c.iconCode = in.u8();
    c.expenseMonth = in.date();
    c.monthTotal.amount = in.i32();
    in.skip(kCompactTrailer);
}

void encodeMajorCategory(ByteWriter& out, FileForm form, const MajorCategory& m) {
    encodeCategoryStart(out, form, kMajorCategoryRecord, m);
    out.u8(m.iconCode);
    // The count is limited before it is written, so it matches the number of ids that follow: a
    // negative count becomes 0 and one above kMaxSubs becomes kMaxSubs.
    const int members = std::clamp<int>(m.memberCount, 0, MajorCategory::kMaxSubs);
    out.i16(static_cast<std::int16_t>(members));
    for (int i = 0; i < members; ++i)
        out.i16(m.subIds[i]);
    if (form == FileForm::fixed) {
        // Fills the unused slots so that the fixed record keeps its length: with 20 slots and 3
        // members, 17 slots give 34 zero bytes.
        out.zeros(static_cast<std::size_t>(MajorCategory::kMaxSubs - members) * 2);
        out.zeros(1);
    } else {
        out.zeros(kCompactTrailer);
    }
}

// Rebuilds the member list through clearSubs() and addSub() and reports in `dropped` how many
// stored ids found no room.
void decodeMajorCategory(RecordReader& in, FileForm form, MajorCategory& m, int& dropped) {
    decodeCategoryStart(in, form, m);
    m.iconCode = in.u8();
    const int stored = in.i16();
    m.clearSubs();
    dropped = 0;
    if (form == FileForm::fixed) {
        const int members = std::clamp(stored, 0, MajorCategory::kMaxSubs);
        // The fixed form has no bytes for ids beyond the slots, so the excess is only calculated:
        // a stored count of 23 gives 20 members and 3 dropped.
        dropped = std::max(0, stored - members);
        std::int16_t slots[MajorCategory::kMaxSubs];
        // Reads every slot, used or not, so that the reader ends at the same place whatever the
        // count.
        for (std::int16_t& slot : slots)
            slot = in.i16();
        for (int i = 0; i < members; ++i)
            m.addSub(slots[i]);
        in.skip(1);
        return;
    }
    // The compact form stores as many ids as its count says, so those beyond the limit must still
    // be read to reach the trailer. A negative count gives no turns, and cutShort() ends the loop
    // when the data run out before a large count is reached.
    for (int i = 0; i < std::max(0, stored) && !in.cutShort(); ++i) {
        const std::int16_t member = in.i16();
        if (i < MajorCategory::kMaxSubs)
            m.addSub(member);
        else
            ++dropped;
    }
    in.skip(kCompactTrailer);
}

// The caller supplies the type, because ordinary and memorized transactions differ only in that
// byte. Fixed records carry the kind after the amount, compact ones in the opening bytes.
void encodeTransaction(ByteWriter& out, FileForm form, std::uint8_t type,
                       const TransactionBase& t) {
    if (form == FileForm::fixed) {
        beginFixed(out, type, t.id);
        out.date(t.date);
        out.time(t.time);
        out.fixedText(t.descriptionText, sizeof t.descriptionText);
        out.fixedText(t.payee, sizeof t.payee);
        out.i32(t.amount.amount);
        out.i16(t.kind);
        out.i16(t.accountId);
        out.i16(t.categoryId);
        out.i16(t.checkNumber);
        out.i16(t.cleared);
        out.zeros(4);
        return;
    }
    beginCompact(out, type, t.kind, t.id);
    out.date(t.date);
    out.time(t.time);
    out.shortText(t.descriptionText, limitOf(t.descriptionText));
    out.shortText(t.payee, limitOf(t.payee));
    out.i32(t.amount.amount);
    out.i16(t.accountId);
    out.i16(t.categoryId);
    out.i16(t.checkNumber);
    out.i16(t.cleared);
    out.zeros(kCompactTrailer);
}

void decodeTransaction(RecordReader& in, FileForm form, bool memorized, TransactionBase& t) {
    if (form == FileForm::fixed) {
        in.skip(kReservedHeader);
        t.id = in.i16();
        t.date = in.date();
        t.time = in.time();
        // The date and time are read first to move past their bytes, and only then blanked. The
        // flag has no effect in the compact form, where the stored values are kept.
        if (memorized) {
            t.date = Date();
            t.time = Time();
        }
        in.fixedText(t.descriptionText);
        in.fixedText(t.payee);
        t.amount.amount = in.i32();
        t.kind = in.i16();
        t.accountId = in.i16();
        t.categoryId = in.i16();
        t.checkNumber = in.i16();
        t.cleared = in.i16();
        in.skip(4);
        return;
    }
    t.kind = in.i16();
    t.id = in.i16();
    t.date = in.date();
    t.time = in.time();
    in.shortText(t.descriptionText);
    in.shortText(t.payee);
    t.amount.amount = in.i32();
    t.accountId = in.i16();
    t.categoryId = in.i16();
    t.checkNumber = in.i16();
    t.cleared = in.i16();
    in.skip(kCompactTrailer);
}

// The limit is counted in characters without the terminator, which is why the buffer given to
// decodeNote() needs one byte more.
void encodeNote(ByteWriter& out, const char* text) {
    out.u8(kNoteRecord);
    out.longText(text, Transaction::kMaxNote);
}

void decodeNote(RecordReader& in, char* text, std::size_t size) {
    in.longText(text, size);
}

// Resembles a transaction, but stores no time and no cleared mark, and has the recurrence code in
// place of the check number. A future record can therefore not be read with decodeTransaction().
void encodeFuture(ByteWriter& out, FileForm form, const FutureTransaction& f) {
    if (form == FileForm::fixed) {
        beginFixed(out, kFutureRecord, f.id);
        out.date(f.date);
        out.fixedText(f.descriptionText, sizeof f.descriptionText);
        out.fixedText(f.payee, sizeof f.payee);
        out.i32(f.amount.amount);
        out.i16(f.kind);
        out.i16(f.accountId);
        out.i16(f.categoryId);
        out.i16(f.recurrenceCode);
        out.zeros(8);
        return;
    }
    beginCompact(out, kFutureRecord, f.kind, f.id);
    out.date(f.date);
    out.shortText(f.descriptionText, limitOf(f.descriptionText));
    out.shortText(f.payee, limitOf(f.payee));
    out.i32(f.amount.amount);
    out.i16(f.accountId);
    out.i16(f.categoryId);
    out.i16(f.recurrenceCode);
    out.zeros(kCompactTrailer);
}

void decodeFuture(RecordReader& in, FileForm form, FutureTransaction& f) {
    // These two are not stored for a future transaction, so they are set here and do not keep what
    // the object held before.
    f.checkNumber = 0;
    f.cleared = 0;
    if (form == FileForm::fixed) {
        in.skip(kReservedHeader);
        f.id = in.i16();
        f.date = in.date();
        in.fixedText(f.descriptionText);
        in.fixedText(f.payee);
        f.amount.amount = in.i32();
        f.kind = in.i16();
        f.accountId = in.i16();
        f.categoryId = in.i16();
        f.recurrenceCode = in.i16();
        in.skip(8);
        return;
    }
    f.kind = in.i16();
    f.id = in.i16();
    f.date = in.date();
    in.shortText(f.descriptionText);
    in.shortText(f.payee);
    f.amount.amount = in.i32();
    f.accountId = in.i16();
    f.categoryId = in.i16();
    f.recurrenceCode = in.i16();
    in.skip(kCompactTrailer);
}

// Writes the kind and title for every report, then goes down the class hierarchy and adds the
// fields of each level the object belongs to. The stored kind alone tells decodeReport() which
// class to make, so r.kind must match the object's real class.
void encodeReport(ByteWriter& out, const ReportParameters& r) {
    out.u8(kReportRecord);
    out.i16(r.kind);
    out.shortText(r.title, limitOf(r.title));
    const auto* range = dynamic_cast<const DateRangeParameters*>(&r);
    if (!range)
        return;
    out.date(range->rangeStart);
    out.date(range->rangeEnd);
    out.i16(range->selection);
    if (const auto* t = dynamic_cast<const TransactionReportParameters*>(&r)) {
        out.i16(t->showDetail);
        out.i16(t->showIncome);
        out.i16(t->byCategory);
        out.i16(t->toPrinter);
        out.shortText(t->printerName, limitOf(t->printerName));
        return;
    }
    const auto* set = dynamic_cast<const CategorySetParameters*>(&r);
    if (!set)
        return;
    // The switches of the particular report come before the category count, and a category report
    // of none of these classes writes no switches. Their number differs by class: one, three or
    // two values of 2 bytes.
    if (const auto* trends = dynamic_cast<const TrendsParameters*>(&r)) {
        out.i16(trends->showOverUnder);
    } else if (const auto* graph = dynamic_cast<const TrendGraphParameters*>(&r)) {
        out.i16(graph->showExpenses);
        out.i16(graph->showTotal);
        out.i16(graph->showBudgetLine);
    } else if (const auto* pie = dynamic_cast<const PieChartParameters*>(&r)) {
        out.i16(pie->showExpenses);
        out.i16(pie->allCategories);
    }
    // Limits the count to what the array can hold, so the loop stays inside categoryIds and the
    // stored count matches the ids written.
    const int count = std::clamp<int>(set->categoryCount, 0, CategorySetParameters::kMaxCategories);
    out.i16(static_cast<std::int16_t>(count));
    for (int i = 0; i < count; ++i)
        out.i16(set->categoryIds[i]);
}

// Makes the object from the stored kind, then uses its class to decide which fields follow, in the
// order of encodeReport().
std::unique_ptr<ReportParameters> decodeReport(RecordReader& in, int& kind) {
    kind = in.i16();
    char title[ReportParameters::kTitleSize];
    // The title is read before the kind is judged, so even an unknown kind leaves the reader just
    // after the title. The fields behind it stay unread, because their layout is unknown.
    in.shortText(title);
    std::unique_ptr<ReportParameters> r = makeReportParameters(kind);
    if (!r)
        return nullptr;
    r->setTitle(title);
    auto* range = dynamic_cast<DateRangeParameters*>(r.get());
    // A report without a date range is complete at this point; its record ends with the title.
    if (!range)
        return r;
    range->rangeStart = in.date();
    range->rangeEnd = in.date();
    range->selection = in.i16();
    if (auto* t = dynamic_cast<TransactionReportParameters*>(r.get())) {
        t->showDetail = in.i16();
        t->showIncome = in.i16();
        t->byCategory = in.i16();
        t->toPrinter = in.i16();
        in.shortText(t->printerName);
        return r;
    }
    auto* set = dynamic_cast<CategorySetParameters*>(r.get());
    if (!set)
        return r;
    if (auto* trends = dynamic_cast<TrendsParameters*>(r.get())) {
        trends->showOverUnder = in.i16();
    } else if (auto* graph = dynamic_cast<TrendGraphParameters*>(r.get())) {
        graph->showExpenses = in.i16();
        graph->showTotal = in.i16();
        graph->showBudgetLine = in.i16();
    } else if (auto* pie = dynamic_cast<PieChartParameters*>(r.get())) {
        pie->showExpenses = in.i16();
        pie->allCategories = in.i16();
    }
    const int count = in.i16();
    // Ids go through select() one by one, not straight into the array. A negative count selects
    // nothing, and the loop stops early when the data end before the count is reached.
    for (int i = 0; i < count && !in.cutShort(); ++i)
        set->select(in.i16());
    return r;
}

void encodeUserIcon(ByteWriter& out, const UserIcon& icon) {
    out.u8(kUserIconRecord);
    out.longText(icon.path, UserIcon::kPathSize - 1);
    out.u8(icon.iconCode);
}

void decodeUserIcon(RecordReader& in, UserIcon& icon) {
    // The buffer has kPathSize bytes, one more than the encoder's limit, which leaves room for the
    // terminator. It is filled first and then handed to setPath().
    std::vector<char> path(UserIcon::kPathSize);
    in.longText(path.data(), path.size());
    icon.setPath(path.data());
    icon.iconCode = in.u8();
}

// The name goes out as long text, unlike account and category names in the compact form, so
// decodePayee() must read it with longText() as well.
void encodePayee(ByteWriter& out, const PayeeName& payee) {
    out.u8(kPayeeRecord);
    out.longText(payee.name, limitOf(payee.name));
}

void decodePayee(RecordReader& in, PayeeName& payee) {
    in.longText(payee.name);
}
