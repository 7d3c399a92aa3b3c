/*
 * Prints boxes, titles and actions to standard error and answers from a fixed value, so an
 * installation driven through it never waits for a person.
 */
#include "setup/batch_display.h"

#include <cstdio>

#include "platform/core/prompts.h"
#include "setup/setup_strings.h"

namespace setup {

int BatchDisplay::ask(const std::string& text, winsys::UINT type) {
    std::fprintf(stderr, "%s: %s\n", setupString(kStringSetupCaption), text.c_str());
    switch (type & winsys::MB_TYPEMASK) {
    case winsys::MB_YESNO:
        // With IDNO here, a Cancel answer makes ensureTarget give up.
        return answer_ == winsys::IDCANCEL ? winsys::IDNO : answer_;
    case winsys::MB_YESNOCANCEL:
        return answer_;
    default:
        return winsys::IDOK;
    }
}

void BatchDisplay::beginProgress(const std::string& title) {
    std::fprintf(stderr, "%s\n", title.c_str());
}

void BatchDisplay::showAction(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace setup
