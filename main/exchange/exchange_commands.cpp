/*
 * Connects the menu commands for export and import to their dialogs and to the code that encodes
 * or reads the data. Each import command gets its bytes from a chosen file or from the clipboard,
 * hands them to an import function and then refreshes the toolbar. Export runs from its own
 * dialog, which checks the dates before it asks for a file name. Two variables outlive the
 * dialogs: the end date of the export, offered again at the next one, and the account picked in
 * the QIF file dialog, read once that dialog has closed.
 */
#include "main/exchange/exchange_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/account.h"
#include "main/document/dates.h"
#include "main/document/menu_commands.h"
#include "main/document/program_state.h"
#include "main/exchange/export_file.h"
#include "main/exchange/import_session.h"
#include "main/shell/frame_window.h"
#include "main/shell/shell_state.h"
#include "platform/core/files.h"
#include "platform/core/profile.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/commdlg.h"
#include "platform/gui/messages.h"

using namespace winsys;

namespace {

constexpr int kFileTypes = 5;         // the budget file dialog's filter list
constexpr int kExportHelp = 6;
constexpr int kQifImportHelp = 157;
constexpr int kFromDate = 3;
constexpr int kToDate = 4;
constexpr int kImportToAccount = 9;
// The dates of the export dialog take the full year.
constexpr int kDateTextLength = 10;
constexpr std::size_t kPathBuffer = 260;

const char* kSection = "Varnolt";
const char* kLastExportDate = "LastExportDate";

// The "To" date of the last export of this run.
Date lastExportTo;
// The account chosen in the QIF file dialog; 0 for none.
std::int16_t chosenQifAccount = 0;

// The program's file dialog over the budget file types; false when the user cancelled.
bool chooseFile(char* path, const char* pattern, const char* extension, int title, int type,
                bool open) {
    // The buffer serves both ways: the dialog starts with the pattern in it as the file name, and
    // the chosen path comes back in the same place. It must therefore hold kPathBuffer characters.
    std::snprintf(path, kPathBuffer, "%s", pattern);
    OPENFILENAME ofn;
    ofn.hwndOwner = frame().window;
    ofn.hInstance = shell().resources;
    ofn.lpstrFilter = messages().text(kFileTypes);
    ofn.nFilterIndex = static_cast<DWORD>(type);
    ofn.lpstrFile = path;
    ofn.nMaxFile = kPathBuffer;
    ofn.lpstrTitle = messages().text(title);
    ofn.lpstrDefExt = extension;
    // Opening accepts only a file that exists, while saving asks before an existing file is
    // replaced.
    ofn.Flags = OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    return (open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn)) != FALSE;
}

// The whole file; false after "Unable to Open File".
bool readInput(const char* path, std::vector<std::uint8_t>& bytes) {
    if (readWholeFile(path, bytes) == ReadResult::ok)
        return true;
    showMessage(msg::kUnableToOpen, MB_OK | MB_ICONSTOP, {path});
    return false;
}

// Called once an import function has returned, whatever came of the import.
void afterImport(FrameWindow& frameWindow) {
    frameWindow.refreshToolbar();
}

// Shared by the export dialog and the QIF panel.
constexpr int kExportButtons[] = {IDOK, IDCANCEL, kHelpButton};

struct ExportDialog final : ProgramDialog {
    using ProgramDialog::ProgramDialog;
    DialogTraits traits() const override { return {kExportHelp, kExportButtons, {}}; }
    bool open() override;
    bool command(int id, WORD, HWND) override;
    void accept();
};

