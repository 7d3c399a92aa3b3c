#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// File access for the program's own files. Whole files are read at once; files are written
// beside their final name and put in place only when every byte is on disk, so that a save
// that fails or is cancelled leaves the old file whole.
namespace winsys {

enum class ReadResult { ok, missing, unreadable, tooLarge };

// Reads the whole regular file at `path` (devices, pipes and folders are refused).
ReadResult readWholeFile(const char* path, std::vector<std::uint8_t>& out,
                         std::size_t maxBytes = SIZE_MAX);
// Whether `path` names an existing regular file.
bool fileExists(const char* path);

class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Starts a temporary file in the folder of `path`; false when it cannot be made, or when
    // `path` is a file that may not be written (read-only, or not ours to write). Temporary
    // files that earlier saves left in that folder when they were killed are removed first.
    bool create(const char* path);
    // Appends bytes; false once any write has failed.
    bool write(const void* data, std::size_t size);
    // Flushes, syncs and renames the temporary file over `path`; false when any of it failed
    // (the temporary file is then removed and `path` left as it was).
    bool commit();
    // Removes the temporary file; `path` is left as it was.
    void abandon();

private:
    bool flush();

    int fd_ = -1;
    bool failed_ = false;
    std::string target_;
    std::string temporary_;
    std::vector<std::uint8_t> buffer_;
};

// Test hooks: the nth call of SafeFileWriter::write from now fails (n >= 1; 0 turns it off);
// the next commit fails at `step` (the temporary file is written whole before it).
void failNthFileWrite(long n);
enum class CommitStep { none, sync, close, rename };
void failNextCommit(CommitStep step);

// Removes the temporary files of saves that were killed before they finished, in the folder
// of `path`. A save in progress holds a lock on its temporary file, so that no other program
// takes it for one left behind.
void removeStaleTemporaries(const char* path);

} // namespace winsys
