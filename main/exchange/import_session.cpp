/*
 * Takes the values that the readers found and turns them into posted, listed transactions of the
 * open budget. In the text and QIF imports each item first has its account and category names
 * resolved, possibly creating them, then gets a record from make(), and then passes
 * addImportedTransaction(), which handles duplicates, posting and insertion; an export file
 * carries ids and skips the name step. The session's tally is the shared state: whichever step
 * gives up sets `stopped` there, and the import loops end on it or on a stop result. A backup,
 * when due, comes after the loop, once the budget holds the new records.
 */
#include "main/exchange/import_session.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "main/document/account.h"
#include "main/document/budget_file.h"
#include "main/document/category.h"
#include "main/document/posting.h"
#include "main/document/program_state.h"
#include "main/document/transaction.h"
#include "main/exchange/delimited_text.h"
#include "main/exchange/export_file.h"
#include "main/exchange/qif_reader.h"

using winsys::IDCANCEL;
using winsys::IDNO;
using winsys::IDYES;

namespace {


constexpr winsys::UINT kStop = winsys::MB_ICONSTOP;

// Relies on the heading messages having consecutive ids in the order of the column numbers.
const char* columnName(int column) {
    return messages().text(msg::kFirstColumnName + column);
}

// Copies at most N - 1 bytes and always ends the text, so a ten-byte field keeps nine characters
// of a longer value.
template <std::size_t N>
void copyCut(char (&out)[N], const std::string& text) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

// The backup copy that an import makes when the budget has a file and none was made yet.
void backupIfDue() {
    ProgramState& state = program();
    if (state.options.createBackup && !state.backupMade && !state.budget.fileName.empty())
        backupBudget(state.budget.fileName.c_str(), state.frame.window);
}

// Reports consumed bytes to the progress display, when there is one.
class ImportProgress {
public:
    ImportProgress(std::size_t total, const char* path) {
        // Kept in a local because the request holds only a pointer to the text, which must live
        // until beginProgress() returns.
        const std::string text = path ? formatMessage(messages().text(msg::kFileProgress), {path})
                                      : std::string(messages().text(msg::kClipboardProgress));
        winsys::ProgressRequest request;
        request.total = static_cast<long>(total);
        // One step is a twentieth of the input: 1000 bytes give steps of 50.
        request.step = static_cast<long>(total / 20);
        request.caption = messages().text(msg::kImportCaption);
        request.message = text.c_str();
        request.owner = frame().window;
        progress_ = winsys::prompts().beginProgress(request);
    }
    // True once the user has cancelled.
    bool reached(std::size_t offset) {
        // Several items can share one end offset, as the splits of a QIF record do, and only the
        // first of them moves the display. Offsets 100, 100, 180 report 100, nothing, then 80.
        // Without a display the import cannot be cancelled here.
        if (!progress_ || offset <= reported_)
            return false;
        const long step = static_cast<long>(offset - reported_);
        reported_ = offset;
        return progress_->increment(step);
    }

private:
    std::unique_ptr<winsys::Progress> progress_;
    std::size_t reported_ = 0;
};

} // namespace

Transaction* ImportSession::make(const ImportedTransaction& values) {
    // The new record is not yet in the transaction list and nothing is posted for it. Callers fill
    // in resolved ids before addImportedTransaction(), and attach the note only after the
    // insertion succeeded.
    Transaction* t = budget().make<Transaction>();
    if (!t) {
        // The store is full: the records after this one would fail the same way.
        showMessage(msg::kInsufficientStorage, kStop);
        ++tally.notImported;
        // The import loops see this flag or the null result, so the storage message appears once
        // and not for each remaining record.
        tally.stopped = true;
        return nullptr;
    }
    t->kind = values.kind;
    t->date = values.date;
    t->time = values.time;
    copyCut(t->descriptionText, values.description);
    copyCut(t->payee, values.payee);
    t->amount = values.amount;
    t->accountId = values.accountId;
    t->categoryId = values.categoryId;
    t->checkNumber = values.checkNumber;
    t->cleared = values.cleared;
    return t;
}

