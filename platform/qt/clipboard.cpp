/*
 * Offers the Windows clipboard calls on top of Qt's clipboard. Between OpenClipboard and
 * CloseClipboard, changes gather in a pending QMimeData in the shared state, and closing hands it
 * to Qt in one piece. Registered formats travel under a MIME type built from their name, and
 * CF_TEXT travels as Qt text.
 */
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <map>

#include "platform/core/text.h"
#include "platform/gui/clipboard.h"
#include "platform/qt/window_system.h"

namespace winsys {

using namespace winsys::qt;

namespace {

struct ClipboardState {
    std::vector<std::string> formats; // registered names, format 0xC000 + index
    HWND openedBy = nullptr;
    bool open = false;
    bool emptied = false;
    // Null until EmptyClipboard or SetClipboardData makes it, and null again after closing.
    std::unique_ptr<QMimeData> pending;
};

ClipboardState& state() {
    static ClipboardState s;
    return s;
}

QString mimeFor(UINT format) {
    auto& formats = state().formats;
    // Testing the lower bound first keeps the unsigned subtraction from wrapping. With two names
    // registered, 0xC001 finds formats[1] and 0xC002 gives an empty string, which callers take as
    // unknown.
    if (format < 0xC000 || format - 0xC000 >= formats.size())
        return {};
    return QStringLiteral("application/x-varnolt-") + toQt(formats[format - 0xC000]);
}

const QMimeData* current() {
    ensureApplication();
    // Pending data comes first, so a program that has emptied or filled the open clipboard reads
    // back its own changes.
    if (state().pending)
        return state().pending.get();
    return QApplication::clipboard()->mimeData();
}

} // namespace

UINT RegisterClipboardFormat(const char* name) {
    if (!name || !*name)
        return 0;
    auto& formats = state().formats;
    // Names that differ in case share one number, and the first spelling goes into the MIME type.
    // The first name gets 0xC000, the second 0xC001.
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (equalNoCase(formats[i], name))
            return static_cast<UINT>(0xC000 + i);
    formats.push_back(name);
    return static_cast<UINT>(0xC000 + formats.size() - 1);
}

BOOL IsClipboardFormatAvailable(UINT format) {
    const QMimeData* data = current();
    if (!data)
        return FALSE;
    if (format == CF_TEXT)
        return data->hasText() ? TRUE : FALSE;
    QString mime = mimeFor(format);
    return !mime.isEmpty() && data->hasFormat(mime) ? TRUE : FALSE;
}

BOOL OpenClipboard(HWND owner) {
    ensureApplication();
    if (state().open)
        return FALSE;
    state().open = true;
    state().openedBy = owner;
    state().emptied = false;
    return TRUE;
}

BOOL CloseClipboard() {
    ClipboardState& s = state();
    if (!s.open)
        return FALSE;
    s.open = false;
    // Qt takes ownership, hence release(). If nothing was emptied or set, the system's clipboard
    // stays untouched.
    if (s.pending)
        QApplication::clipboard()->setMimeData(s.pending.release());
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& s = state();
    if (!s.open)
        return FALSE;
    s.pending = std::make_unique<QMimeData>();
    s.emptied = true;
    return TRUE;
}

BOOL SetClipboardData(UINT format, const void* data, std::size_t size) {
    ClipboardState& s = state();
    if (!s.open || !data)
        return FALSE;
    if (!s.pending) {
        // Without EmptyClipboard the new data joins what is there.
        s.pending = std::make_unique<QMimeData>();
        // setMimeData at closing replaces the whole content, so the formats already there must be
        // copied to survive.
        if (const QMimeData* existing = QApplication::clipboard()->mimeData())
            for (const QString& f : existing->formats())
                s.pending->setData(f, existing->data(f));
    }
    const char* bytes = static_cast<const char*>(data);
    if (format == CF_TEXT) {
        // Text ends at the first NUL or at size, whichever comes first: "ab\0cd" with size 5
        // stores "ab".
        std::size_t length = 0;
        while (length < size && bytes[length] != '\0')
            ++length;
        s.pending->setText(toQt(bytes, static_cast<int>(length)));
        return TRUE;
    }
    QString mime = mimeFor(format);
    if (mime.isEmpty())
        return FALSE;
    s.pending->setData(mime, QByteArray(bytes, static_cast<qsizetype>(size)));
    return TRUE;
}

bool GetClipboardData(UINT format, std::string& out) {
    if (!state().open)
        return false;
    const QMimeData* data = current();
    if (!data)
        return false;
    if (format == CF_TEXT) {
        if (!data->hasText())
            return false;
        out = fromQt(data->text());
        // The terminator counts in the size, so "ab" comes out as 3 bytes. Registered formats
        // below return just their stored bytes.
        out.push_back('\0');
        return true;
    }
    QString mime = mimeFor(format);
    if (mime.isEmpty() || !data->hasFormat(mime))
        return false;
    QByteArray bytes = data->data(mime);
    out.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

} // namespace winsys
