/*
 * Carries a print job from the program's Escape calls to a PDF file or the system's print service.
 * A printer context owns a PrintJob, whose QPrinter writes PDF in both cases. STARTDOC opens a
 * painter on a working file, drawing reaches it through pagePainter, and NEWFRAME ends a page.
 * ENDDOC then renames the file to the chosen name or submits it with its copies, duplex and colour
 * options. An active painter marks a running job, and without one the page and end calls return
 * SP_ERROR.
 */
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/prompts.h"
#include "platform/gui/commdlg.h"
#include "platform/qt/gdi_dc.h"
#include "platform/qt/printers.h"
#include "platform/qt/window_system.h"

namespace winsys::qt::printers {
namespace {

// The system's print service, reached through the library the platform's printing uses, so
// that printing needs nothing the desktop does not already have.
struct CupsOption {
    // Must keep the layout of the library's cups_option_t, as arrays of it are passed straight in.
    char* name;
    char* value;
};
using CupsPrintFile = int (*)(const char* printer, const char* file, const char* title,
                              int optionCount, CupsOption* options);

// Looked up once and kept, with the library left open because the pointer leads into it. Null when
// library or function is missing; submit then returns 0 and the job is reported as failed.
CupsPrintFile cupsPrintFile() {
    static CupsPrintFile function = [] {
        void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        return library ? reinterpret_cast<CupsPrintFile>(dlsym(library, "cupsPrintFile")) : nullptr;
    }();
    return function;
}

void tellUser(const QString& text) {
    MessageBox(nullptr, fromQt(text).c_str(), "Printing", MB_OK | MB_ICONSTOP);
}

// Asks where the PDF printer writes this job; false when the user declines.
bool askPdfFile(const std::string& documentName, QString& path) {
    std::string initial = documentName.empty() ? std::string("Document") : documentName;
    // The document's name becomes a file name, so "a/b:c" is offered as "a_b_c.pdf".
    for (char& c : initial) {
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?')
            c = '_';
    }
    initial += ".pdf";
    std::vector<char> buffer(4096, '\0');
    // string::copy writes no NUL. Stopping one short of the zeroed buffer's size keeps the text
    // ended.
    initial.copy(buffer.data(), std::min(initial.size(), buffer.size() - 1));
    // The list ends with two NULs, the second being the literal's own.
    static const char filter[] = "PDF Files (*.pdf)\0*.pdf\0";
    OPENFILENAME ofn;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrTitle = "Print to PDF File";
    ofn.lpstrDefExt = "pdf";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetSaveFileName(&ofn) || buffer[0] == '\0')
        return false;
    path = toQt(buffer.data());
    return true;
}

class PrintJob final : public gdi::PrinterBackend {
public:
    PrintJob(const PrinterIdentity& who, const DEVMODE& settings)
        : who_(who), settings_(settings), printer_(QPrinter::HighResolution) {
        // Print service jobs are made as PDF too, and submit sends the finished file.
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setResolution(kPrintDpi);
        // Drawing starts at the corner inside the margins, and pageSize() measures only the area
        // within them.
        printer_.setFullPage(false);
        printer_.setPageLayout(layoutOf(settings));
        printer_.setCreator(QStringLiteral("Varnolt"));
    }

    ~PrintJob() override { abandon(); }
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // The new page is begun by the first drawing after a NEWFRAME, not by NEWFRAME itself. Draw,
    // NEWFRAME, draw, NEWFRAME, ENDDOC thus gives two pages with no blank one at the end.
    QPainter* pagePainter() override {
        if (!painter_.isActive())
            return nullptr;
        if (pageEnded_) {
            printer_.newPage();
            pageEnded_ = false;
        }
        return &painter_;
    }

    QPaintDevice* metricsDevice() override { return &printer_; }
    QSize pageSize() { return {printer_.width(), printer_.height()}; }

    ABORTPROC abortProc = nullptr;

    int startDoc(const char* name, int length) {
        if (painter_.isActive())
            return SP_ERROR;
        // The name's length as given, up to a NUL within it; a count of 0 takes the text to
        // its NUL, held to a printer name's length.
        std::string documentName;
        if (name) {
            const std::size_t most = length > 0 ? static_cast<std::size_t>(length) : 79;
            documentName.assign(name, strnlen(name, most));
        }
        // Asked before any file is made, so declining leaves nothing to tidy up.
        if (who_.pdf) {
            if (!askPdfFile(documentName, output_))
                return SP_USERABORT;
        }
        // The job goes to a file of its own first: beside the chosen file, so that finishing
        // is a rename; in the temporary folder when it is for the print service.
        const QString folder = who_.pdf ? QFileInfo(output_).absolutePath() : QDir::tempPath();
        QTemporaryFile temp(folder + QStringLiteral("/.varnolt-print-XXXXXX.pdf"));
        // The printer writes to the file by name after `temp` is gone, so it must not be deleted
        // with it.
        temp.setAutoRemove(false);
        if (!temp.open()) {
            tellUser(QStringLiteral("The document cannot be written in %1.").arg(folder));
            return SP_OUTOFDISK;
        }
        working_ = temp.fileName();
        // The umask can be read only by setting it, so it is set and put straight back. A mask of
        // 022 gives the document mode 0644.
        temp.close();
        // The temporary file is private to its maker; the finished document gets the mode of
        // any file the user makes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(QFile::encodeName(working_).constData(), 0666 & ~mask);
        printer_.setDocName(toQt(documentName.c_str()));
        printer_.setOutputFileName(working_);
        if (!painter_.begin(&printer_)) {
            // A non-empty working_ means there is a file to delete, so the two go together.
            QFile::remove(working_);
            working_.clear();
            tellUser(QStringLiteral("The document cannot be written in %1.").arg(folder));
            return SP_ERROR;
        }
        pageEnded_ = false;
        return 1;
    }

