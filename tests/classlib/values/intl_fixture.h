#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "classlib/values/regional_settings.h"
#include "platform/core/profile.h"

// Gives these tests a WIN.INI of their own beside the shared test one, so that the "intl"
// sections they write never change the dates and amounts of other tests running at the same
// time.
class PrivateWinIni : public ::testing::Environment {
public:
    void SetUp() override {
        const char* shared = std::getenv("VARNOLT_WININI");
        path_ = std::string(shared && *shared ? shared : "tests-WIN.INI") + ".values";
        std::filesystem::remove(path_);
        setenv("VARNOLT_WININI", path_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove(path_); }

private:
    std::string path_;
};

// Writes the "intl" keys a test names (and only those) and reads the settings again.
class IntlTest : public ::testing::Test {
protected:
    void useIntl(const char* shortDate, const char* currDigits = "2", const char* decimal = ".") {
        ASSERT_TRUE(winsys::WriteProfileString("intl", nullptr, nullptr));
        const std::pair<const char*, const char*> keys[] = {
            {"sShortDate", shortDate}, {"iCurrDigits", currDigits}, {"sDecimal", decimal}};
        for (const auto& [key, value] : keys) {
            if (value != nullptr) {
                ASSERT_TRUE(winsys::WriteProfileString("intl", key, value));
            }
        }
        reloadRegionalSettings();
    }
    void SetUp() override { useIntl("M/d/yy"); }
};