// Fills in a range that carries on from the last export: "From" is the end date saved in the
// profile by the last export that completed, and "To" is the date used earlier in this run, or
// today.
bool ExportDialog::open() {
    const HWND hdlg = hwnd();
    SendDlgItemMessage(hdlg, kFromDate, EM_LIMITTEXT, kDateTextLength, 0);
    SendDlgItemMessage(hdlg, kToDate, EM_LIMITTEXT, kDateTextLength, 0);
    if (lastExportTo.empty())
        lastExportTo = today();
    char text[Date::kShortTextSize];
    lastExportTo.get_date(text);
    SetDlgItemText(hdlg, kToDate, text);
    // Ten characters and the NUL, the same limit as the edit field; with no saved date the field
    // starts blank.
    char from[kDateTextLength + 1] = {};
    GetProfileString(kSection, kLastExportDate, "", from, sizeof from);
    SetDlgItemText(hdlg, kFromDate, from);
    return true;
}

// Checks both dates, asks for the file and writes it. A refused date or a file that cannot be
// created leaves the dialog open for another try; cancelling the file dialog, a failed write and a
// completed export all close it.
void ExportDialog::accept() {
    const HWND hdlg = hwnd();
    const std::string fromText = controlText(hdlg, kFromDate, kDateTextLength);
    Date from;
    // A blank start date is accepted and leaves `from` at its default; only text that does not
    // read as a date is refused.
    if (!fromText.empty() && !from.set_date(fromText.c_str())) {
        refuse(hdlg, msg::kInvalidStartDate, kFromDate);
        return;
    }
    const std::string toText = controlText(hdlg, kToDate, kDateTextLength);
    // The end date goes straight into the variable kept for the run, so it is offered again even
    // if the user then cancels the file dialog.
    if (!lastExportTo.set_date(toText.c_str())) {
        refuse(hdlg, msg::kInvalidEndDate, kToDate);
        return;
    }
    char path[kPathBuffer];
    if (!chooseFile(path, "*.EXP", "EXP", msg::kExportTitle, msg::kCaption, false)) {
        EndDialog(hdlg, 1);
        return;
    }
    SafeFileWriter writer;
    if (!writer.create(path)) {
        const std::string text = formatMessage(messages().text(msg::kUnableToOpen), {path});
        winsys::MessageBox(frame().window, text.c_str(), messages().text(msg::kCaption), MB_OK);
        return;
    }
    bool written = false;
    {
        // The inner block ends the wait cursor before any message box below appears.
        WaitCursor wait;
        int count = 0;
        const std::vector<std::uint8_t> bytes =
            encodeExport(budget().transactions, from, lastExportTo, count);
        // The file is committed only after all bytes were written; if either step fails, the
        // writer is abandoned below.
        written = writer.write(bytes.data(), bytes.size()) && writer.commit();
    }
    if (!written) {
        writer.abandon();
        showMessage(msg::kErrorWriting, MB_OK | MB_ICONSTOP);
    } else {
        showText(messages().text(msg::kExportCompleted), MB_OK);
        // Saved only after success, and as typed: this end date becomes the "From" text of the
        // next export, in later runs too.
        WriteProfileString(kSection, kLastExportDate, toText.c_str());
    }
    EndDialog(hdlg, 1);
}

bool ExportDialog::command(int id, WORD, HWND) {
    // Only OK is handled here; false leaves the other buttons to the dialog engine.
    if (id != IDOK)
        return false;
    accept();
    return true;
}

BOOL EXPORTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam, makePlain<ExportDialog>);
}

// The program's part of the QIF file dialog: the account every transaction goes to.
struct QuickImportPanel final : ProgramDialog {
    using ProgramDialog::ProgramDialog;
    DialogTraits traits() const override { return {kQifImportHelp, kExportButtons, {}}; }
    bool open() override {
        chosenQifAccount = 0;
        // The names are added in the order of the account list, because the OK handler uses the
        // position in the box as an index into that list. Sorting the box would send the
        // transactions to the wrong account.
        for (BudgetRecord* record : budget().accounts)
            SendDlgItemMessage(hwnd(), kImportToAccount, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(static_cast<Account*>(record)->name));
        return true;
    }
    bool command(int id, WORD, HWND) override {
        if (id != IDOK)
            return false;
        // With nothing selected the index is negative, and the account then stays 0, for none.
        const auto index = SendDlgItemMessage(hwnd(), kImportToAccount, CB_GETCURSEL, 0, 0);
        const BudgetRecord* account =
            index >= 0 ? budget().accounts.recordAt(static_cast<int>(index)) : nullptr;
        chosenQifAccount = account ? account->id : 0;
        return true;
    }
};

