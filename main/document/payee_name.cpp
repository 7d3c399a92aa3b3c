/*
 * Fills a remembered payee text, compares it exactly with a given text, and encodes the record
 * into a byte buffer for the writer to send.
 */
#include "main/document/payee_name.h"

#include <cstring>

#include "main/document/record_format.h"
#include "main/document/text_field.h"

PayeeName::PayeeName(const char* text) {
    copyText(name, text);
}

void PayeeName::setDescription(const char* text) {
    copyText(name, text);
}

bool PayeeName::matches(const char* text, const Date*) const {
    return text && std::strcmp(name, text) == 0;
}

int PayeeName::write(RecordWriter& out) const {
    ByteWriter bytes;
    encodePayee(bytes, *this);
    return out.send(bytes);
}
