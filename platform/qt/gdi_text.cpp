/*
 * Measures and draws text for a GDI device context through Qt. The public calls look up the live
 * context, take its Qt font, measure in device pixels and hand lengths back in logical units.
 * TextOut and ExtTextOut share textOut, which places one run by the context's alignment and, with
 * TA_UPDATECP, moves its current position. DrawText goes another way: it splits the text into
 * lines, then either measures them or paints them inside a rectangle. Colours and background mode
 * come from the context's state.
 */
#include <QFontMetrics>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/qt/gdi_dc.h"
#include "platform/qt/gdi_objects.h"
#include "platform/qt/window_system.h"

namespace winsys {

using namespace winsys::qt::gdi;

namespace {

// Fonts need the application's font database; without an application there is no text.
DeviceContext* textContext(HDC hdc) {
    return QGuiApplication::instance() ? contextOf(hdc) : nullptr;
}

QFontMetrics metricsFor(DeviceContext* dc, const QFont& font) {
    QPaintDevice* device = dc->metricsDevice();
    return device ? QFontMetrics(font, device) : QFontMetrics(font);
}

// Rounds to the nearest logical unit: 25 pixels at a scale of 2 give 12.5 and so 13. The scale's
// sign is dropped, so a mirrored axis still yields positive lengths, and a scale of 0 is not
// divided by.
int toLogicalX(const DeviceContext* dc, double device) {
    const double s = std::abs(dc->scaleX());
    return static_cast<int>(std::lround(s == 0 ? device : device / s));
}

int toLogicalY(const DeviceContext* dc, double device) {
    const double s = std::abs(dc->scaleY());
    return static_cast<int>(std::lround(s == 0 ? device : device / s));
}

// A negative count means the text runs to its terminating zero. Otherwise count is an upper limit,
// and a zero byte ends the text sooner: 10 with "abc" gives 3.
int textLength(const char* text, int count) {
    if (!text)
        return 0;
    if (count < 0)
        return static_cast<int>(std::strlen(text));
    return static_cast<int>(strnlen(text, static_cast<std::size_t>(count)));
}

// Where the text's left end and baseline fall for the context's alignment, in device pixels.
QPoint placeText(const DeviceContext* dc, QPoint reference, int width, const QFontMetrics& m) {
    // Each direction is a field of several bits and must be masked and compared whole. TA_CENTER
    // contains the bit of TA_RIGHT, so a single-bit test would take centred text for
    // right-aligned.
    const UINT align = dc->state.textAlign;
    int left = reference.x();
    if ((align & TA_CENTER) == TA_CENTER)
        left -= width / 2;
    else if ((align & TA_CENTER) == TA_RIGHT)
        left -= width;
    // By default the reference is the top of the text cell. With y 100, ascent 12 and descent 3
    // the baseline is 112; TA_BASELINE gives 100 and TA_BOTTOM 97.
    int baseline = reference.y() + m.ascent();
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = reference.y();
    else if ((align & TA_BASELINE) == TA_BOTTOM)
        baseline = reference.y() - m.descent();
    return {left, baseline};
}

// The text's reference point, taking the current position when the alignment says so, which
// then moves past the text.
QPoint referencePoint(DeviceContext* dc, int x, int y, int logicalWidth) {
    if (!(dc->state.textAlign & TA_UPDATECP))
        return dc->toDevice(x, y);
    // Copied before the move, since this text still starts from the old position. Centred text
    // leaves the position where it is.
    const POINT cp = dc->state.current;
    const UINT h = dc->state.textAlign & TA_CENTER;
    if (h == TA_LEFT)
        dc->state.current.x += logicalWidth;
    else if (h == TA_RIGHT)
        dc->state.current.x -= logicalWidth;
    return dc->toDevice(cp.x, cp.y);
}

// Draws glyphs at device positions: each character at its own advance when `advances` is
// given (device pixels), else as one run.
void drawRun(QPainter& p, QPoint origin, const QString& text, const std::vector<int>* advances) {
    if (!advances) {
        p.drawText(origin, text);
        return;
    }
    int x = origin.x();
    for (qsizetype i = 0; i < text.size(); ++i) {
        p.drawText(QPoint(x, origin.y()), QString(text.at(i)));
        x += (*advances)[static_cast<std::size_t>(i)];
    }
}

BOOL textOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
             const int* dx) {
    DeviceContext* dc = textContext(hdc);
    if (!dc || count < 0 || (!text && count > 0))
        return FALSE;
    const int n = textLength(text, count);
    const QString s = qt::toQt(text, n);
    const QFont font = dc->qtFont();
    const QFontMetrics m = metricsFor(dc, font);

    std::vector<int> advances;
    int width = 0;
    if (dx) {
        for (int i = 0; i < n; ++i) {
            // Each advance is rounded by itself and the width is their sum, so background and
            // alignment match where drawRun puts the glyphs. Three advances of 5 at a scale of 1.5
            // become 8 each, 24 in all; rounding the total would give 23.
            const int d = static_cast<int>(std::lround(dx[i] * std::abs(dc->scaleX())));
            advances.push_back(d);
            width += d;
        }
    } else {
        width = m.horizontalAdvance(s);
    }
    const QPoint reference = referencePoint(dc, x, y, toLogicalX(dc, width));
    const QPoint origin = placeText(dc, reference, width, m);

    PainterScope p(dc);
    if (!p)
        return FALSE;
    QRect clip;
    if (rect) {
        // The rectangle is filled before the text background and the glyphs, or it would cover
        // them. The clip set after it holds for both of those.
        clip = dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
        if (options & ETO_OPAQUE)
            p->fillRect(clip, colorOf(dc->state.bkColor));
        if (options & ETO_CLIPPED)
            p->setClipRect(clip, Qt::IntersectClip);
    }
    if (dc->state.bkMode == OPAQUE && n > 0)
        p->fillRect(QRect(origin.x(), origin.y() - m.ascent(), width, m.ascent() + m.descent()),
                    colorOf(dc->state.bkColor));
    p->setFont(font);
    p->setPen(colorOf(dc->state.textColor));
    p->setBackgroundMode(Qt::TransparentMode);
    drawRun(*p, origin, s, dx ? &advances : nullptr);
    return TRUE;
}

// One line of DrawText: its text, and the position of the character that a "&" marked.
struct TextLine {
    QString text;
    qsizetype mnemonic = -1;
};

// Replaces each tab by spaces until the text reaches the next stop, measured from the start of the
// line. With an average width of 6 the stops are 48 pixels apart, so text 50 wide is padded to at
// least 96.
QString expandTabs(const QString& line, const QFontMetrics& m) {
    if (!line.contains(u'\t'))
        return line;
    const int stop = std::max(1, m.averageCharWidth() * 8);
    QString out;
    for (QChar c : line) {
        if (c != u'\t') {
            out.append(c);
            continue;
        }
        const int w = m.horizontalAdvance(out);
        const int target = (w / stop + 1) * stop;
        do
            out.append(u' ');
        while (m.horizontalAdvance(out) < target);
    }
    return out;
}

std::vector<TextLine> layoutLines(const QString& source, UINT format, int width,
                                  const QFontMetrics& m) {
    std::vector<TextLine> lines;
    QString text;
    qsizetype mnemonic = -1;
    // Prefix characters: "&&" is an ampersand, "&x" underlines x.
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (!(format & DT_NOPREFIX) && c == u'&') {
            // Only the first marker sets the mnemonic; later single ones, and one at the very end,
            // are just dropped. "Save && E&xit" becomes "Save & Exit" with mnemonic 8, the index
            // of the x in the stripped text.
            if (i + 1 < source.size() && source.at(i + 1) == u'&') {
                text.append(u'&');
                ++i;
            } else if (i + 1 < source.size() && mnemonic < 0) {
                mnemonic = text.size();
            }
            continue;
        }
        text.append(c);
    }

