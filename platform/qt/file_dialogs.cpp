/*
 * Answers requests to open or save a file with Qt's file dialog, set up from the OPENFILENAME
 * record and writing the choice back into it. Both entry points go through runDialog, which hands
 * the request to a replacement chooser if one is installed and otherwise sets mode, filters,
 * folder and name before running the dialog. A template with a hook adds the program's own
 * controls below the chooser. After an accepted choice finish fills the record first, and then the
 * hook hears of OK.
 */
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QVBoxLayout>

#include <cstring>
#include <utility>

#include "platform/gui/commdlg.h"
#include "platform/qt/modal.h"
#include "platform/qt/window_system.h"

namespace winsys {

using namespace winsys::qt;

namespace {

// One chooser shared by the whole program, made at first use. While it is empty, runDialog shows
// the Qt dialog.
FileChooser& chooser() {
    static FileChooser c;
    return c;
}

// The filter list's pairs as Qt's name filters: "Budget Files (*.BGT)" with "*.BGT".
QStringList nameFilters(const char* list) {
    QStringList filters;
    if (!list)
        return filters;
    // The list is pairs of null-ended strings closed by an empty one. The pair "Text (*.TXT)" and
    // "*.TXT;*.DOC" comes out as "Text (*.TXT *.txt *.DOC *.doc)".
    const char* p = list;
    while (*p) {
        QString description = toQt(p);
        p += std::strlen(p) + 1;
        // A description with no patterns after it is dropped.
        if (!*p)
            break;
        QString patterns = toQt(p).replace(';', ' ');
        p += std::strlen(p) + 1;
        // File names on DOS were upper case; match either case here.
        QStringList both;
        for (const QString& pattern : patterns.split(' ', Qt::SkipEmptyParts)) {
            both << pattern;
            if (pattern.toLower() != pattern)
                both << pattern.toLower();
        }
        // Qt reads a filter's patterns from its last parenthesised group, so the
        // description's own "(*.BGT)" gives way to the list that matches either case.
        const qsizetype open = description.lastIndexOf('(');
        if (open >= 0 && description.trimmed().endsWith(')'))
            description = description.left(open).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(description, both.join(' '));
    }
    return filters;
}

// Copies the chosen path into the request as GetOpenFileName fills it.
bool finish(OPENFILENAME& ofn, const QString& path) {
    std::string name = fromQt(path);
    // The buffer must hold the path and its closing null. If it is too small, the names and
    // offsets in the record stay as they were.
    if (!ofn.lpstrFile || name.size() + 1 > ofn.nMaxFile)
        return false;
    copyOut(name, ofn.lpstrFile, static_cast<int>(ofn.nMaxFile));
    std::size_t slash = name.find_last_of('/');
    ofn.nFileOffset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
    std::size_t dot = name.find_last_of('.');
    // Both offsets count from the start of the path: "/home/BUDGET.BGT" gives 6 for the name and
    // 13 for the extension. A dot in a folder's name lies before the file name and counts as no
    // extension, which gives 0.
    ofn.nFileExtension =
        static_cast<WORD>(dot == std::string::npos || dot < ofn.nFileOffset ? 0 : dot + 1);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0)
        copyOut(name.substr(ofn.nFileOffset), ofn.lpstrFileTitle,
                static_cast<int>(ofn.nMaxFileTitle));
    return true;
}

BOOL runDialog(OPENFILENAME* ofn, bool save) {
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0)
        return FALSE;
    // A replacement gets the whole request, and its answer is returned as it is; no Qt dialog is
    // made.
    if (chooser())
        return chooser()(*ofn, save);
    ensureApplication();
    QWidget* parent = modalParent(ofn->hwndOwner);

