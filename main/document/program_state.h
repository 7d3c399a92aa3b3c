#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <memory>
#include <vector>

#include "classlib/values/date_time.h"
#include "main/document/budget.h"
#include "main/document/menu_commands.h"
#include "main/document/message_table.h"
#include "platform/core/prompts.h"
#include "platform/core/types.h"

class BudgetRecord;
class ReportParameters;
class Transaction;

// The program-wide state the document works on, in one place: the budget, the message texts,
// the option switches, and the functions through which the document reaches the windows and
// dialogs that other parts of the program install. Nothing else of the document is static.

// The switches of the Options menu (WIN.INI section "Varnolt").
struct Options {
    bool autoSave = false;
    bool autoReport = false;
    bool warnBudget = false;
    bool createBackup = false;
    bool showToolbar = true;
    bool allowDups = false;
    bool useLastTranDate = false;
    bool compress = false;
    bool showIcons = true;
    bool printChecks = false;
};

// What the document asks of the frame window. Each function may be empty: the document then
// goes on without it.
struct FrameHooks {
    // Owner of the message boxes, progress displays and dialogs the document opens.
    winsys::HWND window = nullptr;
    // Sends a menu command to the frame (cmd::kAccountsReport: the account balance report).
    std::function<void(int command)> sendCommand;
    // Asks the toolbar to bring its buttons up to date.
    std::function<void()> postToolbarUpdate;
    // The COMPRESS option was switched by a load; its menu check mark follows.
    std::function<void()> compressChanged;
};

// The entry dialogs and report windows, installed by the parts of the program that build
// them. With nothing installed every dialog answers Cancel and no report is shown.
struct DocumentDialogs {
    // Opens dialog `templateName` ("VARNOLT_ACCOUNT", "VARNOLT_TRANS", ...) on `record`;
    // 1 for OK (the record then holds the accepted values; a transaction has been posted),
    // 0 for Cancel.
    std::function<int(winsys::HWND owner, const char* templateName, BudgetRecord& record)>
        editRecord;
    // Prints `transaction` as a cheque; 1 when printed, 0 when declined.
    std::function<int(Transaction& transaction, winsys::HWND owner)> printCheck;
    // Opens the settings dialog of the report's kind; 1 for OK.
    std::function<int(ReportParameters& settings, int flag)> editReportParameters;
    // Builds the report into `window` (null: a new window, which then owns `settings`); 1 when
    // shown.
    std::function<int(ReportParameters& settings, winsys::HWND window)> generateReport;
};

// The running state of the parts of the program above the document (the shell's windows and
// settings, printer state, dialog memories and open dialogs, report fonts), one object of each
// part's own type, made on first use. Owned by the program state, so that resetProgram() starts
// all of it afresh and nothing else of the program is static.
class ProgramParts {
public:
    ProgramParts() = default;
    ProgramParts(const ProgramParts&) = delete;
    ProgramParts& operator=(const ProgramParts&) = delete;
    ~ProgramParts() { clear(); }

    template <class T>
    T& get() {
        const std::size_t index = indexOf<T>();
        if (index >= parts_.size() || !parts_[index]) {
            // Made before it is placed: its constructor may reach other parts.
            std::shared_ptr<void> made = std::make_shared<T>();
            if (index >= parts_.size())
                parts_.resize(index + 1);
            parts_[index] = std::move(made);
            order_.push_back(index);
        }
        return *static_cast<T*>(parts_[index].get());
    }
    // Ends every part, the last made first.
    void clear();

private:
    static std::size_t nextIndex();
    template <class T>
    static std::size_t indexOf() {
        static const std::size_t index = nextIndex();
        return index;
    }
    std::vector<std::shared_ptr<void>> parts_;
    std::vector<std::size_t> order_;
};

struct ProgramState {
    Budget budget;
    MessageTable messages;
    Options options;
    FrameHooks frame;
    DocumentDialogs dialogs;
    // A backup copy was made since the budget was loaded.
    bool backupMade = false;
    // The day the daily processing last ran; empty until it first runs after a load.
    Date lastDailyProcessing;
    // The budget file this program has marked as open (see budget_lock.h); empty for none.
    std::string heldBudget;
    // Last, so that the parts end before the budget they may name.
    ProgramParts parts;
};

ProgramState& program();
// Starts the program-wide state afresh (tests; the end of the program).
void resetProgram();

// The running state of one part of the program (see ProgramParts).
template <class T>
T& programPart() {
    return program().parts.get<T>();
}

inline Budget& budget() {
    return program().budget;
}
inline MessageTable& messages() {
    return program().messages;
}
inline Options& options() {
    return program().options;
}
inline FrameHooks& frame() {
    return program().frame;
}
inline DocumentDialogs& dialogs() {
    return program().dialogs;
}

// The standard message box: a beep of the box's type, then the box over the frame window with
// message `number` (its "%" fields filled from `args`) and the caption "Varnolt" (message 3).
int showMessage(int number, winsys::UINT type, std::initializer_list<MessageArg> args = {});
// The same box with a text of its own.
int showText(const std::string& text, winsys::UINT type);
// Opens an entry dialog through the installed dialogs; 0 (Cancel) when none is installed.
int openRecordDialog(const char* templateName, BudgetRecord& record, winsys::HWND owner);
// Sends `command` to the frame window when one is installed.
void sendFrameCommand(int command);
