#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "main/document/budget_file.h"
#include "platform/core/prompts.h"

// What every varnolt-cli command shares: the console's prompt table, a fresh document, and the
// load of a budget file.

// Every box goes to the error stream, or as a "message TEXT" line to the output when a command
// reports its events there. A question takes the answer that carries out what the command line
// asked for without touching anything else: the box's default button, which for the save of a
// budget without transactions is Yes (the output file was named by the user).
class CliPrompts final : public winsys::PromptTable {
public:
    explicit CliPrompts(std::ostream& err) : err_(err) {}

    // From now on, boxes are "message" lines on `out`.
    void reportMessagesTo(std::ostream& out) { events_ = &out; }
    // How many boxes were shown.
    int shown() const { return shown_; }

    int messageBox(winsys::HWND, const char* text, const char*, winsys::UINT type) override;
    void messageBeep(winsys::UINT) override {}
    winsys::LocalTime now() override { return winsys::systemLocalTime(); }
    void setWaitCursor(bool) override {}
    std::unique_ptr<winsys::Progress> beginProgress(const winsys::ProgressRequest&) override {
        return nullptr;
    }

private:
    std::ostream& err_;
    std::ostream* events_ = nullptr;
    int shown_ = 0;
};

// The command is the process's last: sessions leave the document they made for the system,
// which frees a process's memory at once, instead of freeing it record by record.
void endSessionsWithProcess();

// Installs the console table and a fresh document for one command, and puts both back.
class CliSession {
public:
    explicit CliSession(std::ostream& err);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    CliPrompts& prompts() { return *prompts_; }

private:
    CliPrompts* prompts_;
    std::unique_ptr<winsys::PromptTable> previous_;
};

// Loads `path` as the Open command does, keeping user icons whose files are elsewhere; false
// after a line on `err` when it cannot be read.
bool load(const std::string& path, LoadReport& report, std::ostream& err);

// Lists the findings of a load on `err`; false when the load stopped before the end of the
// file, so that what was read is not the budget and must not be taken for it.
bool loadedWhole(const std::string& path, const LoadReport& report, std::ostream& err);
