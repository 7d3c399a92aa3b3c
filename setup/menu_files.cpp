/*
 * Builds the texts of two desktop entries and a MIME package, writes them under the data folder,
 * and runs the tools that refresh the desktop's caches. The text builders touch no files;
 * writeMenuFiles joins them to their paths and stops at the first failure. updateDesktopDatabases
 * belongs after it, because the tools read what it has written.
 */
#include "setup/menu_files.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "platform/core/files.h"

extern char** environ;

namespace setup {

namespace {

// An argument of an Exec key: quoted, with the characters the desktop entry format reserves
// escaped, and "%" doubled so that it is not taken for a field code.
std::string execArgument(const std::string& path) {
    // For example, /a$b 5% becomes "/a\\$b 5%%", with the outer quotes included so that the space
    // does not split the argument.
    std::string quoted = "\"";
    for (const char c : path) {
        // The quoting rule's backslash, itself escaped by the string rule: "\\\\" in the file
        // stands for one backslash of the path.
        if (c == '\\')
            quoted += "\\\\\\";
        else if (c == '"' || c == '`' || c == '$')
            quoted += "\\\\";
        else if (c == '%')
            quoted += '%';
        // The character itself follows its prefix: a backslash comes out as three plus one, a
        // percent sign as two.
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    // The error is not examined, because without the folder the create below fails and reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    winsys::SafeFileWriter writer;
    return writer.create(path.c_str()) && writer.write(text.data(), text.size()) && writer.commit();
}

// Runs a tool found on PATH and waits for it; a missing tool is not an error.
void runTool(const char* tool, const std::string& argument) {
    std::vector<char*> argv = {const_cast<char*>(tool), const_cast<char*>(argument.c_str()),
                               nullptr};
    pid_t child = 0;
    // A missing tool gives a non-zero result here or, on some systems, a child that exits with
    // 127; both pass silently, as the exit status is not looked at.
    if (::posix_spawnp(&child, tool, nullptr, nullptr, argv.data(), environ) != 0)
        return;
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

// The %f stays outside the quoted argument, so the desktop still replaces it with the file being
// opened.
std::string mainDesktopEntry(const std::string& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Varnolt\n"
           "Icon=varnolt\n"
           "Comment=Household budget and bookkeeping\n"
           "Exec=" +
           execArgument(program) +
           " %f\n"
           "Terminal=false\n"
           "Categories=Office;Finance;\n"
           "MimeType=" +
           std::string(kBudgetMimeType) + ";\n";
}

std::string readMeDesktopEntry(const std::string& readMe) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Read Me\n"
           "Comment=Varnolt's Read Me file\n"
           "Exec=xdg-open " +
           execArgument(readMe) +
           "\n"
           "Terminal=false\n"
           "Categories=Office;Finance;\n";
}

std::string mimePackage() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           std::string(kBudgetMimeType) +
           "\">\n"
           "    <comment>Varnolt budget</comment>\n"
           "    <generic-icon name=\"x-office-spreadsheet\"/>\n"
           "    <glob pattern=\"*.bgt\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool writeMenuFiles(const std::string& data, const std::string& program, std::string& failed,
                    const std::string& root) {
    const std::filesystem::path folder(data);
    // The root is joined as text because the / operator would drop it before an absolute path.
    // With root /tmp/stage and data /usr/share, files go to /tmp/stage/usr/share, while the Read
    // Me entry names /usr/share/doc/varnolt/README.md, its place once installed.
    const std::filesystem::path written(root + data);
    const std::pair<std::filesystem::path, std::string> files[] = {
        {written / "applications" / kMainEntryName, mainDesktopEntry(program)},
        {written / "applications" / kReadMeEntryName,
         readMeDesktopEntry((folder / kReadMeFile).string())},
        {written / "mime" / "packages" / kMimePackageName, mimePackage()},
    };
    // Files written before a failure are left in place.
    for (const auto& [path, text] : files) {
        if (!writeFile(path, text)) {
            failed = path.string();
            return false;
        }
    }
    return true;
}

void updateDesktopDatabases(const std::string& data) {
    const std::filesystem::path folder(data);
    runTool("update-mime-database", (folder / "mime").string());
    runTool("update-desktop-database", (folder / "applications").string());
}

} // namespace setup
