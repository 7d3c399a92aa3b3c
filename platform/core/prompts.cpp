/*
 * Routes message boxes, beeps, the clock and progress displays through one table that can be
 * replaced while the program runs. The free functions ask `prompts()` for the table on each call,
 * so a newly installed one takes effect at the next call. The table sits in `slot()`, which starts
 * out with a console version that needs no screen.
 */
#include "platform/core/prompts.h"

#include <cstdio>
#include <utility>

namespace winsys {

namespace {

const char* buttonsOf(UINT type) {
    // Types outside the six known ones read as "OK", in step with `defaultButton`, so the printed
    // buttons fit the answer.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return "OK/Cancel";
    case MB_ABORTRETRYIGNORE:
        return "Abort/Retry/Ignore";
    case MB_YESNOCANCEL:
        return "Yes/No/Cancel";
    case MB_YESNO:
        return "Yes/No";
    case MB_RETRYCANCEL:
        return "Retry/Cancel";
    default:
        return "OK";
    }
}

} // namespace

int defaultButton(UINT type) {
    // Rows follow the MB_ type values 0 to 5, columns the default-button number. Two-button rows
    // repeat their second button, so MB_DEFBUTTON3 on Yes/No gives IDNO.
    static constexpr int kButtons[][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL}};
    UINT kind = type & MB_TYPEMASK;
    if (kind > MB_RETRYCANCEL)
        kind = MB_OK;
    UINT which = (type & MB_DEFMASK) >> 8;
    // MB_YESNOCANCEL | MB_DEFBUTTON2 is 0x0103: row 3, column 1, IDNO. A button number above 2
    // falls back to the first.
    return kButtons[kind][which > 2 ? 0 : which];
}

namespace {

// Without a screen: every box goes to standard error and takes its default button, the
// answer a user who pressed Enter would have given.
class ConsolePrompts final : public PromptTable {
public:
    int messageBox(HWND, const char* text, const char* caption, UINT type) override {
        int answer = defaultButton(type);
        std::fprintf(stderr, "%s: %s [%s]\n", caption ? caption : "", text ? text : "",
                     buttonsOf(type));
        return answer;
    }
    void messageBeep(UINT) override {}
    LocalTime now() override { return systemLocalTime(); }
    void setWaitCursor(bool) override {}
    std::unique_ptr<Progress> beginProgress(const ProgressRequest&) override { return nullptr; }
};

std::unique_ptr<PromptTable>& slot() {
    static std::unique_ptr<PromptTable> table = makeConsolePrompts();
    return table;
}

} // namespace

std::unique_ptr<PromptTable> makeConsolePrompts() {
    return std::make_unique<ConsolePrompts>();
}

PromptTable& prompts() {
    return *slot();
}

std::unique_ptr<PromptTable> installPrompts(std::unique_ptr<PromptTable> table) {
    if (!table)
        table = makeConsolePrompts();
    // The first call builds the console table in `slot()` and hands that back, so the result can
    // be reinstalled.
    return std::exchange(slot(), std::move(table));
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    return prompts().messageBox(owner, text, caption, type);
}

BOOL MessageBeep(UINT type) {
    prompts().messageBeep(type);
    return TRUE;
}

} // namespace winsys
