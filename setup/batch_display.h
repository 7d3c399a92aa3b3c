#pragma once

#include "setup/installer.h"

namespace setup {

// Setup without questions: every box is written to standard error and answered with the
// answer given on the command line (Yes/No boxes take No for Cancel; OK boxes take OK).
class BatchDisplay final : public SetupDisplay {
public:
    explicit BatchDisplay(int answer) : answer_(answer) {}

    int ask(const std::string& text, winsys::UINT type) override;
    void beginProgress(const std::string& title) override;
    void showAction(const std::string& text) override;
    bool showProgress(int) override { return false; }
    void endProgress() override {}

private:
    int answer_;
};

} // namespace setup
