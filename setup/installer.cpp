/*
 * Carries out one installation as a fixed sequence: read SETUP.INI, refuse bad names, make sure of
 * the target folder, compare free space, copy the listed files, then write the menu entries.
 * Questions, errors and progress go through the SetupDisplay handed in, so the same sequence
 * serves dialogs and batch mode. A failure or a cancellation ends it early, and files already
 * committed stay where they are. The byte counts done_ and total_ last for the whole run and feed
 * the gauge.
 */
#include "setup/installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/prompts.h"
#include "setup/menu_files.h"
#include "setup/setup_ini.h"
#include "setup/setup_strings.h"
#include "setup/szdd.h"

namespace setup {

namespace {

namespace fs = std::filesystem;
using winsys::IDCANCEL;
using winsys::IDYES;

// Also how often the gauge moves and a cancellation is noticed: 10000 bytes go out as 4096, 4096
// and 1808.
constexpr std::size_t kBlockSize = 4096;
// SETUP.INI is a short list; anything larger is not one.
constexpr std::size_t kIniLimit = 1 << 20;

// From askAboutExisting, done means "go ahead and copy"; from copyFile it means the file is in
// place.
enum class Step { done, skipped, stop };

int percentOf(std::uint64_t done, std::uint64_t total) {
    if (total == 0)
        return 100;
    // The clamp holds the gauge at 100 even if more bytes are counted than the list announced;
    // 4096 of 16384 gives 25.
    return static_cast<int>(std::min<std::uint64_t>(done, total) * 100 / total);
}

// The most a shipped file can take for `installed` bytes: the header and one flag byte for
// every eight literals.
std::uint64_t shippedLimit(std::uint64_t installed) {
    // The division rounds down, so 7 bytes give 7 / 8 = 0 although they need a flag byte; the
    // added 16 covers that.
    return installed + installed / 8 + kSzddHeaderSize + 16;
}

class Installation {
public:
    Installation(const SetupPlaces& places, SetupDisplay& display)
        : places_(places), display_(display),
          data_(places.data.empty() ? places.target + "/share" : places.data) {}

    SetupOutcome run();

private:
    void tell(int string, const std::string& argument, winsys::UINT icon) {
        display_.ask(formatSetupString(string, {argument}), winsys::MB_OK | icon);
    }
    bool ensureTarget();
    bool enoughSpace(std::uint64_t required);
    Step copyFile(const ReleaseFile& file);
    Step askAboutExisting(const ReleaseFile& file, const fs::path& source,
                          const fs::path& destination);
    // Returns true once the user has cancelled, so a caller has to act on the result.
    bool advance(std::uint64_t bytes) {
        done_ += bytes;
        return display_.showProgress(percentOf(done_, total_));
    }

