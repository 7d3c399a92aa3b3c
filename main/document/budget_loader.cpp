/*
 * Rebuilds a budget from the bytes of a file and records what had to be dropped or cut. openBudget
 * reads the file whole, empties the budget and calls loadBudget, whose loop takes one type byte at
 * a time and hands known types to Loader::readRecord. That decodes the record into a local object
 * and, when it is complete, copies it into the record store and its list. Damaged or unknown data
 * becomes a finding and the load goes on; running out of storage or a cancel ends it. The Loader
 * carries state from record to record, because notes and cheque layouts belong to a record read
 * earlier.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/category.h"
#include "main/document/payee_name.h"
#include "main/document/program_state.h"
#include "main/document/record_format.h"
#include "main/document/report_parameters.h"
#include "main/document/transaction.h"
#include "main/document/user_icon.h"
#include "main/document/user_icons.h"
#include "platform/core/files.h"
#include "platform/core/heap_growth.h"
#include "platform/core/prompts.h"

namespace {

// Reads the records one after another into the budget, remembering the account that a
// cheque layout and the transaction that a note would attach to.
class Loader {
public:
    // Options and report are kept by reference and must outlive the Loader. report.form is read
    // again for each record, so loadBudget has to settle it before the first one.
    Loader(const std::uint8_t* data, std::size_t size, const LoadOptions& options,
           LoadReport& report)
        : in_(data, size), options_(options), report_(report) {}

    // Reads one record of `type`; false when loading must stop.
    bool readRecord(std::uint8_t type, std::size_t start);
    RecordReader& in() { return in_; }
    // Closes a run of bytes that opened no record.
    void endSkippedRun();
    // Keeps the offset of the first byte of a run and counts the rest: unknown bytes at 10, 11 and
    // 12 become one finding at offset 10 with count 3.
    void skipped(std::size_t offset) {
        if (!skipCount_)
            skipStart_ = offset;
        ++skipCount_;
    }
    // Shows each message of the icons that could not be loaded once, for the first icon that
    // met it, with the number of icons it left out.
    void showIconMessages() const;

private:
    template <class T>
    bool insert(T* record, RecordList& list, std::size_t start);
    bool outOfStorage(std::size_t start, int type);
    void note(LoadFinding::Kind kind, std::size_t start, int type, long count = 0) {
        report_.findings.push_back({kind, start, type, count});
    }
    // A record that ran past the end is dropped; texts cut to fit are noted.
    bool complete(std::size_t start, int type);
    bool readAccount(bool olderForm, std::size_t start);
    bool readUserIcon(std::size_t start);
    bool readReport(std::size_t start);

    RecordReader in_;
    const LoadOptions& options_;
    LoadReport& report_;
    // Neither pointer owns its record. Each is set once the record is in its list, so a record
    // that could not be inserted never receives a layout or a note.
    Account* pendingAccount_ = nullptr;
    Transaction* pendingTransaction_ = nullptr;
    std::size_t skipStart_ = 0;
    long skipCount_ = 0;
    // Failures are grouped by message number; the path kept is that of the first icon, and the
    // count includes that icon.
    struct HeldIconMessage {
        IconMessage first;
        long icons = 0;
    };
    std::vector<HeldIconMessage> iconMessages_;
};

void Loader::showIconMessages() const {
    for (const HeldIconMessage& held : iconMessages_) {
        std::string text =
            formatMessage(messages().text(held.first.number), {held.first.path.c_str()});
        if (held.icons > 1)
            text += "  (" + std::to_string(held.icons) + " icons left out)";
        showText(text, held.first.type);
    }
}

// Does nothing when no run is open, so it can be called before each known record and once more
// after the loop, for a run that reaches the end of the file.
void Loader::endSkippedRun() {
    if (skipCount_)
        note(LoadFinding::skippedBytes, skipStart_, 0, skipCount_);
    skipCount_ = 0;
}

// Cut texts are noted even when the record itself is then dropped. False means that this one
// record is lost, not that loading must stop, so callers answer it by returning true.
bool Loader::complete(std::size_t start, int type) {
    if (in_.textsCut())
        note(LoadFinding::textCut, start, type, in_.textsCut());
    if (in_.cutShort()) {
        note(LoadFinding::cutShort, start, type);
        return false;
    }
    return true;
}

// Always false, which lets callers end the load with "return outOfStorage(...)" or with "||
// outOfStorage(...)".
bool Loader::outOfStorage(std::size_t start, int type) {
    note(LoadFinding::outOfStorage, start, type);
    showMessage(msg::kInsufficientStorage, winsys::MB_OK | winsys::MB_ICONSTOP);
    return false;
}

template <class T>
bool Loader::insert(T* record, RecordList& list, std::size_t start) {
    // make() gives null when the store is exhausted. There is no record to ask for its type then,
    // so the finding carries type 0.
    if (!record)
        return outOfStorage(start, 0);
    if (!record->insertInto(list)) {
        // The type is read before the record is destroyed, because the finding still needs it
        // afterwards.
        const int type = record->recordType();
        destroyRecord(record);
        return outOfStorage(start, type);
    }
    return true;
}

bool Loader::readAccount(bool olderForm, std::size_t start) {
    const int type = olderForm ? kOldAccountRecord : kAccountRecord;
    // Decoding into a local first means that a record cut short takes nothing from the store.
    Account read;
    decodeAccount(in_, report_.form, olderForm, read);
    if (!complete(start, type))
        return true;
    Account* account = budget().make<Account>(read);
    if (!insert(account, budget().accounts, start))
        return false;
    // The next compounding date is worked out here for the current form only; an older record
    // keeps what decodeAccount gave it.
    if (!olderForm)
        account->recomputeNextCompoundDate();
    pendingAccount_ = account;
    return true;
}

bool Loader::readUserIcon(std::size_t start) {
    UserIcon read;
    decodeUserIcon(in_, read);
    if (!complete(start, kUserIconRecord))
        return true;
    // Codes beyond the user icons' range would take over a built-in icon's entry.
    if (read.iconCode > UserIcon::kMaxCode)
        read.iconCode = 0;
    Budget& b = budget();
    UserIcon* icon = b.make<UserIcon>(read);
    if (!icon)
        return outOfStorage(start, kUserIconRecord);
    IconMessage message;
    // With loadIcons off the record is kept as it was read and no icon file is opened. Otherwise a
    // failed icon is destroyed before it reaches the list, its message is held until the load is
    // over, and loading goes on.
    if (options_.loadIcons && !loadIcon(*icon, &message)) {
        auto same = std::find_if(iconMessages_.begin(), iconMessages_.end(), [&](const auto& held) {
            return held.first.number == message.number;
        });
        if (same == iconMessages_.end())
            iconMessages_.push_back({std::move(message), 1});
        else
            ++same->icons;
        destroyRecord(icon);
        note(LoadFinding::iconNotLoaded, start, kUserIconRecord);
        return true;
    }
    if (!insert(icon, b.userIcons, start))
        return false;
    // Codes may come in any order, so the maximum is kept and not the last one: codes 3, 7 and 5
    // leave 7.
    if (icon->iconCode > b.highestUserIconCode)
        b.highestUserIconCode = icon->iconCode;
    return true;
}

bool Loader::readReport(std::size_t start) {
    int kind = 0;
    std::unique_ptr<ReportParameters> read = decodeReport(in_, kind);
    // Asked before the null test, so a report that ran past the end is noted as cut short and not
    // as one of unknown kind.
    if (!complete(start, kReportRecord))
        return true;
    if (!read) {
        note(LoadFinding::unknownReport, start, kReportRecord, kind);
        return true;
    }
    // The decoded report lives on the heap and is freed on return; the list gets the copy in the
    // record store.
    return insert(copyIntoStore(*read), budget().memorizedReports, start);
}

bool Loader::readRecord(std::uint8_t type, std::size_t start) {
    Budget& b = budget();
    // The reader's count of cut texts and its cut-short flag must describe this record alone.
    in_.resetFindings();
    switch (type) {
    case kOldAccountRecord:
    case kAccountRecord:
        return readAccount(type == kOldAccountRecord, start);
    case kCategoryRecord: {
        Category read;
        decodeCategory(in_, report_.form, read);
        // False only when storage ran out: a record cut short makes the first operand true and
        // insert() is not tried.
        return !complete(start, type) || insert(b.make<Category>(read), b.categories, start);
    }
    case kMajorCategoryRecord: {
        MajorCategory read;
        int dropped = 0;
        decodeMajorCategory(in_, report_.form, read, dropped);
        if (!complete(start, type))
            return true;
        // The category is still kept, with the members that fitted.
        if (dropped)
            note(LoadFinding::extraMembers, start, type, dropped);
        return insert(b.make<MajorCategory>(read), b.categories, start);
    }
    case kTransactionRecord: {
        Transaction read;
        decodeTransaction(in_, report_.form, false, read);
        if (!complete(start, type))
            return true;
        Transaction* transaction = b.make<Transaction>(read);
        if (!insert(transaction, b.transactions, start))
            return false;
        // A plain transaction stays the target for notes until the next one is inserted. Memorized
        // and future transactions do not take its place.
        pendingTransaction_ = transaction;
        return true;
    }
    case kMemorizedRecord: {
        MemorizedTransaction read;
        decodeTransaction(in_, report_.form, true, read);
        return !complete(start, type) ||
               insert(b.make<MemorizedTransaction>(read), b.memorizedTransactions, start);
    }
    case kFutureRecord: {
        FutureTransaction read;
        decodeFuture(in_, report_.form, read);
        return !complete(start, type) ||
               insert(b.make<FutureTransaction>(read), b.futureTransactions, start);
    }
    case kNoteRecord: {
        char text[Transaction::kMaxNote + 1];
        decodeNote(in_, text, sizeof text);
        if (!complete(start, type))
            return true;
        if (!pendingTransaction_) {
            note(LoadFinding::orphanNote, start, type);
            return true;
        }
        // A second note for the same transaction replaces the first.
        return pendingTransaction_->setNote(text) || outOfStorage(start, type);
    }
    case kReportRecord:
        return readReport(start);
    case kCheckLayoutRecord: {
        CheckLayout layout;
        decodeCheckLayout(in_, layout);
        if (!complete(start, type))
            return true;
        if (!pendingAccount_) {
            note(LoadFinding::orphanLayout, start, type);
            return true;
        }
        Account* account = pendingAccount_;
        // An account takes one layout. A second one before the next account finds no pending
        // account and is noted as an orphan.
        pendingAccount_ = nullptr;
        return account->setCheckLayout(layout) || outOfStorage(start, type);
    }
    case kUserIconRecord:
        return readUserIcon(start);
    case kPayeeRecord: {
        PayeeName read;
        decodePayee(in_, read);
        if (!complete(start, type))
            return true;
        PayeeName* payee = b.make<PayeeName>(read);
        if (!payee)
            return outOfStorage(start, type);
        // Payees go through addPayee and not insert(), so the history limit holds during a load
        // too: of 23 payees in a file, the first three are evicted and the last 20 stay.
        if (!b.addPayee(payee)) {
            destroyRecord(payee);
            return outOfStorage(start, type);
        }
        return true;
    }
    default:
        return true;
    }
}

// Must agree with the cases of readRecord. A type accepted here but without a case there would
// lose its type byte with no finding, and its contents would be read as further records.
bool knownType(std::uint8_t type) {
    return (type >= kOldAccountRecord && type <= kNoteRecord) ||
           (type >= kReportRecord && type <= kPayeeRecord);
}

// Records that compare equal stay in the order of the file while it is read.
class ArrivalOrder {
public:
    ArrivalOrder() { set(true); }
    ~ArrivalOrder() { set(false); }
    ArrivalOrder(const ArrivalOrder&) = delete;
    ArrivalOrder& operator=(const ArrivalOrder&) = delete;

private:
    // Switches all eight lists of the budget together. The destructor sets the flag to false; it
    // does not restore an earlier value.
    static void set(bool on) {
        Budget& b = budget();
        for (RecordList* list :
             {&b.accounts, &b.categories, static_cast<RecordList*>(&b.transactions),
              &b.memorizedTransactions, &b.futureTransactions, &b.memorizedReports, &b.userIcons,
              &b.payeeHistory})
            list->equalsInArrivalOrder = on;
    }
};

} // namespace

LoadReport loadBudget(const std::uint8_t* data, std::size_t size, const LoadOptions& options) {
    LoadReport report;
    winsys::prompts().setWaitCursor(true);
    const std::string caption = messages().text(msg::kLoadCaption);
    const std::string message =
        formatMessage(messages().text(msg::kLoadMessage), {budget().fileName.c_str()});
    const long total = static_cast<long>(size);
    std::unique_ptr<winsys::Progress> progress =
        winsys::prompts().beginProgress({total, total / 10, caption.c_str(), message.c_str(),
                                         frame().window, winsys::kProgressShowAfterMs});

    Loader loader(data, size, options, report);
    // Held in an optional so that it can be ended by reset() as soon as reading is over, before
    // the budget is emptied or reported on.
    std::optional<ArrivalOrder> arrivalOrder(std::in_place);
    RecordReader& in = loader.in();
    std::size_t reported = 0;
    // Every byte read counts towards the progress; a cancel ends the load as the end of the
    // file would.
    auto advance = [&] {
        // Reports the bytes read since the last call: going from offset 25 to 40 adds 15. A call
        // without new bytes adds nothing and cannot cancel.
        const std::size_t now = in.offset();
        const bool cancel =
            progress && now > reported && progress->increment(static_cast<long>(now - reported));
        reported = now;
        if (cancel)
            report.cancelled = true;
        return !cancel;
    };

    bool going = size > 0;
    // The marker counts only as the very first byte. Any other value there leaves the form fixed
    // and is read as the first record's type.
    if (going && in.u8At(0) == kCompactMarker) {
        report.form = FileForm::compact;
        in.skip(1);
        going = advance();
    }
    while (going && !in.atEnd()) {
        const std::size_t start = in.offset();
        const std::uint8_t type = in.u8();
        if (!knownType(type)) {
            // Moves on by a single byte, so reading resumes at the next byte that looks like a
            // record type. The progress catches up at the next known record.
            loader.skipped(start);
            continue;
        }
        loader.endSkippedRun();
        // A false from readRecord skips advance(), so the bytes of that last record are counted
        // after the loop.
        going = loader.readRecord(type, start) && advance();
        if (going && progress)
            progress->pumpMessages();
    }
    loader.endSkippedRun();
    // Counts what the loop left uncounted, such as unknown bytes at the end. This call can still
    // report a cancel, which then discards the whole load.
    if (!report.cancelled)
        advance();
    arrivalOrder.reset();

    if (report.cancelled) {
        newBudget(true);
    } else {
        // At most one such finding exists, since the load stops at it. The mark makes saveBudget
        // ask before it writes over this file.
        for (const LoadFinding& finding : report.findings)
            if (finding.kind == LoadFinding::outOfStorage)
                budget().partlyLoadedFrom = budget().fileName;
        const bool compact = report.form == FileForm::compact;
        // The frame is told only when the option really changes, so opening two files of the same
        // form in a row calls it at most once.
        if (program().options.compress != compact) {
            program().options.compress = compact;
            if (frame().compressChanged)
                frame().compressChanged();
        }
        sendFrameCommand(cmd::kAccountsReport);
    }
    // The progress display and wait cursor go first, so that the icon messages do not appear on
    // top of them.
    progress.reset();
    winsys::prompts().setWaitCursor(false);
    loader.showIconMessages();
    return report;
}

OpenResult openBudget(const char* path, const LoadOptions& options, LoadReport* report) {
    // The file, its records, their list pieces and the index take about six times its bytes.
    std::error_code error;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, error);
    // A file of 100,000 bytes asks for 600,000. When the size cannot be had the request is 0, and
    // the read below decides the result.
    const winsys::HeapGrowth growth(error ? 0 : static_cast<std::size_t>(fileBytes) * 6);
    winsys::removeStaleTemporaries(path);
    std::vector<std::uint8_t> bytes;
    switch (winsys::readWholeFile(path, bytes)) {
    case winsys::ReadResult::ok:
        break;
    case winsys::ReadResult::missing:
        return OpenResult::missing;
    default:
        return OpenResult::unreadable;
    }
    // The old budget is given up only now, with the new bytes already in memory; emptying it
    // before the read would lose it when the file is missing or unreadable.
    newBudget(true);
    ProgramState& state = program();
    // Must precede loadBudget, which shows this name in its message and copies it to
    // partlyLoadedFrom.
    state.budget.fileName = path;
    LoadReport loaded = loadBudget(bytes.data(), bytes.size(), options);
    // Cleared after the load, so nothing done while reading counts as a change by the user. A
    // cancelled load passes here too and returns loaded; report->cancelled tells the two apart.
    state.budget.modified = false;
    state.backupMade = false;
    state.lastDailyProcessing = Date();
    if (report)
        *report = std::move(loaded);
    return OpenResult::loaded;
}

// The meaning of count depends on the kind: bytes, texts, members, or the unknown kind of a
// report. A skipped run at offset 10 with count 3 reads "3 byte(s) at byte 10 open no known
// record; skipped".
std::string describeFinding(const LoadFinding& finding) {
    const std::string at = " at byte " + std::to_string(finding.offset);
    const std::string record = "record of type " + std::to_string(finding.recordType) + at;
    const std::string count = std::to_string(finding.count);
    switch (finding.kind) {
    case LoadFinding::cutShort:
        return record + " is cut short by the end of the file; dropped";
    case LoadFinding::skippedBytes:
        return count + " byte(s)" + at + " open no known record; skipped";
    case LoadFinding::textCut:
        return record + ": " + count + " text(s) longer than their field; cut";
    case LoadFinding::orphanNote:
        return "note" + at + " follows no transaction; discarded";
    case LoadFinding::orphanLayout:
        return "cheque layout" + at + " follows no account; discarded";
    case LoadFinding::unknownReport:
        return "memorized report" + at + " has unknown kind " + count + "; dropped";
    case LoadFinding::extraMembers:
        return "major category" + at + " lists " + count + " member(s) beyond 20; dropped";
    case LoadFinding::iconNotLoaded:
        return "user icon" + at + ": its icon file cannot be loaded; dropped";
    case LoadFinding::outOfStorage:
        return "no room for the record" + at + "; loading stopped";
    }
    // Reached only for a value that is none of the listed kinds.
    return record;
}
