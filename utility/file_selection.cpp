/*
 * Fills one OPENFILENAME for either common dialog and passes back that dialog's result.
 */
#include "utility/file_selection.h"

#include "platform/gui/commdlg.h"

using namespace winsys;

BOOL SELFILE(HWND owner, WORD, char* fileName, const char* title, const char* defaultExtension,
             int open) {
    if (!fileName)
        return FALSE;
    OPENFILENAME ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFile = fileName;
    ofn.nMaxFile = kFileNameSize;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = defaultExtension;
    // The must-exist flags go with opening only, since a save may name a new file.
    ofn.Flags =
        OFN_HIDEREADONLY | (open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : OFN_OVERWRITEPROMPT);
    return open ? GetOpenFileName(&ofn) : GetSaveFileName(&ofn);
}