ImportSession::Result ImportSession::addImportedTransaction(Transaction& t) {
    // The search compares description and date only, so two payments to one payee on the same day
    // count as duplicates even when their amounts differ.
    if (!options().allowDups &&
        budget().transactions.findOther(t.descriptionText, &t.date, nullptr)) {
        char date[Date::kShortTextSize];
        t.date.get_date(date);
        // A preset answer replaces the question for every duplicate of this import; 0 asks each
        // time.
        int answer = answers_.duplicate;
        if (!answer)
            answer =
                showMessage(msg::kDuplicateQuestion, winsys::MB_YESNOCANCEL | winsys::MB_ICONQUESTION,
                            {t.descriptionText, date});
        if (answer == IDCANCEL) {
            // The transaction in question counts as skipped even though the answer ends the whole
            // import.
            ++tally.duplicatesSkipped;
            tally.stopped = true;
            return Result::stop;
        }
        // Yes does not add the duplicate as it stands: it opens the entry dialog, also when the
        // answer was preset. Closing the dialog with any result but 1 skips the transaction.
        if (answer != IDYES || openRecordDialog("VARNOLT_TRANS", t, frame().window) != 1) {
            ++tally.duplicatesSkipped;
            return Result::notAdded;
        }
        // The dialog has posted the values entered.
    } else {
        // Posting comes before insertion on this path, as it does on the dialog path. Posting here
        // after the dialog as well would count the amount twice.
        post(t);
    }
    if (!t.insertInto(budget().transactions)) {
        // No room or no id is left; every later record would fail the same way, so the import
        // stops instead of showing the same message for each.
        post(t, true);
        showMessage(msg::kInsufficientStorage, kStop);
        ++tally.notImported;
        tally.stopped = true;
        return Result::stop;
    }
    budget().modified = true;
    ++tally.added;
    return Result::added;
}

ImportSession::Lookup ImportSession::create(int record, bool isAccount, const std::string& name,
                                            std::int16_t kind, std::int16_t& id) {
    // `id` is written only when the result is found, so callers must not use it after declined or
    // stop.
    int answer = answers_.unknownName;
    if (!answer)
        answer = showMessage(msg::kCreateQuestion, winsys::MB_YESNOCANCEL | kStop,
                             {static_cast<long>(record),
                              messages().text(isAccount ? msg::kFirstColumnName + kAccountColumn
                                                        : msg::kFirstColumnName + kCategoryColumn),
                              name.c_str()});
    if (answer == IDCANCEL) {
        tally.stopped = true;
        return Lookup::stop;
    }
    if (answer != IDYES)
        return Lookup::declined;
    // A name of 25 characters is created with its first 20. The dialog shows the cut name, and the
    // user can still change it there.
    const std::string cutName = name.substr(0, kImportNameLength);
    BudgetRecord* made = nullptr;
    if (isAccount)
        made = budget().make<Account>(0, 0, cutName.c_str(), "", DollarAmount());
    else
        made = budget().make<Category>(0, kind, cutName.c_str(), "", DollarAmount());
    if (!made) {
        // Unlike a full store in make(), this does not stop the import: the caller drops the one
        // record and goes on to the next.
        showMessage(msg::kInsufficientStorage, kStop);
        return Lookup::declined;
    }
    const char* dialog = isAccount ? "VARNOLT_ACCOUNT" : "VARNOLT_CATEGORY";
    // The record enters its list only after the dialog is accepted, so a dismissed dialog leaves
    // the budget's accounts and categories as they were.
    if (openRecordDialog(dialog, *made, frame().window) != 1)
        return Lookup::declined;
    if (!made->insertInto(isAccount ? budget().accounts : budget().categories)) {
        showMessage(msg::kInsufficientStorage, kStop);
        return Lookup::declined;
    }
    budget().modified = true;
    // Read after the insertion and not before, since the record was made with id 0.
    id = made->id;
    return Lookup::found;
}

ImportSession::Lookup ImportSession::account(int record, const std::string& name,
                                             std::int16_t& id) {
    // A name created for one record is found here by the later ones, so the user is asked about it
    // once. A declined name is not remembered and is asked about again.
    if (BudgetRecord* found = budget().accounts.findByKey(name.c_str())) {
        id = found->id;
        return Lookup::found;
    }
    return create(record, true, name, 0, id);
}

ImportSession::Lookup ImportSession::category(int record, const std::string& name,
                                              std::int16_t kind, std::int16_t& id) {
    if (BudgetRecord* found = budget().categories.findByKey(name.c_str())) {
        // Declined before create() is reached, so no question is shown and the caller reports the
        // category field.
        if (found->recordType() != kCategoryRecord)
            return Lookup::declined;
        id = found->id;
        return Lookup::found;
    }
    return create(record, false, name, kind, id);
}

