// The export file reader over any bytes: never a read past them, and every transaction it
// returns was read whole.
#include <cstdint>
#include <cstdlib>

#include "main/exchange/export_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ExportFileContents read = readExportFile(data, size);
    for (const ImportedTransaction& t : read.transactions)
        if (t.endOffset > size || t.note.size() > Transaction::kMaxNote ||
            t.description.size() > kImportDescriptionLength)
            std::abort();
    return 0;
}