    // Held by reference: the caller's places and display must outlive this object.
    const SetupPlaces& places_;
    SetupDisplay& display_;
    std::string data_;
    std::uint64_t done_ = 0;
    std::uint64_t total_ = 0;
};

bool Installation::ensureTarget() {
    std::error_code error;
    if (fs::is_directory(places_.target, error))
        return true;
    const int answer = display_.ask(formatSetupString(kStringCreateDirectory, {places_.target}),
                                    winsys::MB_YESNO | winsys::MB_ICONQUESTION);
    if (answer != IDYES)
        return false;
    fs::create_directories(places_.target, error);
    // Looks at the path again after creating it, because the space check and the copies that
    // follow need a real folder there.
    if (error || !fs::is_directory(places_.target, error)) {
        tell(kStringCannotCreateDirectory, places_.target, winsys::MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool Installation::enoughSpace(std::uint64_t required) {
    struct statvfs info {};
    if (::statvfs(places_.target.c_str(), &info) != 0)
        return true; // the copies themselves will report a full disk
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // make 4096000 bytes. Widening first keeps the product in 64 bits.
    const std::uint64_t available = std::uint64_t{info.f_bavail} * info.f_frsize;
    if (available >= required)
        return true;
    display_.ask(
        formatSetupString(kStringNoSpace, {std::to_string(required), std::to_string(available)}),
        winsys::MB_OK | winsys::MB_ICONSTOP);
    return false;
}

Step Installation::askAboutExisting(const ReleaseFile& file, const fs::path& source,
                                    const fs::path& destination) {
    struct stat existing {};
    // lstat does not follow links, so even a link that points nowhere counts as an existing copy
    // and raises the question.
    if (::lstat(destination.c_str(), &existing) != 0)
        return Step::done;
    struct stat shipped {};
    ::stat(source.c_str(), &shipped);
    // Linux programs carry no version resource: the modification dates decide.
    const auto older = [](const struct timespec& a, const struct timespec& b) {
        // Nanoseconds decide only when the seconds are equal.
        return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
    };
    // The word describes the copy already installed, not the shipped one; equal dates leave it at
    // current.
    int word = kStringCurrent;
    if (older(shipped.st_mtim, existing.st_mtim))
        word = kStringNewer;
    else if (older(existing.st_mtim, shipped.st_mtim))
        word = kStringOlder;
    const int answer =
        display_.ask(formatSetupString(kStringExistingCopy, {setupString(word), file.name,
                                                             destination.parent_path().string()}),
                     winsys::MB_YESNOCANCEL | winsys::MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return Step::stop;
    return answer == IDYES ? Step::done : Step::skipped;
}

// Asks first, so a skipped file is never read, and expands the whole file in memory before opening
// the destination, so an unreadable or damaged shipped file is found before anything is written.
Step Installation::copyFile(const ReleaseFile& file) {
    const fs::path source = fs::path(places_.source) / shippedName(file.name);
    const fs::path destination = fs::path(file.shared ? data_ : places_.target) / file.name;
    display_.showAction(formatSetupString(
        kStringCopying, {source.filename().string(), destination.parent_path().string()}));

    const Step asked = askAboutExisting(file, source, destination);
    if (asked != Step::done)
        return asked;

    std::vector<std::uint8_t> shipped;
    if (winsys::readWholeFile(source.c_str(), shipped, shippedLimit(file.installedSize)) !=
        winsys::ReadResult::ok) {
        tell(kStringCannotOpenFile, source.string(), winsys::MB_ICONEXCLAMATION);
        return Step::stop;
    }
    // Compressed and plain shipped files both take this path; the listed size is handed over along
    // with the bytes.
    const Expanded expanded = expandSzdd(shipped.data(), shipped.size(), file.installedSize);
    if (expanded.result != ExpandResult::ok) {
        tell(kStringCannotOpenFile, source.string(), winsys::MB_ICONEXCLAMATION);
        return Step::stop;
    }

    std::error_code error;
    fs::create_directories(destination.parent_path(), error);
    winsys::SafeFileWriter writer;
    if (error || !writer.create(destination.c_str())) {
        tell(kStringCannotCreateFile, destination.string(), winsys::MB_ICONEXCLAMATION);
        return Step::stop;
    }
    // An empty file runs through no block at all, yet still reaches commit and is created.
    for (std::size_t at = 0; at < expanded.bytes.size(); at += kBlockSize) {
        const std::size_t block = std::min(kBlockSize, expanded.bytes.size() - at);
        if (!writer.write(expanded.bytes.data() + at, block)) {
            writer.abandon();
            tell(kStringCannotCreateFile, destination.string(), winsys::MB_ICONEXCLAMATION);
            return Step::stop;
        }
        // A cancellation in the middle of a file drops that file instead of committing part of it.
        if (advance(block)) {
            writer.abandon();
            return Step::stop;
        }
    }
    // Mode and dates are set by path, so they have to wait until commit has put the new file
    // there.
    if (!writer.commit()) {
        tell(kStringCannotCreateFile, destination.string(), winsys::MB_ICONEXCLAMATION);
        return Step::stop;
    }
    ::chmod(destination.c_str(), file.mode);
    // The installed copy keeps the release's date, so that running setup again finds it current.
    struct stat shippedInfo {};
    if (::stat(source.c_str(), &shippedInfo) == 0) {
        const struct timespec times[2] = {shippedInfo.st_atim, shippedInfo.st_mtim};
        ::utimensat(AT_FDCWD, destination.c_str(), times, 0);
    }
    return Step::done;
}

SetupOutcome Installation::run() {
    const std::string iniPath = places_.source + "/SETUP.INI";
    std::vector<std::uint8_t> bytes;
    if (winsys::readWholeFile(iniPath.c_str(), bytes, kIniLimit) != winsys::ReadResult::ok) {
        tell(kStringCannotOpenFile, iniPath, winsys::MB_ICONEXCLAMATION);
        return SetupOutcome::endedEarly;
    }
    const SetupIni ini =
        readSetupIni(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Checked before the first question and the first write, so one bad name stops the release
    // with nothing changed.
    if (ini.refused) {
        tell(kStringCannotCreateFile, ini.badName, winsys::MB_ICONEXCLAMATION);
        return SetupOutcome::endedEarly;
    }
    if (!ensureTarget())
        return SetupOutcome::endedEarly;
    // Has to be set before the first advance, which divides by it.
    total_ = ini.requiredSpace();
    if (!enoughSpace(total_))
        return SetupOutcome::endedEarly;

    display_.beginProgress(formatSetupString(kStringProgressTitle, {ini.version}));
    for (const ReleaseFile& file : ini.files) {
        // copyFile adds the bytes it really wrote, so the count is put back before the listed size
        // is added. With 1000 done and a file listed at 5000, both a copied and a skipped file end
        // at 6000.
        const std::uint64_t before = done_;
        const Step step = copyFile(file);
        if (step == Step::stop) {
            display_.endProgress();
            return SetupOutcome::endedEarly;
        }
        // A skipped file counts as done; a copied one counts as its listed size.
        done_ = before;
        // Cancelling after the last file is ignored, since nothing is left to copy. Comparing
        // addresses works because file refers to the element inside ini.files.
        if (advance(file.installedSize) && &file != &ini.files.back()) {
            display_.endProgress();
            return SetupOutcome::endedEarly;
        }
    }
    display_.endProgress();

    // The first listed file is the main program, which the menu entry starts; an empty list
    // therefore gets no menu.
    if (!ini.files.empty()) {
        std::string failed;
        const std::string program = (fs::path(places_.target) / ini.files.front().name).string();
        if (!writeMenuFiles(data_, program, failed)) {
            tell(kStringCannotCreateFile, failed, winsys::MB_ICONEXCLAMATION);
            return SetupOutcome::endedEarly;
        }
        updateDesktopDatabases(data_);
    }
    display_.ask(setupString(kStringComplete), winsys::MB_OK | winsys::MB_ICONEXCLAMATION);
    return SetupOutcome::completed;
}

} // namespace

SetupOutcome runInstallation(const SetupPlaces& places, SetupDisplay& display) {
    return Installation(places, display).run();
}

std::string defaultTarget() {
    // The effective user counts, so a run through sudo proposes /usr/local.
    if (::geteuid() == 0)
        return "/usr/local";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local";
}

} // namespace setup
