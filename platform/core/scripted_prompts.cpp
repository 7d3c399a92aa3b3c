/*
 * Stands in for the real prompts in tests by answering from a queue and recording what was asked.
 * Each progress run is a record in a vector shared by the table and its progress objects, so tests
 * can read the outcome afterwards. A scoped installer swaps the table in and out.
 */
#include "platform/core/scripted_prompts.h"

#include <cstdio>

namespace winsys {

namespace {

class ScriptedProgress final : public Progress {
public:
    ScriptedProgress(std::shared_ptr<std::vector<ScriptedPrompts::ProgressRun>> runs,
                     std::size_t index, long cancelAt)
        : runs_(std::move(runs)), index_(index), cancelAt_(cancelAt) {}
    ~ScriptedProgress() override { run().ended = true; }

    // The cancel is sticky: with cancelAt_ 3, steps of 2 return false at 2, then true at 4 and
    // after. A negative cancelAt_ never cancels.
    bool increment(long n) override {
        auto& r = run();
        r.done += n;
        if (cancelAt_ >= 0 && r.done >= cancelAt_)
            r.cancelled = true;
        return r.cancelled;
    }
    void pumpMessages() override {}

private:
    ScriptedPrompts::ProgressRun& run() { return (*runs_)[index_]; }

    std::shared_ptr<std::vector<ScriptedPrompts::ProgressRun>> runs_;
    // An index, because a later beginProgress may reallocate the vector and would invalidate a
    // reference.
    std::size_t index_;
    long cancelAt_;
};

} // namespace

ScriptedPrompts::ScriptedPrompts()
    : runs_(std::make_shared<std::vector<ProgressRun>>()), now_(systemLocalTime()) {}

void ScriptedPrompts::setToday(int year, int month, int day) {
    LocalTime t{};
    char iso[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
    // A date that fails to parse leaves the clock unchanged.
    if (parseIsoDate(iso, t)) {
        t.hour = 12;
        now_ = t;
    }
}

void ScriptedPrompts::clear() {
    answers_.clear();
    boxes_.clear();
    beeps_.clear();
    runs_->clear();
}

int ScriptedPrompts::messageBox(HWND, const char* text, const char* caption, UINT type) {
    int answer = defaultButton(type);
    // Queued answers are not checked against the buttons in type.
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    boxes_.push_back({text ? text : "", caption ? caption : "", type, answer});
    return answer;
}

std::unique_ptr<Progress> ScriptedPrompts::beginProgress(const ProgressRequest& request) {
    runs_->push_back({request.total, request.step, request.caption ? request.caption : "",
                      request.message ? request.message : "", 0, false, false});
    return std::make_unique<ScriptedProgress>(runs_, runs_->size() - 1, cancelAt_);
}

ScopedScriptedPrompts::ScopedScriptedPrompts() {
    auto table = std::make_unique<ScriptedPrompts>();
    // Taken before the move empties table.
    scripted_ = table.get();
    previous_ = installPrompts(std::move(table));
}

ScopedScriptedPrompts::~ScopedScriptedPrompts() {
    installPrompts(std::move(previous_));
}

} // namespace winsys
