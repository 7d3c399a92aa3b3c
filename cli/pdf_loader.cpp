#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include "cli/chart_output.h"
#include "cli/commands.h"
#include "cli/pdf_output.h"
#include "main/document/program_state.h"

#ifndef VARNOLT_PDF_MODULE_FROM_BINDIR
#define VARNOLT_PDF_MODULE_FROM_BINDIR "../lib/varnolt"
#endif
#ifndef VARNOLT_BUILD_PDF_MODULE_DIR
#define VARNOLT_BUILD_PDF_MODULE_DIR "."
#endif

namespace {

constexpr char kModuleFile[] = "varnolt-pdf.so";

// Where the module may be, by fixed paths only: beside the program (the build folder), in the
// program's library folder relative to it (installed), and in the build folder that made this
// code (tests, which run from other folders).
std::vector<std::string> moduleCandidates() {
    std::vector<std::string> paths;
    std::array<char, 4096> exe{};
    if (const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size() - 1); n > 0) {
        const std::string program(exe.data(), static_cast<std::size_t>(n));
        if (const auto slash = program.rfind('/'); slash != std::string::npos) {
            const std::string folder = program.substr(0, slash + 1);
            paths.push_back(folder + kModuleFile);
            paths.push_back(folder + VARNOLT_PDF_MODULE_FROM_BINDIR + "/" + kModuleFile);
        }
    }
    paths.push_back(std::string(VARNOLT_BUILD_PDF_MODULE_DIR) + "/" + kModuleFile);
    return paths;
}

} // namespace

namespace {

// The drawing module, opened once; null after a line on `err` when it cannot be loaded. It is
// never closed: the Qt application it makes lives until the program ends.
void* openDrawingModule(std::ostream& err) {
    void* module = nullptr;
    std::string why;
    for (const std::string& candidate : moduleCandidates()) {
        if (module)
            break;
        if (::access(candidate.c_str(), R_OK) != 0)
            continue;
        module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            why = ::dlerror();
    }
    if (!module) {
        err << "varnolt-cli: the PDF output (" << kModuleFile << ") cannot be loaded";
        if (!why.empty())
            err << ": " << why;
        err << '\n';
    }
    return module;
}

} // namespace

void* pdfModuleEntry(const char* entry, std::ostream& err) {
    void* module = openDrawingModule(err);
    if (!module)
        return nullptr;
    void* found = ::dlsym(module, entry);
    if (!found)
        err << "varnolt-cli: the PDF output (" << kModuleFile << ") cannot be loaded: " << entry
            << " is missing\n";
    return found;
}

int printReportPdf(const ReportItems& items, const std::string& path, std::ostream& err) {
    auto* print = reinterpret_cast<int (*)(const PdfRequest*)>(pdfModuleEntry(kPdfEntry, err));
    if (!print)
        return kExitUnreadable;
    const PdfRequest request{&items, path.c_str(), messages().text(msg::kReportDocumentName), &err};
    return print(&request);
}

int drawChart(const ChartRequest& request, std::ostream& err) {
    auto* draw = reinterpret_cast<int (*)(const ChartRequest*)>(pdfModuleEntry(kChartEntry, err));
    if (!draw)
        return kExitUnreadable;
    return draw(&request);
}
