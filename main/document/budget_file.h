#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "main/document/byte_stream.h"
#include "platform/core/types.h"

// The budget file: every record of the budget, each written by its own write operation, in
// the fixed or the compact form. There is no header, count or end marker; a file is read
// record by record until its end.

// Something the loader found wrong with the bytes (the load goes on past each of them).
struct LoadFinding {
    enum Kind {
        cutShort,      // a record ran past the end of the file and was dropped
        skippedBytes,  // bytes that open no known record were skipped
        textCut,       // a text longer than its field was cut to fit
        orphanNote,    // a note with no transaction before it was discarded
        orphanLayout,  // a cheque layout with no account before it was discarded
        unknownReport, // memorized report settings of an unknown kind were dropped
        extraMembers,  // a major category listed more than 20 members
        iconNotLoaded, // a user icon whose file could not be loaded was dropped
        outOfStorage,  // loading stopped: no room (or no id) for another record
    };
    Kind kind;
    std::size_t offset = 0; // where the record (or the run of bytes) begins
    int recordType = 0;
    long count = 0; // bytes skipped, members dropped, texts cut
};

struct LoadOptions {
    // Whether user icons read their icon files (the program); tools without a display keep
    // the records as they are instead.
    bool loadIcons = true;
};

struct LoadReport {
    FileForm form = FileForm::fixed;
    bool cancelled = false;
    std::vector<LoadFinding> findings;
};

// Reads budget bytes into the budget (which the caller has emptied), with the wait cursor,
// the progress display and the messages of a load. A cancel leaves an empty budget. The
// COMPRESS option follows the form of the bytes.
LoadReport loadBudget(const std::uint8_t* data, std::size_t size, const LoadOptions& options = {});

enum class OpenResult { loaded, missing, unreadable };
// Opens a budget file as the Open command does once the user has chosen it: a new budget,
// the path as its file name, the load, and the modified, backup-made and daily-processing
// state cleared. Nothing is changed when the file cannot be read.
OpenResult openBudget(const char* path, const LoadOptions& options = {},
                      LoadReport* report = nullptr);

// Writes the whole budget to `path` in the form COMPRESS chooses; 1 when every byte was
// written, 0 otherwise (each failure has been shown). The old file stays whole unless the
// save succeeds.
int saveBudget(const char* path, winsys::HWND owner);

// The bytes a save would write in `form`.
std::vector<std::uint8_t> encodeBudget(FileForm form);

// Empties the budget; with `openAccountsReport`, asks the frame for the (empty) account
// balance report.
void newBudget(bool openAccountsReport);

// The backup of `path`: its final component's extension replaced by "BAK", or ".BAK" added.
std::string backupName(const std::string& path);
// Saves the budget as the backup of `path`; marks the backup as made whatever happens.
bool backupBudget(const char* path, winsys::HWND owner);
// Makes the backup before the first change after a load, when the CREATEBACKUP option asks
// for one and the budget has a file name.
void backupIfDue(winsys::HWND owner);

// A line of text describing a finding, for tools and logs.
std::string describeFinding(const LoadFinding& finding);