    QStringList paragraphs;
    if (format & DT_SINGLELINE) {
        QString flat = text;
        flat.replace(u'\r', u' ').replace(u'\n', u' ');
        paragraphs << flat;
    } else {
        QString normal = text;
        // The pair is replaced first, or "\r\n" would count as two line ends. Empty paragraphs are
        // kept, so blank lines take up height and empty text still gives one line.
        normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        paragraphs = normal.split(u'\n');
    }

    qsizetype offset = 0;
    for (const QString& raw : paragraphs) {
        const qsizetype paragraphStart = offset;
        offset += raw.size() + 1;
        const QString para = (format & DT_EXPANDTABS) ? expandTabs(raw, m) : raw;
        auto mnemonicIn = [&](qsizetype start, qsizetype length) {
            const qsizetype at = mnemonic - paragraphStart - start;
            return at >= 0 && at < length ? at : -1;
        };
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || width <= 0) {
            lines.push_back({para, mnemonicIn(0, para.size())});
            continue;
        }
        // Break between words; a word wider than the rectangle stands alone on its line.
        qsizetype start = 0;
        // The test is <= so that an empty paragraph still yields its line. With characters 10 wide
        // and a width of 60, "one two three" overflows at the o of "two", goes back to the space
        // at 3 and gives "one", then "two", then "three".
        while (start <= para.size()) {
            qsizetype end = start;
            qsizetype lastBreak = -1;
            while (end < para.size()) {
                if (para.at(end) == u' ')
                    lastBreak = end;
                if (m.horizontalAdvance(para.mid(start, end - start + 1)) > width &&
                    lastBreak > start) {
                    end = lastBreak;
                    break;
                }
                ++end;
            }
            lines.push_back({para.mid(start, end - start), mnemonicIn(start, end - start)});
            if (end >= para.size())
                break;
            start = end;
            // The spaces at a break belong to neither line, and trailing ones do not start a line
            // of their own.
            while (start < para.size() && para.at(start) == u' ')
                ++start;
            if (start >= para.size())
                break;
        }
    }
    return lines;
}

} // namespace

