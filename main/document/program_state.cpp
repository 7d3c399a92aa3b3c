/*
 * Keeps the one program state behind a function-local pointer and passes the document's requests
 * for message boxes, menu commands and dialogs to the installed hooks. The first program() call
 * builds the state, and so does the first call after resetProgram(), so a reference taken before a
 * reset must not be used after it.
 */
#include "main/document/program_state.h"

#include <memory>

#include "platform/core/prompts.h"

namespace {

std::unique_ptr<ProgramState>& state() {
    static std::unique_ptr<ProgramState> instance;
    return instance;
}

} // namespace

// Numbers live outside the program state, so a part type keeps its slot index across
// resetProgram().
std::size_t ProgramParts::nextIndex() {
    static std::size_t next = 0;
    return next++;
}

void ProgramParts::clear() {
    while (!order_.empty()) {
        // Moved out first: a part's destructor may still reach the others.
        std::shared_ptr<void> gone = std::move(parts_[order_.back()]);
        // Popped before the part ends, so a part made meanwhile lands at the back and this loop
        // ends it too.
        order_.pop_back();
        gone.reset();
    }
    parts_.clear();
}

ProgramState& program() {
    auto& instance = state();
    if (!instance)
        instance = std::make_unique<ProgramState>();
    return *instance;
}

void resetProgram() {
    state().reset();
}

int showMessage(int number, winsys::UINT type, std::initializer_list<MessageArg> args) {
    return showText(formatMessage(messages().text(number), args), type);
}

int showText(const std::string& text, winsys::UINT type) {
    winsys::MessageBeep(type & winsys::MB_ICONMASK);
    return winsys::MessageBox(frame().window, text.c_str(), messages().text(msg::kCaption), type);
}

void sendFrameCommand(int command) {
    if (frame().sendCommand)
        frame().sendCommand(command);
}

int openRecordDialog(const char* templateName, BudgetRecord& record, winsys::HWND owner) {
    if (!dialogs().editRecord)
        return 0;
    return dialogs().editRecord(owner ? owner : frame().window, templateName, record);
}
