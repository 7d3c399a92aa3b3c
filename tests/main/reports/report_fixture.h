#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "classlib/values/regional_settings.h"
#include "cli/budget_source.h"
#include "main/document/budget_file.h"
#include "main/document/program_state.h"
#include "platform/core/profile.h"

// The report tests' ground: their own WIN.INI with the short date "M/d/yy" and two currency
// digits, the English messages, a fixed today and an empty budget that a test fills from budget
// source text.
class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* shared = std::getenv("VARNOLT_WININI");
        const std::string base = shared && *shared ? shared : "tests-WIN.INI";
        iniPath_ = base + ".reports";
        std::filesystem::remove(iniPath_);
        setenv("VARNOLT_WININI", iniPath_.c_str(), 1);
        winsys::WriteProfileString("intl", "sShortDate", "M/d/yy");
        winsys::WriteProfileString("intl", "iCurrDigits", "2");
        winsys::WriteProfileString("intl", "sDecimal", ".");
        reloadRegionalSettings();
        setToday("2026-07-20");
        resetProgram();
        ASSERT_TRUE(messages().loadDefault());
        newBudget(false);
    }
    void TearDown() override {
        resetProgram();
        unsetenv("VARNOLT_TODAY");
        std::filesystem::remove(iniPath_);
    }

    static void setToday(const std::string& iso) { setenv("VARNOLT_TODAY", iso.c_str(), 1); }

    // Builds the budget from source text; every line must be used.
    void useBudget(const std::string& source) {
        newBudget(false);
        for (const SourceError& error : buildBudgetFromSource(source))
            ADD_FAILURE() << "budget line " << error.line << ": " << error.message;
    }

private:
    std::string iniPath_;
};
