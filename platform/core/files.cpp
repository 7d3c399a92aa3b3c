#include "platform/core/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winsys {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

constexpr char kTemporaryPrefix[] = ".varnolt-save-";
constexpr std::size_t kTemporarySuffix = 6; // mkstemp's XXXXXX

struct WriteFault {
    long countdown = 0;
    CommitStep commitStep = CommitStep::none;
};

WriteFault& writeFault() {
    static WriteFault fault;
    return fault;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file a save replaces: the target of a link, so that the link keeps pointing at the
// budget.
std::string resolvedTarget(const char* path) {
    char resolved[PATH_MAX];
    struct stat info {};
    if (::lstat(path, &info) == 0 && S_ISLNK(info.st_mode) && ::realpath(path, resolved))
        return resolved;
    return path;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether `target`, when it exists, is a file this program may replace: the owner's read-only
// permission counts as Windows' read-only attribute did, even for a user whom the system would
// let write.
bool mayReplace(const std::string& target) {
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0)
        return false;
    return ::access(target.c_str(), W_OK) == 0;
}

} // namespace

void failNthFileWrite(long n) {
    writeFault().countdown = n;
}

void failNextCommit(CommitStep step) {
    writeFault().commitStep = step;
}

void removeStaleTemporaries(const char* path) {
    const std::string folder = folderOf(resolvedTarget(path));
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int folderFd = ::dirfd(dir);
    const std::size_t prefix = sizeof kTemporaryPrefix - 1;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, kTemporaryPrefix, prefix) != 0 ||
            std::strlen(name) != prefix + kTemporarySuffix)
            continue;
        const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat info {};
        // A save that is still writing holds the lock; one that was killed left it free.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(folderFd, name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

ReadResult readWholeFile(const char* path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
    out.clear();
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::missing : ReadResult::unreadable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadResult::unreadable;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return ReadResult::tooLarge;
    }
    // Read straight into place, in the size the file had when opened; a file that grows
    // meanwhile is read to its end all the same.
    std::size_t size = 0;
    out.resize(static_cast<std::size_t>(info.st_size) + 1);
    for (;;) {
        if (size == out.size())
            out.resize(out.size() + kBufferSize);
        const ssize_t n = ::read(fd, out.data() + size, out.size() - size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            out.clear();
            return ReadResult::unreadable;
        }
        if (n == 0)
            break;
        size += static_cast<std::size_t>(n);
        if (size > maxBytes) {
            ::close(fd);
            out.clear();
            return ReadResult::tooLarge;
        }
    }
    ::close(fd);
    out.resize(size);
    return ReadResult::ok;
}

bool fileExists(const char* path) {
    struct stat info {};
    return path && ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

SafeFileWriter::~SafeFileWriter() {
    abandon();
}

bool SafeFileWriter::create(const char* path) {
    abandon();
    failed_ = false;
    target_ = resolvedTarget(path);
    if (!mayReplace(target_))
        return false;
    removeStaleTemporaries(target_.c_str());
    std::string pattern = folderOf(target_) + "/" + kTemporaryPrefix + "XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0)
        return false;
    temporary_ = pattern;
    // Held until the file is renamed or removed: the mark of a save in progress.
    ::flock(fd_, LOCK_EX);
    // The new file gets the old one's permissions, or the usual ones for a new file.
    struct stat info {};
    mode_t mode;
    if (::stat(target_.c_str(), &info) == 0) {
        mode = info.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);
    buffer_.clear();
    buffer_.reserve(kBufferSize);
    return true;
}

bool SafeFileWriter::write(const void* data, std::size_t size) {
    WriteFault& fault = writeFault();
    if (fault.countdown > 0 && --fault.countdown == 0)
        failed_ = true;
    if (fd_ < 0 || failed_)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (buffer_.size() + size > kBufferSize && !flush())
        return false;
    if (size >= kBufferSize) {
        if (!writeAll(fd_, bytes, size))
            failed_ = true;
        return !failed_;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
}

bool SafeFileWriter::flush() {
    if (!buffer_.empty() && !writeAll(fd_, buffer_.data(), buffer_.size()))
        failed_ = true;
    buffer_.clear();
    return !failed_;
}

bool SafeFileWriter::commit() {
    if (fd_ < 0)
        return false;
    CommitStep& fault = writeFault().commitStep;
    const CommitStep failing = fault;
    fault = CommitStep::none;
    bool ok = !failed_ && flush() && ::fsync(fd_) == 0 && failing != CommitStep::sync;
    // A second handle keeps the lock until the rename, so that the file is never taken for
    // one a killed save left.
    const int lock = ::dup(fd_);
    ok = ::close(fd_) == 0 && failing != CommitStep::close && ok;
    fd_ = -1;
    if (ok)
        ok = failing != CommitStep::rename && ::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (lock >= 0)
        ::close(lock);
    if (!ok)
        ::unlink(temporary_.c_str());
    temporary_.clear();
    return ok;
}

void SafeFileWriter::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    buffer_.clear();
}

} // namespace winsys
