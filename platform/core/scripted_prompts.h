#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/prompts.h"

// A prompt table for tests: it records every box and beep, answers boxes from a queue (the
// default button once the queue is empty), reads a fixed clock, and can cancel a long
// operation at its Nth step.
namespace winsys {

class ScriptedPrompts final : public PromptTable {
public:
    struct Box {
        std::string text;
        std::string caption;
        UINT type = 0;
        int answer = 0;
    };

    struct ProgressRun {
        long total = 0;
        long step = 0;
        std::string caption;
        std::string message;
        long done = 0;
        bool cancelled = false;
        bool ended = false;
    };

    ScriptedPrompts();

    void answerNext(int id) { answers_.push_back(id); }
    void setNow(const LocalTime& now) { now_ = now; }
    void setToday(int year, int month, int day);
    // The increment that brings a progress run to `n` handled objects reports a cancel.
    void cancelProgressAt(long n) { cancelAt_ = n; }

    const std::vector<Box>& boxes() const { return boxes_; }
    const std::vector<UINT>& beeps() const { return beeps_; }
    const std::vector<ProgressRun>& progressRuns() const { return *runs_; }
    int waitCursorDepth() const { return waitDepth_; }
    int unansweredCount() const { return static_cast<int>(answers_.size()); }
    void clear();

    int messageBox(HWND owner, const char* text, const char* caption, UINT type) override;
    void messageBeep(UINT type) override { beeps_.push_back(type); }
    LocalTime now() override { return now_; }
    void setWaitCursor(bool on) override { waitDepth_ += on ? 1 : -1; }
    std::unique_ptr<Progress> beginProgress(const ProgressRequest& request) override;

private:
    std::deque<int> answers_;
    std::vector<Box> boxes_;
    std::vector<UINT> beeps_;
    std::shared_ptr<std::vector<ProgressRun>> runs_;
    LocalTime now_;
    long cancelAt_ = -1;
    int waitDepth_ = 0;
};

// Installs a ScriptedPrompts for the life of a test and puts the previous table back.
class ScopedScriptedPrompts {
public:
    ScopedScriptedPrompts();
    ~ScopedScriptedPrompts();
    ScopedScriptedPrompts(const ScopedScriptedPrompts&) = delete;
    ScopedScriptedPrompts& operator=(const ScopedScriptedPrompts&) = delete;

    ScriptedPrompts& operator*() { return *scripted_; }
    ScriptedPrompts* operator->() { return scripted_; }

private:
    ScriptedPrompts* scripted_;
    std::unique_ptr<PromptTable> previous_;
};

} // namespace winsys
