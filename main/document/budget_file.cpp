/*
 * Saves the budget to a file or to memory, and makes its backups. One walk over the lists,
 * writeRecords, serves both: saveBudget gives it a sink on a SafeFileWriter, encodeBudget a sink
 * on a byte vector. The file is committed after the walk has gone through to its end; a write
 * error or a cancel abandons it. A backup is an ordinary save under another name, so the modified
 * flag that such a save clears has to be put back by backupIfDue.
 */
#include "main/document/budget_file.h"

#include <memory>

#include "main/document/budget_record.h"
#include "main/document/program_state.h"
#include "main/document/record_format.h"
#include "platform/core/files.h"
#include "platform/core/prompts.h"

namespace {

using winsys::MB_ICONEXCLAMATION;
using winsys::MB_ICONQUESTION;
using winsys::MB_ICONSTOP;
using winsys::MB_OK;
using winsys::MB_YESNO;

constexpr const char* kPartlyLoadedSave =
    "Not every record of %s could be loaded: loading stopped before the end of the file.  "
    "Saving now writes the file without the records that were left out.  Save anyway?";

// The lists in the order the file holds them.
std::array<const RecordList*, 8> listsInFileOrder(const Budget& b) {
    // The payee history is held least recently used first and the loader adds payees in file
    // order, so the order of use survives a save and a load.
    return {&b.accounts,           &b.categories,       &b.transactions, &b.memorizedTransactions,
            &b.futureTransactions, &b.memorizedReports, &b.userIcons,    &b.payeeHistory};
}

// Borrows the writer and never commits it: saveBudget decides that once the outcome of the whole
// walk is known.
class FileSink final : public ByteSink {
public:
    explicit FileSink(winsys::SafeFileWriter& file) : file_(file) {}
    bool write(const std::uint8_t* data, std::size_t size) override {
        return file_.write(data, size);
    }

private:
    winsys::SafeFileWriter& file_;
};

class MemorySink final : public ByteSink {
public:
    bool write(const std::uint8_t* data, std::size_t size) override {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    }
    std::vector<std::uint8_t> bytes;
};

// Writes every record; `between` runs before each record and `after` after each one written,
// and either can stop the walk by answering false. False on a write error.
template <class Between, class After>
bool writeRecords(RecordWriter& out, ByteSink& sink, Between between, After after) {
    // The marker is the first byte of a compact file and is how loadBudget tells the forms apart.
    // A fixed file starts directly with its first record.
    if (out.form() == FileForm::compact && !sink.write(&kCompactMarker, 1))
        return false;
    for (const RecordList* list : listsInFileOrder(budget()))
        for (BudgetRecord* record : *list) {
            // A stop asked for by a callback also returns true, so a caller that can stop the walk
            // must remember that itself, as saveBudget does with cancelled.
            if (!between())
                return true;
            if (record->write(out) != 0)
                return false;
            if (!after())
                return true;
        }
    return true;
}

// A completed load sets this option to the form it found, so a later save keeps the file's form
// unless the option is changed in between.
FileForm chosenForm() {
    return options().compress ? FileForm::compact : FileForm::fixed;
}

} // namespace

std::vector<std::uint8_t> encodeBudget(FileForm form) {
    MemorySink sink;
    RecordWriter out(form, sink);
    // The result is not needed: MemorySink never fails and neither callback stops the walk.
    writeRecords(
        out, sink, [] { return true; }, [] { return true; });
    return std::move(sink.bytes);
}

int saveBudget(const char* path, winsys::HWND owner) {
    Budget& b = budget();
    if (b.transactions.empty() &&
        showMessage(msg::kConfirmNoTransactions, MB_YESNO | MB_ICONQUESTION) != winsys::IDYES)
        return 0;
    // The file still holds the records the load left out; a save over it would drop them.
    const bool overPartlyLoaded = !b.partlyLoadedFrom.empty() && b.partlyLoadedFrom == path;
    // Both questions come before the file is created, so declining leaves the disk untouched. The
    // second button is the default, so Enter alone does not overwrite the file.
    if (overPartlyLoaded &&
        showText(formatMessage(kPartlyLoadedSave, {path}),
                 MB_YESNO | MB_ICONEXCLAMATION | winsys::MB_DEFBUTTON2) != winsys::IDYES)
        return 0;
    winsys::SafeFileWriter file;
    if (!file.create(path)) {
        showMessage(msg::kUnableToOpen, MB_OK | MB_ICONSTOP, {path});
        return 0;
    }
    winsys::prompts().setWaitCursor(true);
    const long total = b.accounts.size() + b.categories.size() + b.transactions.size() +
                       b.memorizedTransactions.size() + b.futureTransactions.size() +
                       b.memorizedReports.size();
    const std::string caption = messages().text(msg::kSaveCaption);
    const std::string message = formatMessage(messages().text(msg::kSaveMessage), {path});
    std::unique_ptr<winsys::Progress> progress = winsys::prompts().beginProgress(
        {total, total / 10, caption.c_str(), message.c_str(), owner, winsys::kProgressShowAfterMs});
    FileSink sink(file);
    RecordWriter out(chosenForm(), sink);
    bool cancelled = false;
    // Messages are pumped before each record, while a cancel is noticed after one has been
    // written.
    const bool written = writeRecords(
        out, sink,
        [&] {
            if (progress)
                progress->pumpMessages();
            return true;
        },
        [&] {
            cancelled = progress && progress->increment(1);
            return !cancelled;
        });
    progress.reset();
    winsys::prompts().setWaitCursor(false);
    // The order of the tests matters: commit() runs only when all records were written and nobody
    // cancelled. A cancel ends like a failed write, with the same message.
    if (!written || cancelled || !file.commit()) {
        file.abandon();
        showMessage(msg::kErrorWriting, MB_OK | MB_ICONSTOP);
        return 0;
    }
    b.modified = false;
    // A save under another name keeps the mark, because the partly loaded file still holds the
    // records that were left out.
    if (overPartlyLoaded)
        b.partlyLoadedFrom.clear();
    return 1;
}

void newBudget(bool openAccountsReport) {
    budget().clear();
    if (openAccountsReport)
        sendFrameCommand(cmd::kAccountsReport);
}

// The dot counts only when it lies in the last component. "a.b/home.dat" becomes "a.b/home.BAK";
// in "a.b/home" the dot at 1 lies before the name at 4, so the result is "a.b/home.BAK" too.
std::string backupName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return path + ".BAK";
    return path.substr(0, dot + 1) + "BAK";
}

bool backupBudget(const char* path, winsys::HWND owner) {
    const std::string name = backupName(path);
    // Set before the save, so a backup that fails or is declined is not tried again at each
    // change; openBudget resets it.
    program().backupMade = true;
    if (!saveBudget(name.c_str(), owner))
        return false;
    showMessage(msg::kBackupSaved, MB_OK | MB_ICONEXCLAMATION, {name.c_str()});
    return true;
}

void backupIfDue(winsys::HWND owner) {
    ProgramState& state = program();
    if (state.options.createBackup && !state.backupMade && !state.budget.fileName.empty()) {
        // The backup holds the budget as it was opened: saving it must not make the budget
        // look saved.
        const bool wasModified = state.budget.modified;
        // The result is ignored: a failed backup does not hold up the change that asked for it.
        backupBudget(state.budget.fileName.c_str(), owner);
        state.budget.modified = wasModified;
    }
}
