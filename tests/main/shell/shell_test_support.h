/*
 * Points VARNOLT_WININI at a fresh temporary file for the lifetime of an object, then restores the
 * variable and deletes the file. Process id and counter together make each name distinct among
 * running tests.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

// A WIN.INI of the test's own, so that test programs run side by side never share one.
class ScopedWinIni {
public:
    explicit ScopedWinIni(const std::string& text = {}) {
        path_ = std::filesystem::temp_directory_path() /
                ("varnolt-shell-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++) +
                 ".INI");
        write(text);
        old_ = std::getenv("VARNOLT_WININI") ? std::getenv("VARNOLT_WININI") : "";
        ::setenv("VARNOLT_WININI", path_.c_str(), 1);
    }
    ~ScopedWinIni() {
        ::setenv("VARNOLT_WININI", old_.c_str(), 1);
        // The error code keeps remove from throwing inside a destructor.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // A copy would delete the same file and restore the variable a second time.
    ScopedWinIni(const ScopedWinIni&) = delete;
    ScopedWinIni& operator=(const ScopedWinIni&) = delete;

    // Opening truncates the file, so the text replaces everything that was there.
    void write(const std::string& text) const { std::ofstream(path_) << text; }
    std::string text() const {
        std::ifstream in(path_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path_;
    std::string old_;
};