    QString title = ofn->lpstrTitle ? toQt(ofn->lpstrTitle) : QString();
    const DialogTemplate* tmpl = (ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName
                                     ? findDialogTemplate(ofn->hInstance, ofn->lpTemplateName)
                                     : nullptr;
    if (title.isEmpty() && tmpl)
        title = toQt(tmpl->caption);
    QFileDialog dialog(parent, title.isEmpty()
                                   ? (save ? QStringLiteral("Save As") : QStringLiteral("Open"))
                                   : title);
    // The program's own controls go into the dialog's layout further down, which only Qt's widget
    // dialog displays.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile
                            : ((ofn->Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                : QFileDialog::AnyFile));
    if (!(ofn->Flags & OFN_OVERWRITEPROMPT))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList filters = nameFilters(ofn->lpstrFilter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The record counts filters from 1. With 0 or a number past the end, Qt's own choice
        // stands.
        int index = static_cast<int>(ofn->nFilterIndex) - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    if (ofn->lpstrDefExt && *ofn->lpstrDefExt)
        dialog.setDefaultSuffix(toQt(ofn->lpstrDefExt).remove('.'));
    QString initial = toQt(ofn->lpstrFile);
    QFileInfo info(initial);
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir)
        dialog.setDirectory(toQt(ofn->lpstrInitialDir));
    else if (info.isAbsolute() || initial.contains('/'))
        dialog.setDirectory(info.absolutePath());
    // A pattern such as "*.BGT" in the name buffer is no file to select.
    if (!initial.isEmpty() && !initial.contains('*') && !initial.contains('?'))
        dialog.selectFile(info.fileName());

    // The program's own controls of a custom template, with its hook, below the chooser; the
    // template's copies of the chooser's own controls (0x400 to 0x4FF, OK, Cancel, Help) stay
    // hidden, since the chooser shows its own.
    HWND extra = nullptr;
    if (tmpl && (ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook) {
        // The hook serves as the dialog procedure and receives the request as the lParam of
        // WM_INITDIALOG.
        extra = CreateDialogParam(ofn->hInstance, ofn->lpTemplateName, ofn->hwndOwner,
                                  reinterpret_cast<DLGPROC>(ofn->lpfnHook),
                                  reinterpret_cast<LPARAM>(ofn));
        if (Window* w = find(extra); w && w->outer && dialog.layout()) {
            QRect used;
            for (HWND child : childrenOf(extra)) {
                Window* c = find(child);
                if (!c || !c->outer)
                    continue;
                int id = c->id;
                if ((id >= 0x400 && id <= 0x4FF) || id == IDOK || id == IDCANCEL || id == 998)
                    c->outer->hide();
                else
                    used |= c->outer->geometry();
            }
            // Turns the template's window into a plain child widget. Changing the flags hides it,
            // so show() has to follow. Its size runs to the far edge of the controls still shown
            // plus 8 pixels: a right edge of 292 gives a width of 300.
            w->outer->setWindowFlags(Qt::Widget);
            w->outer->setFixedSize(used.right() + 8, used.bottom() + 8);
            dialog.layout()->addWidget(w->outer);
            w->outer->show();
        }
    }
    BOOL result = FALSE;
    if (runModal(dialog, ofn->hwndOwner) == QDialog::Accepted &&
        !dialog.selectedFiles().isEmpty()) {
        // An unknown filter gives -1 here and so 0 in the record, which counts from 1.
        int filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
        ofn->nFilterIndex = static_cast<DWORD>(filterIndex + 1);
        result = finish(*ofn, dialog.selectedFiles().first()) ? TRUE : FALSE;
        // The hook hears of OK before the dialog goes, to take its controls' values.
        if (result && find(extra))
            SendMessage(extra, WM_COMMAND, IDOK, 0);
    }
    // The widget must leave the file dialog before that goes out of scope, as Qt deletes a
    // parent's children with it. DestroyWindow then takes the window down through its own handle.
    if (Window* w = find(extra); w && w->outer)
        w->outer->setParent(nullptr);
    if (extra)
        DestroyWindow(extra);
    return result;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return runDialog(ofn, false);
}
BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return runDialog(ofn, true);
}

// Returns the chooser that was in place, so the caller can put it back later; installing an empty
// one brings back the Qt dialog.
FileChooser installFileChooser(FileChooser replacement) {
    return std::exchange(chooser(), std::move(replacement));
}

} // namespace winsys
