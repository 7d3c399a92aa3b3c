/*
 * Edits the note of a transaction in a modal dialog with cut, copy, paste and import from a text
 * file. The caller's TransactionNote is read in open() and written back only by end() with result
 * 1, so Cancel leaves it as it was. In between, the edit control holds the text, and the working
 * buffer carries it there on opening and on import. Paste and import each cut their text to the
 * note limit before it reaches the control.
 */
#include "main/dialogs/note_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "classlib/framework/controls.h"
#include "main/dialogs/dialog_base.h"
#include "main/dialogs/dialog_engine.h"
#include "main/document/program_state.h"
#include "main/document/text_field.h"
#include "main/shell/shell_state.h"
#include "platform/gui/clipboard.h"
#include "utility/file_selection.h"

using namespace winsys;

namespace {

// Counts characters without the terminator; the note block has one byte more for it.
constexpr std::size_t kLimit = Transaction::kMaxNote;

constexpr int kButtons[] = {IDOK, IDCANCEL, kHelpButton};
const DialogTraits kTraits{help_contexts::kNoteDialog, kButtons, {}};

struct NoteDialog final : ProgramDialog {
    NoteDialog(HWND hdlg, TransactionNote& block)
        : ProgramDialog(hdlg), note(&block), text(&dialog, note_ids::kText) {}

    DialogTraits traits() const override { return kTraits; }
    bool open() override;
    bool command(int id, WORD code, HWND control) override;

