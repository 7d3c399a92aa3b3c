/*
 * Supplies the text, directory and measuring helpers that the control classes share. The
 * comparisons work on single bytes and ignore case; the list searches and sorted insertion in
 * ListItems are built on them. Directory names and item heights are returned as plain values, with
 * no state kept between calls.
 */
#include "platform/qt/controls/control_kit.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace winsys::qt {

const char* textArg(LPARAM lParam) {
    return lParam ? reinterpret_cast<const char*>(lParam) : "";
}

int compareNoCase(const std::string& a, const std::string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // tolower is undefined for negative values, so a char above 127 must pass through unsigned
        // char.
        int x = std::tolower(static_cast<unsigned char>(a[i]));
        int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text begins the other, the shorter sorts first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           compareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

QString withoutMnemonic(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // Skips the mark and copies the character after it, so "R&&D" gives "R&D". A "&" at the
        // very end is kept.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        out.append(text[i]);
    }
    return out;
}

std::vector<std::string> directoryLines(UINT attributes, const char* pattern) {
    QString wanted = toQt(pattern ? pattern : "*.*");
    QFileInfo info(wanted);
    QDir dir = info.dir();
    QString filter = info.fileName().isEmpty() ? "*" : info.fileName();
    // In Windows "*.*" also matches names without a dot; Qt's filter would demand one.
    if (filter == "*.*")
        filter = "*";
    std::vector<std::string> lines;
    // Files are left out only when both flags are set.
    if (!(attributes & DDL_EXCLUSIVE) || !(attributes & DDL_DIRECTORY)) {
        for (const QString& name :
             dir.entryList(QStringList{filter}, QDir::Files | QDir::CaseSensitive, QDir::Name))
            lines.push_back(fromQt(name));
    }
    if (attributes & DDL_DIRECTORY) {
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDot, QDir::Name))
            lines.push_back("[" + fromQt(name) + "]");
    }
    return lines;
}

int measureItemHeight(Window& window, UINT type, int defaultHeight, int width) {
    MEASUREITEMSTRUCT mis;
    mis.CtlType = type;
    mis.CtlID = static_cast<UINT>(window.id);
    mis.itemWidth = static_cast<UINT>(width);
    mis.itemHeight = static_cast<UINT>(defaultHeight);
    SendMessage(window.parent, WM_MEASUREITEM, static_cast<WPARAM>(window.id),
                reinterpret_cast<LPARAM>(&mis));
    // The parent may overwrite itemHeight; if it does not, the default stands. An answer of 0
    // becomes 1.
    return std::max(1, static_cast<int>(mis.itemHeight));
}

} // namespace winsys::qt
