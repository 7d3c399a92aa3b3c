#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/resources.h"

// Varnolt's resource scripts (".vrc"): readable text holding the string table, menus,
// accelerator tables, dialog templates in dialog units, and references to image files.
// Several scripts may be read into one set; the set is what a library carries.
namespace vrc {

struct ScriptError {
    std::string file;
    int line = 0;
    std::string message;

    // "file:line: message", the form editors and build logs link to.
    std::string text() const;
};

// Reads an image file named by a script; nullopt when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

class ScriptReader {
public:
    explicit ScriptReader(FileReader readFile);

    // Reads one script into the set. `path` names it in errors and anchors the image paths it
    // gives. Stops at the first error; the set then holds what came before it.
    bool read(const std::string& path, const std::string& text);

    const winsys::ResourceSet& resources() const { return set_; }
    const ScriptError& error() const { return error_; }
    // Every image file read so far, for the build's dependency list.
    const std::vector<std::string>& imageFiles() const { return imageFiles_; }

private:
    FileReader readFile_;
    winsys::ResourceSet set_;
    ScriptError error_;
    std::vector<std::string> imageFiles_;
    std::map<std::string, std::vector<winsys::MenuItem>> groups_;
};

} // namespace vrc