    // Belongs to the caller and must outlive the dialog.
    TransactionNote* note;
    EditControl text;
    // The text as the dialog holds it between the block and the edit, as an import leaves it.
    std::array<char, kLimit + 2> working{};
};

// At most `limit` bytes from the start of a regular file; false when it cannot be opened.
// Devices and pipes are refused so that an import never waits on them.
bool readFileStart(const char* path, std::size_t limit, std::vector<unsigned char>& out) {
    // Without O_NONBLOCK, opening a pipe that has no writer would hang right here, before the file
    // type can be checked.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    // The check is made on the open descriptor rather than the path, so the file tested is the
    // file read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    out.assign(limit, 0);
    std::size_t have = 0;
    // A read may return less than asked, so it repeats until the limit or the end of the file.
    // With a limit of 100 and a 30-byte file, the first read gives 30, the next gives 0, and the
    // buffer is cut to 30.
    while (have < limit) {
        const ssize_t n = ::read(fd, out.data() + have, limit - have);
        // An interrupted read transferred nothing and is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        // On this path the buffer still has its full length, so its content means something only
        // when the function returns true.
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(have);
    return true;
}

// The edit's selection as start and end offsets.
std::pair<int, int> selection(HWND edit) {
    // EM_GETSEL packs the start into the low word and the end into the high word: 0x00070003 is
    // the selection from 3 to 7. Each offset has only 16 bits.
    const auto packed = static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
    return {LOWORD(packed), HIWORD(packed)};
}

std::string editText(HWND edit) {
    const int length = GetWindowTextLength(edit);
    // One byte more than the length, because GetWindowText also writes a terminator. The string is
    // then cut to what was really copied.
    std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowText(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

void copySelection(NoteDialog& d, bool cut) {
    const auto [start, end] = selection(d.text.hwnd);
    // An empty selection leaves the clipboard as it is.
    if (start >= end)
        return;
    const std::string all = editText(d.text.hwnd);
    // Both offsets are held within the text, since substr throws when its start lies past the end.
    const auto from = static_cast<std::size_t>(std::min<int>(start, static_cast<int>(all.size())));
    const auto to = static_cast<std::size_t>(std::min<int>(end, static_cast<int>(all.size())));
    const std::string selected = all.substr(from, to - from);
    if (OpenClipboard(d.dialog.hwnd)) {
        EmptyClipboard();
        // The length includes the terminator, which CF_TEXT data must end with.
        SetClipboardData(CF_TEXT, selected.c_str(), selected.size() + 1);
        CloseClipboard();
    }
    if (cut)
        SendMessage(d.text.hwnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
}

// The clipboard's text replaces the selection, cut so that the note stays within its limit.
void pasteText(NoteDialog& d) {
    std::string pasted;
    if (!OpenClipboard(d.dialog.hwnd))
        return;
    // The text is taken into a string of its own so that the clipboard can be closed before the
    // edit is touched.
    const bool read = GetClipboardData(CF_TEXT, pasted);
    CloseClipboard();
    if (!read)
        return;
    // Clipboard data may run on past its terminator; only the text before it may count against the
    // room left.
    pasted.resize(std::strlen(pasted.c_str()));
    const auto [start, end] = selection(d.text.hwnd);
    // The selection is about to be replaced, so its characters free up room. With 50 characters in
    // the note and 10 of them selected, 40 are kept and the paste may use the limit less 40.
    const long kept = static_cast<long>(editText(d.text.hwnd).size()) - std::max(end - start, 0);
    const long room = std::max(static_cast<long>(kLimit) - kept, 0L);
    pasted.resize(std::min(pasted.size(), static_cast<std::size_t>(room)));
    SendMessage(d.text.hwnd, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(pasted.c_str()));
}

void importFile(NoteDialog& d) {
    char fileName[kFileNameSize] = "*.TXT";
    if (!SELFILE(d.dialog.hwnd, 0, fileName, messages().text(msg::kSelectFileToImport), "TXT", 1))
        return;
    std::vector<unsigned char> bytes;
    if (!readFileStart(fileName, kLimit, bytes)) {
        showMessage(msg::kUnableToOpen, MB_OK | MB_ICONSTOP, {fileName});
        return;
    }
    const std::string text = noteTextFromBytes(bytes);
    // Fits because noteTextFromBytes() returns at most kLimit characters, and the buffer has two
    // bytes beyond that.
    std::memcpy(d.working.data(), text.c_str(), text.size() + 1);
    d.text.SetItem(d.working.data());
}

void end(NoteDialog& d, int result) {
    // The text must be fetched before EndDialog, while the edit control is still there to be read.
    if (result == 1)
        d.text.GetItem(d.note->text, static_cast<int>(sizeof d.note->text));
    const HWND hdlg = d.dialog.hwnd;
    EndDialog(hdlg, result);
}

bool NoteDialog::command(int id, WORD, HWND) {
    NoteDialog& d = *this;
    switch (id) {
    case IDOK:
    case note_ids::kMenuExit:
        end(d, 1);
        return true;
    case IDCANCEL:
    case note_ids::kMenuCancel:
        end(d, 0);
        return true;
    case note_ids::kUndo:
        SendMessage(d.text.hwnd, EM_UNDO, 0, 0);
        return true;
    case note_ids::kCut:
    case note_ids::kCopy:
        copySelection(d, id == note_ids::kCut);
        return true;
    case note_ids::kPaste:
        pasteText(d);
        return true;
    case note_ids::kImport:
        importFile(d);
        return true;
    default:
        return false;
    }
}

bool NoteDialog::open() {
    text.Limit(static_cast<int>(kLimit));
    copyText(working.data(), working.size(), note->text);
    text.SetItem(working.data());
    return true;
}

} // namespace

std::string noteTextFromBytes(std::span<const unsigned char> bytes) {
    const std::size_t n = std::min(bytes.size(), kLimit);
    std::string text(reinterpret_cast<const char*>(bytes.data()), n);
    // Cuts at the first NUL, so the bytes "AB", NUL, "CD" become "AB". A text without a NUL keeps
    // its length, because c_str() supplies the terminator.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// A dialog that could not be created also gives 0, so the caller treats it like Cancel.
int openNoteDialog(HWND owner, TransactionNote& note) {
    return DialogBoxParam(shell().resources, "VARNOLT_NOTE", owner, NOTEPROC,
                          reinterpret_cast<LPARAM>(&note)) == 1
               ? 1
               : 0;
}

HWND newestNoteDialog() {
    return openDialogs().newestWindow<NoteDialog>();
}

BOOL NOTEPROC(HWND hdlg, UINT message, WPARAM wParam, LPARAM lParam) {
    return runDialog(hdlg, message, wParam, lParam, makeWithParameter<NoteDialog, TransactionNote>);
}
