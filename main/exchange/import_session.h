#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "main/exchange/imported_transaction.h"

class Transaction;

// Adds what the readers found to the open budget, asking the user through the prompt table
// and the entry dialogs: duplicates, unknown accounts and categories, and every dropped record.

// Answers given without asking (the command line): IDYES, IDNO or IDCANCEL; 0 asks the user.
struct ImportAnswers {
    int duplicate = 0;
    int unknownName = 0;
};

struct ImportTally {
    int added = 0;
    int duplicatesSkipped = 0;
    // Records and lines dropped for a field, a refused name, or the end of the file.
    int notImported = 0;
    // The user (or an answer) stopped the import, or the file names no account.
    bool stopped = false;
    // Nothing was read: no delimiter, or a required column heading missing.
    bool refused = false;
};

class ImportSession {
public:
    explicit ImportSession(const ImportAnswers& answers = {}) : answers_(answers) {}

    enum class Result { added, notAdded, stop };
    // Posts and inserts `transaction` (made in the record store) unless it duplicates the
    // description and date of a posted one; then the user may edit it, skip it or stop.
    Result addImportedTransaction(Transaction& transaction);

    enum class Lookup { found, declined, stop };
    // The account named `name`, or one created after the question about record `record`.
    Lookup account(int record, const std::string& name, std::int16_t& id);
    // The simple category named `name` (a new one gets `kind`). A major category's name is
    // declined: transactions never point at a major category.
    Lookup category(int record, const std::string& name, std::int16_t kind, std::int16_t& id);

    // "Record #%i invalid - %s field is missing or invalid" with column `column` (a
    // DelimitedColumn), and the record counted as not imported.
    void dropped(int record, int column);

    // A transaction in the record store with the values read; null after "Insufficient
    // Storage", which stops the import.
    Transaction* make(const ImportedTransaction& values);

    ImportTally tally;

private:
    Lookup create(int record, bool isAccount, const std::string& name, std::int16_t kind,
                  std::int16_t& id);

    ImportAnswers answers_;
};

// The three imports. Each shows its messages, makes the backup copy when one is due, and
// shows its closing message. `path` names the source in the progress display (null: the
// clipboard).
ImportTally importExportFile(const std::uint8_t* data, std::size_t size,
                             const ImportAnswers& answers = {});
// `delimiter` 0: the first comma or tab of the text.
ImportTally importDelimitedText(const char* text, std::size_t size, char delimiter,
                                const char* path, const ImportAnswers& answers = {});
// `chosenAccount` 0: the file's account blocks name the accounts.
ImportTally importQif(const char* text, std::size_t size, std::int16_t chosenAccount,
                      const char* path, const ImportAnswers& answers = {});
