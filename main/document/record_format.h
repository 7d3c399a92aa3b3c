#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "main/document/byte_stream.h"

class Account;
class Category;
class MajorCategory;
class TransactionBase;
class FutureTransaction;
class UserIcon;
class PayeeName;
class ReportParameters;
struct CheckLayout;

// Where a record's bytes go when it is written.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when the bytes could not be written.
    virtual bool write(const std::uint8_t* data, std::size_t size) = 0;
};

// What a record's write operation is given: the form to write and where to.
class RecordWriter {
public:
    RecordWriter(FileForm form, ByteSink& sink) : form_(form), sink_(sink) {}
    FileForm form() const { return form_; }
    // Sends the record's bytes; 0 when written, 1 on a write error.
    int send(const ByteWriter& bytes) {
        return sink_.write(bytes.bytes().data(), bytes.size()) ? 0 : 1;
    }

private:
    FileForm form_;
    ByteSink& sink_;
};

// The byte layouts of the records, each beginning with its record type. Accounts are written
// as type 12; type 1, the account before it had interest fields, is only read.
void encodeAccount(ByteWriter& out, FileForm form, const Account& account);
void encodeCheckLayout(ByteWriter& out, const CheckLayout& layout);
void encodeCategory(ByteWriter& out, FileForm form, const Category& category);
void encodeMajorCategory(ByteWriter& out, FileForm form, const MajorCategory& major);
// Types 3 and 4 share their layout.
void encodeTransaction(ByteWriter& out, FileForm form, std::uint8_t type,
                       const TransactionBase& transaction);
void encodeNote(ByteWriter& out, const char* text);
void encodeFuture(ByteWriter& out, FileForm form, const FutureTransaction& future);
void encodeReport(ByteWriter& out, const ReportParameters& settings);
void encodeUserIcon(ByteWriter& out, const UserIcon& icon);
void encodePayee(ByteWriter& out, const PayeeName& payee);

// The readers take the bytes after the record type.
void decodeAccount(RecordReader& in, FileForm form, bool olderForm, Account& account);
void decodeCheckLayout(RecordReader& in, CheckLayout& layout);
void decodeCategory(RecordReader& in, FileForm form, Category& category);
// Ids beyond the 20th are read and dropped; `dropped` counts them.
void decodeMajorCategory(RecordReader& in, FileForm form, MajorCategory& major, int& dropped);
// A memorized transaction in the fixed form gets an empty date and time.
void decodeTransaction(RecordReader& in, FileForm form, bool memorized,
                       TransactionBase& transaction);
// `text` holds at least Transaction::kMaxNote + 1 bytes.
void decodeNote(RecordReader& in, char* text, std::size_t size);
void decodeFuture(RecordReader& in, FileForm form, FutureTransaction& future);
// Null for a report kind outside 1..6 (its kind and title have been read); `kind` is the
// kind that was read.
std::unique_ptr<ReportParameters> decodeReport(RecordReader& in, int& kind);
void decodeUserIcon(RecordReader& in, UserIcon& icon);
void decodePayee(RecordReader& in, PayeeName& payee);