    // Draw, NEWFRAME, NEWFRAME, draw gives three pages: the second call begins page two, and the
    // later drawing begins page three.
    int newFrame(HDC hdc) {
        if (!painter_.isActive())
            return SP_ERROR;
        // Two page ends in a row leave an empty page between them.
        if (pageEnded_)
            printer_.newPage();
        pageEnded_ = true;
        // The program's abort procedure is asked after each page; a zero answer drops the whole
        // job.
        if (abortProc && !abortProc(hdc, 0)) {
            abandon();
            return SP_APPABORT;
        }
        return 1;
    }

    int abortDoc() {
        if (!painter_.isActive())
            return SP_ERROR;
        abandon();
        return 1;
    }

    int endDoc() {
        if (!painter_.isActive())
            return SP_ERROR;
        // The PDF is complete only once the painter has ended, so this comes before the rename or
        // the submission.
        painter_.end();
        // Emptied here, so that a later abandon() has no file to remove.
        const QString working = std::exchange(working_, QString());
        if (who_.pdf) {
            std::error_code ec;
            // Both names are in one folder, so the rename replaces an existing file in one step,
            // and the old document stays whole until then.
            std::filesystem::rename(fromQt(working), fromQt(output_), ec);
            if (ec) {
                QFile::remove(working);
                tellUser(QStringLiteral("The PDF file %1 could not be written.").arg(output_));
                return SP_ERROR;
            }
            return 1;
        }
        const int sent = submit(working);
        QFile::remove(working);
        if (sent <= 0) {
            tellUser(QStringLiteral("The document could not be sent to the printer %1.")
                         .arg(who_.device));
            return SP_ERROR;
        }
        return 1;
    }

private:
    // Does nothing when no job runs, so the destructor can call it at any time. The painter ends
    // first, since ending it still writes to the file.
    void abandon() {
        if (painter_.isActive())
            painter_.end();
        if (!working_.isEmpty())
            QFile::remove(std::exchange(working_, QString()));
        pageEnded_ = false;
    }

    int submit(const QString& file) {
        CupsPrintFile print = cupsPrintFile();
        if (!print)
            return 0;
        std::vector<std::pair<std::string, std::string>> values;
        values.emplace_back("copies", std::to_string(settings_.dmCopies));
        values.emplace_back("sides", settings_.dmDuplex == DMDUP_VERTICAL ? "two-sided-long-edge"
                                     : settings_.dmDuplex == DMDUP_HORIZONTAL
                                         ? "two-sided-short-edge"
                                         : "one-sided");
        values.emplace_back("print-color-mode",
                            settings_.dmColor == DMCOLOR_MONOCHROME ? "monochrome" : "color");
        // Built only after `values` is complete: the options point into its strings, which move
        // when the vector grows.
        std::vector<CupsOption> options;
        for (auto& [name, value] : values)
            options.push_back({name.data(), value.data()});
        return print(fromQt(who_.device).c_str(), fromQt(file).c_str(),
                     fromQt(printer_.docName()).c_str(), static_cast<int>(options.size()),
                     options.data());
    }

    PrinterIdentity who_;
    DEVMODE settings_;
    QPrinter printer_;
    // Declared after printer_, so it is destroyed first, while its device still exists.
    QPainter painter_;
    // A page end has been reported and the next page is not begun yet.
    bool pageEnded_ = false;
    QString output_;
    QString working_;
};

PrintJob* jobOf(HDC hdc) {
    gdi::DeviceContext* dc = gdi::contextOf(hdc);
    // The cast relies on the printer backend of a context being a PrintJob, as
    // createPrinterContext makes it.
    return dc && dc->printer ? static_cast<PrintJob*>(dc->printer.get()) : nullptr;
}

} // namespace

HDC createPrinterContext(const PrinterIdentity& who, const DEVMODE& settings) {
    auto job = std::make_unique<PrintJob>(who, settings);
    auto dc = std::make_unique<gdi::DeviceContext>();
    dc->kind = DeviceKind::Printer;
    dc->dpiX = kPrintDpi;
    dc->dpiY = kPrintDpi;
    // Read before the job is moved into the context.
    dc->deviceSize = job->pageSize();
    dc->printer = std::move(job);
    return gdi::addContext(std::move(dc));
}

} // namespace winsys::qt::printers

namespace winsys {

using namespace winsys::qt::printers;

int Escape(HDC hdc, int escape, int inCount, const void* in, void*) {
    PrintJob* job = jobOf(hdc);
    // Without a job the printing calls fail with SP_ERROR, and any other escape gives 0, the
    // answer for one that is not supported.
    if (!job)
        return escape == NEWFRAME || escape == STARTDOC || escape == ENDDOC || escape == ABORTDOC ||
                       escape == SETABORTPROC
                   ? SP_ERROR
                   : 0;
    switch (escape) {
    case SETABORTPROC:
        // `in` is the procedure's address itself, not a pointer to it.
        job->abortProc = reinterpret_cast<ABORTPROC>(const_cast<void*>(in));
        return 1;
    case STARTDOC:
        return job->startDoc(static_cast<const char*>(in), inCount);
    case NEWFRAME:
        return job->newFrame(hdc);
    case ABORTDOC:
        return job->abortDoc();
    case ENDDOC:
        return job->endDoc();
    default:
        return 0;
    }
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
    PrintJob* job = jobOf(hdc);
    if (!job)
        return SP_ERROR;
    job->abortProc = proc;
    return 1;
}

} // namespace winsys