void ImportSession::dropped(int record, int column) {
    // Reports and counts a single record without touching `stopped`; the caller goes on with the
    // next one.
    showMessage(msg::kFieldInvalid, kStop, {static_cast<long>(record), columnName(column)});
    ++tally.notImported;
}

ImportTally importExportFile(const std::uint8_t* data, std::size_t size,
                             const ImportAnswers& answers) {
    ImportSession session(answers);
    winsys::prompts().setWaitCursor(true);
    const ExportFileContents read = readExportFile(data, size);
    int unknownIds = 0;
    for (const ImportedTransaction& values : read.transactions) {
        Transaction* t = session.make(values);
        if (!t)
            break;
        // An id of 0 names nothing and counts as known. A transaction with unknown ids is still
        // added, and only the number of such transactions is reported after the loop.
        const bool known = (!t->accountId || budget().findAccount(t->accountId)) &&
                           (!t->categoryId || budget().categoryOf(*t));
        const ImportSession::Result result = session.addImportedTransaction(*t);
        if (result == ImportSession::Result::added) {
            unknownIds += known ? 0 : 1;
            // A note that finds no room costs only the note: the transaction stays added and the
            // import continues.
            if (!values.note.empty() && !t->setNote(values.note.c_str()))
                showMessage(msg::kInsufficientStorage, kStop);
        }
        if (result == ImportSession::Result::stop)
            break;
    }
    winsys::prompts().setWaitCursor(false);
    // The cut-short record never became an item of the loop, so it is counted here. After a stop
    // it is left out, because the import did not get that far.
    if (read.cutShortRecord && !session.tally.stopped) {
        ++session.tally.notImported;
        showText("Record #" + std::to_string(read.cutShortRecord) +
                     " is cut short by the end of the file and was not imported",
                 kStop);
    }
    if (unknownIds)
        showText(std::to_string(unknownIds) +
                     " imported transaction(s) name accounts or categories that this budget "
                     "does not have",
                 winsys::MB_ICONEXCLAMATION);
    backupIfDue();
    showMessage(msg::kTransactionImportComplete, winsys::MB_OK);
    return session.tally;
}

namespace {

DelimitedOptions columnsOfLibrary(char delimiter) {
    DelimitedOptions options;
    options.delimiter = delimiter;
    // Headings and type words come from the message library, so a text file is matched against the
    // words the program itself shows.
    for (int k = 0; k < kColumnCount; ++k)
        options.columnNames[k] = columnName(k);
    options.typeNames = {messages().text(msg::kExpense), messages().text(msg::kIncome),
                         messages().text(msg::kTransfer)};
    return options;
}

} // namespace

ImportTally importDelimitedText(const char* text, std::size_t size, char delimiter,
                                const char* path, const ImportAnswers& answers) {
    ImportSession session(answers);
    const DelimitedContents read = readDelimitedText(text, size, columnsOfLibrary(delimiter));
    // Both refusals return before the progress display, the backup and the closing message, and
    // leave the budget unchanged.
    if (read.status == DelimitedContents::Status::noDelimiter) {
        showMessage(msg::kNoDelimiter, kStop, {path ? path : ""});
        session.tally.refused = true;
        return session.tally;
    }
    if (read.status == DelimitedContents::Status::missingColumn) {
        showMessage(msg::kMissingHeading, kStop, {columnName(read.missingColumn)});
        session.tally.refused = true;
        return session.tally;
    }
    ImportProgress progress(read.textSize, path);
    // The heading line is reported first, so the steps of the data lines start from its end.
    bool cancelled = progress.reached(read.headerEnd);
    for (std::size_t k = 0; k < read.lines.size() && !cancelled && !session.tally.stopped; ++k) {
        const DelimitedLine& line = read.lines[k];
        const ImportedTransaction& values = line.values;
        // A cancel seen here still lets this line be imported; the loop condition ends the import
        // before the next one.
        cancelled = progress.reached(values.endOffset);
        if (line.badColumn != kIgnoredColumn) {
            session.dropped(values.record, line.badColumn);
            continue;
        }
        // An account created for this line stays in the budget even if the category is declined
        // afterwards and the line is dropped.
        std::int16_t accountId = 0;
        ImportSession::Lookup found = session.account(values.record, values.accountName, accountId);
        if (found == ImportSession::Lookup::stop)
            break;
        if (found == ImportSession::Lookup::declined) {
            session.dropped(values.record, kAccountColumn);
            continue;
        }
        std::int16_t categoryId = 0;
        // For a transfer the category column names the receiving account, so it is looked up among
        // the accounts and its id goes into categoryId.
        found = values.kind == TransactionBase::kTransfer
                    ? session.account(values.record, values.categoryName, categoryId)
                    : session.category(values.record, values.categoryName, values.kind, categoryId);
        if (found == ImportSession::Lookup::stop)
            break;
        if (found == ImportSession::Lookup::declined) {
            session.dropped(values.record, kCategoryColumn);
            continue;
        }
        Transaction* t = session.make(values);
        // make() has set `stopped`, so this ends the loop through its condition.
        if (!t)
            continue;
        t->accountId = accountId;
        t->categoryId = categoryId;
        // The result can be ignored because a stop is also recorded in the tally, which the loop
        // condition reads.
        session.addImportedTransaction(*t);
    }
    backupIfDue();
    showMessage(msg::kTransactionImportComplete, winsys::MB_OK);
    if (frame().postToolbarUpdate)
        frame().postToolbarUpdate();
    session.tally.stopped = session.tally.stopped || cancelled;
    return session.tally;
}

