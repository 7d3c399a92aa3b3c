#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"

// Installs a release folder into a prefix: the questions, the free-space check, each file
// expanded and put in place whole, then the menu entries and the .bgt type.
namespace setup {

// Where setup asks, tells and shows its progress: the dialogs, or standard error in batch mode.
class SetupDisplay {
public:
    virtual ~SetupDisplay() = default;
    // A message box with setup's caption; answers IDYES, IDNO, IDCANCEL or IDOK.
    virtual int ask(const std::string& text, winsys::UINT type) = 0;
    virtual void beginProgress(const std::string& title) = 0;
    virtual void showAction(const std::string& text) = 0;
    // The gauge now stands at `percent`; returns true once the user has cancelled.
    virtual bool showProgress(int percent) = 0;
    virtual void endProgress() = 0;
};

struct SetupPlaces {
    std::string source;
    std::string target;
    // SHARED files, the menu entries and the MIME package; empty means target + "/share".
    std::string data;
};

enum class SetupOutcome { completed, endedEarly };

SetupOutcome runInstallation(const SetupPlaces& places, SetupDisplay& display);

// The prefix setup proposes: ~/.local, or /usr/local for root.
std::string defaultTarget();

} // namespace setup