BOOL TextOut(HDC hdc, int x, int y, const char* text, int count) {
    return textOut(hdc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int* dx) {
    return textOut(hdc, x, y, options, rect, text, count, dx);
}

int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format) {
    DeviceContext* dc = textContext(hdc);
    if (!dc || !rect || !text)
        return 0;
    const QString source = qt::toQt(text, textLength(text, count));
    const QFont font = dc->qtFont();
    const QFontMetrics m = metricsFor(dc, font);
    const QRect box = dc->toDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    const std::vector<TextLine> lines = layoutLines(source, format, box.width(), m);
    const int lineHeight = m.ascent() + m.descent();
    const int total = lineHeight * static_cast<int>(lines.size());

    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const TextLine& line : lines)
            widest = std::max(widest, m.horizontalAdvance(line.text));
        // Measuring paints nothing and changes only right and bottom. Wrapped text of several
        // lines keeps the width it was broken to; in the other cases the right edge moves to fit
        // the widest line, inwards or outwards.
        const bool grow = lines.size() <= 1 || !(format & DT_WORDBREAK);
        const QPoint corner =
            dc->toLogical(box.left() + (grow ? widest : box.width()), box.top() + total);
        rect->right = corner.x();
        rect->bottom = corner.y();
        return toLogicalY(dc, total);
    }

    int top = box.top();
    if (format & DT_SINGLELINE) {
        // For a box from 0 with height 30 and a line of 16, centring gives 7 and the bottom 14.
        // The + 1 is there because QRect::bottom() is the last row inside the box.
        if (format & DT_VCENTER)
            top = box.top() + (box.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = box.bottom() + 1 - lineHeight;
    }

    PainterScope p(dc);
    if (!p)
        return 0;
    if (!(format & DT_NOCLIP))
        p->setClipRect(box, Qt::IntersectClip);
    p->setFont(font);
    p->setBackgroundMode(Qt::TransparentMode);
    const QColor textColor = colorOf(dc->state.textColor);
    for (const TextLine& line : lines) {
        const int w = m.horizontalAdvance(line.text);
        int left = box.left();
        if (format & DT_CENTER)
            left = box.left() + (box.width() - w) / 2;
        else if (format & DT_RIGHT)
            left = box.right() + 1 - w;
        if (dc->state.bkMode == OPAQUE && w > 0)
            p->fillRect(QRect(left, top, w, lineHeight), colorOf(dc->state.bkColor));
        p->setPen(textColor);
        const int baseline = top + m.ascent();
        p->drawText(QPoint(left, baseline), line.text);
        // The underline covers just the marked character, ending one pixel before the next, and
        // lies at least one pixel below the baseline.
        if (line.mnemonic >= 0) {
            const int x0 = left + m.horizontalAdvance(line.text.left(line.mnemonic));
            const int x1 = x0 + m.horizontalAdvance(line.text.at(line.mnemonic));
            const int y = baseline + std::max(1, m.underlinePos());
            p->drawLine(x0, y, x1 - 1, y);
        }
        top += lineHeight;
    }
    return toLogicalY(dc, total);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out) {
    DeviceContext* dc = textContext(hdc);
    if (!dc || !out)
        return FALSE;
    const Font* font = fontObjectOf(dc->state.font);
    const QFont qfont = dc->qtFontFor(font);
    const QFontMetrics m = metricsFor(dc, qfont);
    TEXTMETRIC tm;
    tm.tmAscent = toLogicalY(dc, m.ascent());
    tm.tmDescent = toLogicalY(dc, m.descent());
    // Added up from the rounded parts, so that height equals ascent plus descent at any scale.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading =
        std::max(0, tm.tmHeight - toLogicalY(dc, std::max(0, qfont.pixelSize())));
    tm.tmExternalLeading = toLogicalY(dc, std::max(0, m.leading()));
    tm.tmAveCharWidth = toLogicalX(dc, m.averageCharWidth());
    // The widest character of the 8-bit character set, not of the whole face (which can
    // hold glyphs many times wider than any the program can show).
    int widest = 0;
    for (int c = 0x20; c <= 0xFF; ++c) {
        const char ch = static_cast<char>(c);
        widest = std::max(widest, m.horizontalAdvance(qt::toQt(&ch, 1)));
    }
    tm.tmMaxCharWidth = toLogicalX(dc, widest);
    tm.tmWeight = qfont.weight();
    tm.tmItalic = qfont.italic() ? 1 : 0;
    tm.tmUnderlined = qfont.underline() ? 1 : 0;
    tm.tmStruckOut = qfont.strikeOut() ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    // QFontInfo describes the font Qt really matched, where the QFont holds only what was asked
    // for.
    const bool fixed = QFontInfo(qfont).fixedPitch();
    // As Windows reports it: the low bit set means a variable pitch; 4 marks an outline font.
    tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 4 | (fixed ? FF_MODERN : FF_SWISS));
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = dc->dpiX;
    tm.tmDigitizedAspectY = dc->dpiY;
    *out = tm;
    return TRUE;
}

// The height is that of the font's cell whatever the text, so an empty string measures 0 wide but
// a full line high.
BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* out) {
    DeviceContext* dc = textContext(hdc);
    if (!dc || !out || count < 0 || (!text && count > 0))
        return FALSE;
    const QFontMetrics m = metricsFor(dc, dc->qtFont());
    const QString s = qt::toQt(text, textLength(text, count));
    out->cx = toLogicalX(dc, m.horizontalAdvance(s));
    out->cy = toLogicalY(dc, m.ascent() + m.descent());
    return TRUE;
}

} // namespace winsys
