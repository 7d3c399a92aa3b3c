#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Reading the PDF printer's files back with poppler's tools.

inline QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A field of pdfinfo's answer ("Pages:", "Title:", "Page size:"), trimmed.
inline QString pdfInfo(const QString& pdf, const QString& field) {
    for (const QString& line : runTool("pdfinfo", {pdf}).split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed();
    }
    return {};
}

inline QString pdfPageText(const QString& pdf, int page) {
    return runTool("pdftotext",
                   {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
}
