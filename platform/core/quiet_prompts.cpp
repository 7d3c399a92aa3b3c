/*
 * Supplies a prompt table that prints nothing, takes the default button of each box and reports
 * the time it was built with, so that runs repeat exactly as far as prompts and clock go.
 */
#include "platform/core/quiet_prompts.h"

namespace winsys {

namespace {

class QuietPrompts final : public PromptTable {
public:
    explicit QuietPrompts(const LocalTime& now) : now_(now) {}
    int messageBox(HWND, const char*, const char*, UINT type) override {
        return defaultButton(type);
    }
    void messageBeep(UINT) override {}
    LocalTime now() override { return now_; }
    void setWaitCursor(bool) override {}
    std::unique_ptr<Progress> beginProgress(const ProgressRequest&) override { return nullptr; }

private:
    LocalTime now_;
};

} // namespace

std::unique_ptr<PromptTable> makeQuietPrompts(const LocalTime& now) {
    return std::make_unique<QuietPrompts>(now);
}

} // namespace winsys