ImportTally importQif(const char* text, std::size_t size, std::int16_t chosenAccount,
                      const char* path, const ImportAnswers& answers) {
    ImportSession session(answers);
    QifOptions options;
    // The reader needs the account's name, not its id, to recognise the two sides of a transfer.
    // With no chosen account the name stays empty and the file's account blocks decide.
    if (const Account* chosen = budget().findAccount(chosenAccount))
        options.chosenAccount = chosen->name;
    const QifContents read = readQif(text, size, options);
    ImportProgress progress(read.textSize, path);
    // The account that the following items belong to; an account item moves it on.
    std::int16_t current = chosenAccount;
    for (const QifItem& item : read.items) {
        // Checked before the item is handled, so the item at which the user cancels is not
        // imported.
        if (session.tally.stopped || progress.reached(item.values.endOffset)) {
            session.tally.stopped = true;
            break;
        }
        const int record = item.values.record;
        if (item.kind == QifItem::Kind::account) {
            std::int16_t id = 0;
            if (session.account(record, item.accountName, id) == ImportSession::Lookup::found)
                current = id;
            continue;
        }
        if (item.kind == QifItem::Kind::invalid) {
            session.dropped(record, item.badColumn);
            continue;
        }
        // Still 0 when the file has transactions before any account block and none was chosen.
        // Later items would fail alike, so the import stops.
        Account* account = budget().findAccount(current);
        if (!account) {
            showMessage(msg::kAccountMissing, kStop);
            ++session.tally.notImported;
            session.tally.stopped = true;
            break;
        }
        if (item.kind == QifItem::Kind::openingBalance) {
            // The amount replaces the balance, sign included, and no transaction is made for it.
            account->balance = item.values.amount;
            budget().modified = true;
            continue;
        }
        std::int16_t other = 0;
        const bool transfer = item.values.kind == TransactionBase::kTransfer;
        const ImportSession::Lookup found =
            transfer ? session.account(record, item.values.categoryName, other)
                     : session.category(record, item.values.categoryName, item.values.kind, other);
        if (found == ImportSession::Lookup::stop)
            break;
        if (found == ImportSession::Lookup::declined) {
            session.dropped(record, kCategoryColumn);
            continue;
        }
        Transaction* t = session.make(item.values);
        if (!t)
            continue;
        // A transfer stores the sender in accountId and the receiver in categoryId. Read from
        // Checking's list, -50 to [Savings] gives Checking, Savings; +50 from [Savings] swaps
        // them. Items that are not transfers keep the current account first.
        t->accountId = item.incoming ? other : current;
        t->categoryId = item.incoming ? current : other;
        if (session.addImportedTransaction(*t) == ImportSession::Result::added &&
            !item.values.note.empty() && !t->setNote(item.values.note.c_str()))
            showMessage(msg::kInsufficientStorage, kStop);
    }
    // Incomplete records produced no items, so the loop has not counted them.
    session.tally.notImported += read.incomplete;
    if (read.incomplete)
        showText(std::to_string(read.incomplete) +
                     " record(s) without a date, an amount, a payee or a category were not "
                     "imported",
                 winsys::MB_ICONEXCLAMATION);
    backupIfDue();
    return session.tally;
}