BOOL QUICKIMPORTDIALOGHOOK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(dialog, message, wParam, lParam, makePlain<QuickImportPanel>);
}

// Runs the common file dialog with the program's own panel attached through a hook and a template.
// The panel leaves the chosen account in chosenQifAccount, since the file dialog itself returns
// only the path.
void importQifFile(FrameWindow& frameWindow) {
    char path[kPathBuffer] = "*.qif";
    OPENFILENAME ofn;
    ofn.hwndOwner = frame().window;
    ofn.hInstance = shell().resources;
    ofn.lpstrFilter = messages().text(msg::kQifFileTypes);
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path;
    ofn.nMaxFile = sizeof path;
    ofn.lpstrDefExt = ".qif";
    ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    ofn.lpfnHook = QUICKIMPORTDIALOGHOOK;
    ofn.lpTemplateName = "VARNOLT_QUICK_IMPORT";
    // Cleared before the dialog runs, so that an account from an earlier import cannot be carried
    // over.
    chosenQifAccount = 0;
    if (!GetOpenFileName(&ofn))
        return;
    std::vector<std::uint8_t> bytes;
    if (!readInput(path, bytes))
        return;
    importQif(reinterpret_cast<const char*>(bytes.data()), bytes.size(), chosenQifAccount, path);
    afterImport(frameWindow);
}

} // namespace

// Fills the command table of the shell; it has to run before these menu commands can be carried
// out.
void installExchangeCommands() {
    auto& commands = shell().commands;
    commands[cmd::kExport] = [](FrameWindow&, int) {
        DialogBox(shell().resources, "VARNOLT_EXPORT", frame().window, EXPORTPROC);
    };
    commands[cmd::kImportExportFile] = [](FrameWindow& frameWindow, int) {
        char path[kPathBuffer];
        std::vector<std::uint8_t> bytes;
        // The file is read only if one was chosen. Cancelling ends the command silently, and a
        // failed read has already shown its message.
        if (!chooseFile(path, "*.EXP", "EXP", msg::kSelectFileToImport, msg::kCaption, true) ||
            !readInput(path, bytes))
            return;
        importExportFile(bytes.data(), bytes.size());
        afterImport(frameWindow);
    };
    commands[cmd::kImportText] = [](FrameWindow& frameWindow, int) {
        char path[kPathBuffer];
        std::vector<std::uint8_t> bytes;
        if (!chooseFile(path, "*.txt", "TXT", msg::kSelectFileToImport, msg::kInsufficientStorage, true) ||
            !readInput(path, bytes))
            return;
        // The 0 in place of a delimiter leaves it to be found in the text, unlike the clipboard
        // command, which passes a tab.
        importDelimitedText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), 0, path);
        afterImport(frameWindow);
    };
    commands[cmd::kImportClipboard] = [](FrameWindow& frameWindow, int) {
        std::string text;
        if (!OpenClipboard(frame().window))
            return;
        const bool found = GetClipboardData(CF_TEXT, text);
        // The text is already in a string of our own, so the clipboard is released before the
        // import starts, and also when no text was found.
        CloseClipboard();
        if (!found)
            return;
        // Clipboard text comes from no file, so there is no path to pass.
        importDelimitedText(text.data(), text.size(), '\t', nullptr);
        afterImport(frameWindow);
    };
    commands[cmd::kImportQuicken] = [](FrameWindow& frameWindow, int) {
        importQifFile(frameWindow);
    };
}
