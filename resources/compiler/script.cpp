/*
 * Turns the text of resource scripts into menus, dialogs, accelerator tables, strings and images
 * in a ResourceSet. ScriptReader::read lets the Lexer cut the whole text into tokens, then a
 * Parser walks them by recursive descent and adds each finished resource to the set. The set and
 * the menu groups outlive a single read, so later scripts build on earlier ones; remember has to
 * run before Parser::script for name clashes between scripts to be noticed. Errors in a script are
 * thrown as a Failure with a line number, and read turns that into a ScriptError and a false
 * result.
 */
#include "resources/compiler/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace vrc {
namespace {

using namespace winsys;

struct NamedValue {
    std::string_view name;
    DWORD value;
};

// Parser::style looks for an exact match here, capitals included. A name may stand for several
// bits or for none: NOT WS_CAPTION clears both WS_BORDER and WS_DLGFRAME, while SS_LEFT, being 0,
// changes nothing.
constexpr NamedValue kStyles[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED},
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZE", WS_MINIMIZE},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_MAXIMIZE", WS_MAXIMIZE},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"DS_ABSALIGN", DS_ABSALIGN},
    {"DS_SYSMODAL", DS_SYSMODAL},
    {"DS_LOCALEDIT", DS_LOCALEDIT},
    {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"DS_NOIDLEMSG", DS_NOIDLEMSG},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON},
    {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"BS_USERBUTTON", BS_USERBUTTON},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_OWNERDRAW", BS_OWNERDRAW},
    {"BS_LEFTTEXT", BS_LEFTTEXT},
    {"ES_LEFT", ES_LEFT},
    {"ES_CENTER", ES_CENTER},
    {"ES_RIGHT", ES_RIGHT},
    {"ES_MULTILINE", ES_MULTILINE},
    {"ES_UPPERCASE", ES_UPPERCASE},
    {"ES_LOWERCASE", ES_LOWERCASE},
    {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"ES_NOHIDESEL", ES_NOHIDESEL},
    {"ES_OEMCONVERT", ES_OEMCONVERT},
    {"ES_READONLY", ES_READONLY},
    {"ES_WANTRETURN", ES_WANTRETURN},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_ICON", SS_ICON},
    {"SS_BLACKRECT", SS_BLACKRECT},
    {"SS_GRAYRECT", SS_GRAYRECT},
    {"SS_WHITERECT", SS_WHITERECT},
    {"SS_BLACKFRAME", SS_BLACKFRAME},
    {"SS_GRAYFRAME", SS_GRAYFRAME},
    {"SS_WHITEFRAME", SS_WHITEFRAME},
    {"SS_SIMPLE", SS_SIMPLE},
    {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
    {"SS_NOPREFIX", SS_NOPREFIX},
    {"LBS_NOTIFY", LBS_NOTIFY},
    {"LBS_SORT", LBS_SORT},
    {"LBS_NOREDRAW", LBS_NOREDRAW},
    {"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
    {"LBS_OWNERDRAWFIXED", LBS_OWNERDRAWFIXED},
    {"LBS_OWNERDRAWVARIABLE", LBS_OWNERDRAWVARIABLE},
    {"LBS_HASSTRINGS", LBS_HASSTRINGS},
    {"LBS_USETABSTOPS", LBS_USETABSTOPS},
    {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
    {"LBS_MULTICOLUMN", LBS_MULTICOLUMN},
    {"LBS_WANTKEYBOARDINPUT", LBS_WANTKEYBOARDINPUT},
    {"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL},
    {"LBS_DISABLENOSCROLL", LBS_DISABLENOSCROLL},
    {"LBS_STANDARD", LBS_STANDARD},
    {"CBS_SIMPLE", CBS_SIMPLE},
    {"CBS_DROPDOWN", CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {"CBS_OWNERDRAWFIXED", CBS_OWNERDRAWFIXED},
    {"CBS_OWNERDRAWVARIABLE", CBS_OWNERDRAWVARIABLE},
    {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
    {"CBS_OEMCONVERT", CBS_OEMCONVERT},
    {"CBS_SORT", CBS_SORT},
    {"CBS_HASSTRINGS", CBS_HASSTRINGS},
    {"CBS_NOINTEGRALHEIGHT", CBS_NOINTEGRALHEIGHT},
    {"CBS_DISABLENOSCROLL", CBS_DISABLENOSCROLL},
    {"SBS_HORZ", SBS_HORZ},
    {"SBS_VERT", SBS_VERT},
    {"BSS_GROUP", BSS_GROUP},
    {"BSS_HDIP", BSS_HDIP},
    {"BSS_VDIP", BSS_VDIP},
    {"BSS_HBUMP", BSS_HBUMP},
    {"BSS_VBUMP", BSS_VBUMP},
    {"BSS_RGROUP", BSS_RGROUP},
};

// The short forms of the common controls: the class and the style each adds to WS_CHILD and
// WS_VISIBLE.
struct ControlKind {
    std::string_view keyword;
    std::string_view className;
    // Part of the starting value for the control's style, so a NOT in the script can take any of
    // it away again.
    DWORD style;
};

// CHECKBOX and RADIOBUTTON give the automatic button types, which change their own check mark. A
// script that wants plain BS_CHECKBOX has to write CONTROL with the class and style.
constexpr ControlKind kControlKinds[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP},
    {"ICON", "STATIC", SS_ICON},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP},
    {"CHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP},
    {"RADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", "LISTBOX", LBS_NOTIFY | WS_BORDER | WS_VSCROLL},
    {"COMBOBOX", "COMBOBOX", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
    {"SCROLLBAR", "SCROLLBAR", SBS_HORZ},
};

// Standard class names are kept in capitals so that the window system compares them plainly.
constexpr std::string_view kStandardClasses[] = {"BUTTON",  "EDIT",     "STATIC",
                                                 "LISTBOX", "COMBOBOX", "SCROLLBAR"};

struct KeyName {
    std::string_view name;
    WORD key;
};

// The names are in capitals because Parser::key raises the script's text before comparing. Several
// spellings share one code, such as INS and INSERT with 0x2D. Letters, digits and F1 to F12 are
// not listed, since key() computes their codes.
constexpr KeyName kKeys[] = {
    {"BACKSPACE", 0x08}, {"TAB", 0x09},    {"ENTER", 0x0D},  {"ESC", 0x1B},    {"SPACE", 0x20},
    {"PGUP", 0x21},      {"PGDN", 0x22},   {"END", 0x23},    {"HOME", 0x24},   {"LEFT", 0x25},
    {"UP", 0x26},        {"RIGHT", 0x27},  {"DOWN", 0x28},   {"INS", 0x2D},    {"DEL", 0x2E},
    {"INSERT", 0x2D},    {"DELETE", 0x2E}, {"ESCAPE", 0x1B}, {"PAGEUP", 0x21}, {"PAGEDOWN", 0x22},
};

// Width and height in pixels for an icon or cursor when neither the script nor the file gives a
// size; a bitmap in that position is an error instead.
constexpr int kDefaultIconSide = 32;

using MenuGroups = std::map<std::string, std::vector<MenuItem>>;

// Folds names for comparisons that ignore case. The cast to unsigned char matters: toupper is
// undefined for negative values, which a plain char above 0x7F can be.
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

enum class TokenKind { End, Word, Number, Text, LeftBrace, RightBrace, Bar };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // the word, or the string's value
    // Wide enough for all the lexer lets through, from -0xFFFFFFFF to 0xFFFFFFFF; the parser
    // narrows it after a range check of its own.
    long long number = 0;
    int line = 0;
};

// Words a token for the "found ..." part of an error message. Numbers come out in decimal however
// they were written, so 0x10 reads as number 16.
std::string describe(const Token& t) {
    switch (t.kind) {
    case TokenKind::End:
        return "end of file";
    case TokenKind::Word:
        return "'" + t.text + "'";
    case TokenKind::Number:
        return "number " + std::to_string(t.number);
    case TokenKind::Text:
        return "text \"" + t.text + "\"";
    case TokenKind::LeftBrace:
        return "'{'";
    case TokenKind::RightBrace:
        return "'}'";
    case TokenKind::Bar:
        return "'|'";
    }
    return "token";
}

// Raised inside the parser only; ScriptReader::read turns it into a ScriptError.
struct Failure {
    int line;
    std::string message;
};

// Holds a view of the text, not a copy, so the string passed in has to outlive the lexer. The
// tokens own their text and may outlive both.
class Lexer {
public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // A list that is returned ends with exactly one End token, and an empty text gives just that
    // one. The parser relies on this: it does not step past End, so its peek() needs no bounds
    // check.
    std::vector<Token> tokens() {
        std::vector<Token> out;
        for (;;) {
            Token t = next();
            out.push_back(t);
            if (t.kind == TokenKind::End)
                return out;
        }
    }

private:
    [[noreturn]] void fail(const std::string& message) const { throw Failure{line_, message}; }

    bool more() const { return pos_ < text_.size(); }
    // Gives NUL beyond the end, so looking ahead needs no check by the caller. A NUL inside the
    // text looks the same, so loops that must tell the two apart ask more().
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }

    void skipBlanksAndComments() {
        while (more()) {
            char c = peek();
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                // The carriage return counts as a blank, so a file with CRLF line ends gets the
                // same line numbers as one with plain line feeds.
                ++pos_;
            } else if (c == '#' || (c == '/' && peek(1) == '/')) {
                // Stops at the line break, not after it, so that the first branch of the loop
                // still counts the line.
                while (more() && peek() != '\n')
                    ++pos_;
            } else {
                return;
            }
        }
    }

    Token next() {
        skipBlanksAndComments();
        Token t;
        // Taken after the blanks are skipped, so it is the line the token itself stands on. Error
        // messages use it, and styleFollows compares it between neighbouring tokens.
        t.line = line_;
        // The token still has its default kind, End.
        if (!more())
            return t;
        const char c = peek();
        if (c == '{' || c == '}' || c == '|') {
            ++pos_;
            t.kind = c == '{' ? TokenKind::LeftBrace
                              : (c == '}' ? TokenKind::RightBrace : TokenKind::Bar);
            return t;
        }
        if (c == '"') {
            t.kind = TokenKind::Text;
            t.text = quoted();
            return t;
        }
        // A minus counts only with a digit right behind it: "-5" is one number, while "- 5" fails
        // on the minus as an unexpected character.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '-' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
            t.kind = TokenKind::Number;
            t.number = number();
            return t;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            t.kind = TokenKind::Word;
            // The case is kept and the parser compares words exactly, so keywords and style names
            // have to be written in capitals.
            while (more() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_'))
                t.text += text_[pos_++];
            return t;
        }
        fail(std::string("unexpected character '") + c + "'");
    }

    long long number() {
        const bool negative = peek() == '-';
        if (negative)
            ++pos_;
        int base = 10;
        // std::from_chars does not accept a 0x prefix, even in base 16, so it is stepped over
        // here.
        if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
            base = 16;
            pos_ += 2;
        }
        const std::size_t start = pos_;
        // Takes letters along with digits, so that a slip such as 12ab is one bad number, refused
        // because from_chars stops at the 'a', instead of the number 12 followed by a word.
        while (more() && std::isalnum(static_cast<unsigned char>(peek())))
            ++pos_;
        long long value = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        auto [end, ec] = std::from_chars(first, last, value, base);
        // The limit is 32 unsigned bits, enough for a style with the top bit set: 0x80000000
        // passes and 0x100000000 fails. A bare 0x has no digits and fails too.
        if (ec != std::errc() || end != last || first == last || value > 0xFFFFFFFFLL)
            fail("invalid number '" + std::string(first, last) + "'");
        return negative ? -value : value;
    }

    // Starts on the opening quote and ends just past the closing one, returning the value with its
    // escapes replaced. A text cannot continue on the next line, not even after a backslash,
    // because a line break there is an unknown escape.
    std::string quoted() {
        const int startLine = line_;
        ++pos_;
        std::string out;
        for (;;) {
            if (!more() || peek() == '\n')
                throw Failure{startLine, "text not closed by '\"' on its line"};
            char c = text_[pos_++];
            if (c == '"')
                return out;
            if (c == '\0')
                fail("a text cannot hold a NUL character");
            if (c != '\\') {
                out += c;
                continue;
            }
            // At the end of the file NUL stands in for the missing character and ends up as an
            // unknown escape.
            char e = more() ? text_[pos_++] : '\0';
            switch (e) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case '\\':
                out += '\\';
                break;
            case '"':
                out += '"';
                break;
            // Takes exactly two digits, so \x41B is the byte 4 * 16 + 1 = 65, 'A', followed by a
            // plain 'B'. At the end of the file peek() gives NUL, which is no digit, so the loop
            // fails instead of running on.
            case 'x': {
                int value = 0;
                for (int i = 0; i < 2; ++i) {
                    char h = peek();
                    if (!std::isxdigit(static_cast<unsigned char>(h)))
                        fail("'\\x' needs two hexadecimal digits");
                    value =
                        value * 16 + (std::isdigit(static_cast<unsigned char>(h))
                                          ? h - '0'
                                          : std::toupper(static_cast<unsigned char>(h)) - 'A' + 10);
                    ++pos_;
                }
                if (value == 0)
                    fail("a text cannot hold a NUL character");
                out += static_cast<char>(value);
                break;
            }
            default:
                fail(std::string("unknown escape '\\") + e + "'");
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
};

// The natural size of an image: an SVG root's width and height attributes, or a PNG header.
std::optional<std::pair<int, int>> imageSize(const std::string& bytes, ImageFormat format) {
    // In a PNG, the 8-byte signature, a 4-byte length and the 4-byte chunk name come before the
    // width at offset 16 and the height at 20, so 24 bytes are the least that hold both. The
    // signature is not tested here; readImage does that before it calls.
    if (format == ImageFormat::Png) {
        if (bytes.size() < 24)
            return std::nullopt;
        // PNG stores numbers with the high byte first: 00 00 01 00 is 256. The casts keep bytes
        // above 0x7F from being sign-extended and spoiling the other bits.
        auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) |
                   (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) |
                   static_cast<unsigned char>(bytes[at + 3]);
        };
        return std::pair<int, int>(be32(16), be32(20));
    }
    const auto start = bytes.find("<svg");
    if (start == std::string::npos)
        return std::nullopt;
    const auto end = bytes.find('>', start);
    // Cut down to the root's opening tag, so that the width of an element inside the drawing is
    // not taken for the width of the whole.
    const std::string tag = bytes.substr(start, end == std::string::npos ? end : end - start);
    auto attribute = [&](std::string_view name) -> int {
        // The leading blank keeps stroke-width="2" from being read as the width.
        const std::string key = " " + std::string(name) + "=\"";
        const auto at = tag.find(key);
        if (at == std::string::npos)
            return 0;
        int value = 0;
        auto first = tag.data() + at + key.size();
        // Reading stops at the first character that does not belong to a whole number, so "24px"
        // gives 24 and "16.5" gives 16. Without digits the value stays 0, which counts below as no
        // size, just like a missing attribute.
        std::from_chars(first, tag.data() + tag.size(), value);
        return value;
    };
    const int w = attribute("width");
    const int h = attribute("height");
    if (w <= 0 || h <= 0)
        return std::nullopt;
    return std::pair<int, int>(w, h);
}

// Reads the tokens front to back with one token of lookahead; a resource's method starts right
// after its keyword. References to tokens stay valid during the parse because tokens_ does not
// change after construction. The set, the groups, the file reader and the list of image files are
// held by reference and must outlive the parser.
class Parser {
public:
    Parser(std::vector<Token> tokens, ResourceSet& set, MenuGroups& groups,
           const std::string& folder, const FileReader& readFile,
           std::vector<std::string>& imageFiles)
        : tokens_(std::move(tokens)), set_(set), groups_(groups), folder_(folder),
          readFile_(readFile), imageFiles_(imageFiles) {}

    // Resources may come in any order, except that a group has to stand before its first use.
    // Whatever a resource leaves unread is taken for the next keyword, so a misplaced option is
    // reported here as an unknown one.
    void script() {
        while (peek().kind != TokenKind::End) {
            const Token& t = expect(TokenKind::Word, "a resource keyword");
            if (t.text == "STRINGTABLE")
                stringTable();
            else if (t.text == "MENU")
                menu();
            else if (t.text == "GROUP")
                group();
            else if (t.text == "ACCELERATORS")
                accelerators();
            else if (t.text == "DIALOG")
                dialog();
            else if (t.text == "BITMAP")
                image(ImageKind::Bitmap);
            else if (t.text == "ICON")
                image(ImageKind::Icon);
            else if (t.text == "CURSOR")
                image(ImageKind::Cursor);
            else if (t.text == "BUTTON")
                button();
            else
                fail(t, "unknown resource keyword " + describe(t));
        }
    }

private:
    [[noreturn]] void fail(const Token& at, const std::string& message) const {
        throw Failure{at.line, message};
    }

    const Token& peek() const { return tokens_[pos_]; }
    // End is returned but not stepped over, so a further call at the end of the file gets End
    // again and pos_ stays inside the list.
    const Token& take() {
        const Token& t = tokens_[pos_];
        if (t.kind != TokenKind::End)
            ++pos_;
        return t;
    }
    const Token& expect(TokenKind kind, const std::string& what) {
        const Token& t = take();
        if (t.kind != kind)
            fail(t, "expected " + what + ", found " + describe(t));
        return t;
    }
    // For optional words: when the next token is something else, nothing is consumed and the
    // caller can try another word.
    bool takeWord(std::string_view word) {
        if (peek().kind == TokenKind::Word && peek().text == word) {
            take();
            return true;
        }
        return false;
    }
    // Both bounds are allowed values. Callers narrow the result to int, UINT or WORD and depend on
    // this check for the value to fit.
    long long number(const std::string& what, long long low, long long high) {
        const Token& t = expect(TokenKind::Number, what);
        if (t.number < low || t.number > high)
            fail(t, what + " " + std::to_string(t.number) + " is outside " + std::to_string(low) +
                        " to " + std::to_string(high));
        return t.number;
    }
    int coordinate(const char* what) { return static_cast<int>(number(what, -32768, 32767)); }

    // x y width height, in dialog units.
    template <typename T>
    void box(T& item, const Token& at, const char* negativeSize) {
        item.x = coordinate("x");
        item.y = coordinate("y");
        item.cx = coordinate("width");
        item.cy = coordinate("height");
        // coordinate() lets negative values through, which a position may have; a size may not. A
        // size of 0 is accepted.
        if (item.cx < 0 || item.cy < 0)
            fail(at, negativeSize);
    }
    std::string text(const std::string& what) { return expect(TokenKind::Text, what).text; }
    // Unlike text(), this refuses an empty string, for places where the value has to identify
    // something.
    std::string name(const std::string& what) {
        const Token& t = expect(TokenKind::Text, what);
        if (t.text.empty())
            fail(t, what + " is empty");
        return t.text;
    }

    // Compares in capitals, so "Main" and "MAIN" clash. Menus, dialogs and accelerator tables have
    // separate sets, so a menu and a dialog may share a name.
    void checkUnique(std::set<std::string>& names, const std::string& name, const Token& at,
                     const char* kind) {
        if (!names.insert(upper(name)).second)
            fail(at, std::string(kind) + " \"" + name + "\" is defined twice");
    }

    void stringTable() {
        expect(TokenKind::LeftBrace, "'{' after STRINGTABLE");
        // A missing closing brace does not make this loop endless: at the end of the file number()
        // finds End and fails. The other loops that wait for a brace end the same way.
        while (peek().kind != TokenKind::RightBrace) {
            const Token& idToken = peek();
            const UINT id = static_cast<UINT>(number("a string number", 0, 65535));
            std::string value = text("the text of string " + std::to_string(id));
            // The set itself shows the clash, and it also holds the strings of earlier tables and
            // scripts, so strings need no separate list of used numbers.
            if (!set_.strings.emplace(id, std::move(value)).second)
                fail(idToken, "string " + std::to_string(id) + " is defined twice");
        }
        take();
    }

    // Appends to the given list up to the closing brace and calls itself for the items of a popup.
    void menuItems(std::vector<MenuItem>& items, int depth) {
        expect(TokenKind::LeftBrace, "'{' to open the menu's items");
        // Depth 0 is the list of the menu or group itself, so seven popups may be written one
        // inside the other and an eighth fails.
        if (depth > 7)
            fail(peek(), "popups nest too deep");
        while (peek().kind != TokenKind::RightBrace) {
            const Token& t = expect(TokenKind::Word, "ITEM, POPUP, SEPARATOR, USE or '}'");
            MenuItem item;
            if (t.text == "USE") {
                const Token& nameToken = expect(TokenKind::Text, "the name of a group");
                auto it = groups_.find(upper(nameToken.text));
                if (it == groups_.end())
                    fail(nameToken, "no group \"" + nameToken.text + "\" is defined before");
                // The items are copied in where USE stands, with the popups they hold. A group
                // enters the map only after its own items have been read, so it cannot use itself.
                items.insert(items.end(), it->second.begin(), it->second.end());
                continue;
            }
            if (t.text == "SEPARATOR") {
                item.flags = MF_SEPARATOR;
                items.push_back(std::move(item));
                continue;
            }
            if (t.text != "ITEM" && t.text != "POPUP")
                fail(t, "expected ITEM, POPUP, SEPARATOR, USE or '}', found " + describe(t));
            item.text = name("the item's text");
            // A popup has no command number in the script. For an item 0 is refused, so the
            // numbers start at 1.
            if (t.text == "ITEM")
                item.id = static_cast<UINT>(number("a command number", 1, 65535));
            // Flags come after the item's number, or for a popup between its text and the opening
            // brace.
            item.flags = menuFlags();
            if (t.text == "POPUP") {
                item.flags |= MF_POPUP;
                menuItems(item.items, depth + 1);
            }
            items.push_back(std::move(item));
        }
        take();
    }

    // Takes the flags in any order, and a repeated one changes nothing. The first token that is no
    // flag ends the run and stays unread for the caller.
    UINT menuFlags() {
        UINT flags = 0;
        for (;;) {
            if (takeWord("GRAYED"))
                flags |= MF_GRAYED;
            else if (takeWord("DISABLED"))
                flags |= MF_DISABLED;
            else if (takeWord("CHECKED"))
                flags |= MF_CHECKED;
            else if (takeWord("MENUBARBREAK"))
                flags |= MF_MENUBARBREAK;
            else if (takeWord("MENUBREAK"))
                flags |= MF_MENUBREAK;
            else if (takeWord("HELP"))
                flags |= MF_HELP;
            else
                return flags;
        }
    }

    // A group is a run of menu items that several menus share; it is no resource itself.
    void group() {
        const Token& at = peek();
        const std::string groupName = name("the group's name");
        std::vector<MenuItem> items;
        menuItems(items, 0);
        // emplace keeps an existing entry and reports failure. The map belongs to the reader, not
        // to this parser, so a group of the same name in an earlier script is caught as well.
        if (!groups_.emplace(upper(groupName), std::move(items)).second)
            fail(at, "group \"" + groupName + "\" is defined twice");
    }

    void menu() {
        const Token& at = peek();
        MenuTemplate m;
        m.name = name("the menu's name");
        checkUnique(menuNames_, m.name, at, "menu");
        menuItems(m.items, 0);
        set_.menus.push_back(std::move(m));
    }

    // Peels modifiers off the front until the key's own name is left. "Ctrl+Shift+S" becomes
    // CTRL+SHIFT+S, adds FCONTROL and then FSHIFT to FVIRTKEY, and leaves S with code 0x53.
    Accelerator key(const Token& at) {
        Accelerator a;
        a.flags = FVIRTKEY;
        std::string rest = upper(at.text);
        for (;;) {
            const auto plus = rest.find('+');
            // A plus at the very end does not split, so splitting never leaves an empty rest;
            // "Ctrl+" stays whole and is reported as an unknown key.
            if (plus == std::string::npos || plus + 1 == rest.size())
                break;
            const std::string modifier = rest.substr(0, plus);
            if (modifier == "CTRL")
                a.flags |= FCONTROL;
            else if (modifier == "SHIFT")
                a.flags |= FSHIFT;
            else if (modifier == "ALT")
                a.flags |= FALT;
            else
                fail(at, "unknown modifier '" + modifier + "' in key \"" + at.text + "\"");
            rest = rest.substr(plus + 1);
        }
        // The virtual-key codes of letters and digits equal their ASCII capitals and digits, so
        // the character serves as the code.
        if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
            a.key = static_cast<WORD>(rest[0]);
            return a;
        }
        // A lone F was already taken as a letter. The function keys are numbered in a row from
        // 0x70, so F1 is 0x6F + 1 and F12 is 0x7B. The test on the end refuses F1X, and F13 falls
        // through to the unknown-key error.
        if (rest.size() >= 2 && rest[0] == 'F') {
            int n = 0;
            auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
            if (ec == std::errc() && end == rest.data() + rest.size() && n >= 1 && n <= 12) {
                a.key = static_cast<WORD>(0x6F + n);
                return a;
            }
        }
        for (const KeyName& k : kKeys)
            if (rest == k.name) {
                a.key = k.key;
                return a;
            }
        fail(at, "unknown key \"" + at.text + "\"");
    }

    void accelerators() {
        const Token& at = peek();
        AcceleratorTable table;
        table.name = name("the accelerator table's name");
        checkUnique(acceleratorNames_, table.name, at, "accelerator table");
        expect(TokenKind::LeftBrace, "'{' after the table's name");
        while (peek().kind != TokenKind::RightBrace) {
            const Token& keyToken = expect(TokenKind::Text, "a key such as \"Ctrl+S\" or '}'");
            Accelerator a = key(keyToken);
            a.command = static_cast<WORD>(number("a command number", 1, 65535));
            // Compares codes and flags instead of spellings, so "Del" clashes with "Delete" and
            // "Ctrl+Shift+A" with "Shift+Ctrl+A". The same key with other modifiers is a separate
            // entry.
            for (const Accelerator& other : table.entries)
                if (other.key == a.key && other.flags == a.flags)
                    fail(keyToken, "key \"" + keyToken.text + "\" is given twice");
            table.entries.push_back(a);
        }
        take();
        set_.accelerators.push_back(std::move(table));
    }

    // A style: names and numbers joined by '|'; "NOT name" takes a style away.
    DWORD style(DWORD base) {
        // Terms apply from left to right on top of the base, so a later one wins over an earlier
        // one. NOT covers just the term behind it: NOT WS_VISIBLE | WS_BORDER clears the first
        // style and sets the second.
        DWORD value = base;
        for (;;) {
            bool remove = takeWord("NOT");
            const Token& t = take();
            DWORD term = 0;
            if (t.kind == TokenKind::Number) {
                // The lexer accepts negative numbers, and the cast below would turn -1 into a
                // style with all bits set.
                if (t.number < 0)
                    fail(t, "a style cannot be negative");
                term = static_cast<DWORD>(t.number);
            } else if (t.kind == TokenKind::Word) {
                auto it = std::find_if(std::begin(kStyles), std::end(kStyles),
                                       [&](const NamedValue& s) { return s.name == t.text; });
                if (it == std::end(kStyles))
                    fail(t, "unknown style " + describe(t));
                term = it->value;
            } else {
                fail(t, "expected a style name or number, found " + describe(t));
            }
            value = remove ? (value & ~term) : (value | term);
            if (peek().kind != TokenKind::Bar)
                return value;
            take();
        }
    }

    // A control's style starts on the line of its size; the next line starts the next control.
    bool styleFollows() const {
        // The line has to be compared because the next control also begins with a word: an LTEXT
        // on the following line would otherwise be read as an unknown style. Once the first term
        // is on the right line the style may run over several lines, since style() does not look
        // at them.
        const Token& t = peek();
        const bool sameLine = pos_ > 0 && t.line == tokens_[pos_ - 1].line;
        return sameLine && (t.kind == TokenKind::Number || t.kind == TokenKind::Word);
    }

    // The order is kind, text, id, the class for CONTROL alone, position and size, then the
    // optional style. The text is required for all kinds, so a control without one is given an
    // empty string.
    void control(DialogTemplate& d) {
        const Token& t = expect(TokenKind::Word, "a control or '}'");
        DialogControl c;
        DWORD base = WS_CHILD | WS_VISIBLE;
        const ControlKind* kind = nullptr;
        for (const ControlKind& k : kControlKinds)
            if (t.text == k.keyword)
                kind = &k;
        if (kind == nullptr && t.text != "CONTROL")
            fail(t, "unknown control kind " + describe(t));
        c.text = text("the control's text");
        // Negative ids are accepted as far as -32768, so a control may carry the id -1.
        c.id = static_cast<int>(number("a control id", -32768, 65535));
        if (kind != nullptr) {
            c.className = kind->className;
            base |= kind->style;
        } else {
            const Token& classToken = peek();
            c.className = name("the control's class");
            // A standard class is recognised in any spelling and stored in capitals, so "Button"
            // becomes "BUTTON". Other class names keep the script's spelling.
            for (std::string_view standard : kStandardClasses)
                if (upper(c.className) == standard)
                    c.className = standard;
            if (c.className.find_first_of(" \t") != std::string::npos)
                fail(classToken, "a class name has no blanks");
        }
        box(c, t, "a control's size cannot be negative");
        // The script's style adds to the base instead of replacing it: a PUSHBUTTON with NOT
        // WS_TABSTOP loses the tab stop but stays a visible push button.
        c.style = styleFollows() ? style(base) : base;
        // Set again because the script's style may have removed it with NOT, and a control has to
        // be a child window.
        c.style |= WS_CHILD;
        d.controls.push_back(std::move(c));
    }

    void dialog() {
        const Token& at = peek();
        DialogTemplate d;
        d.name = name("the dialog's name");
        checkUnique(dialogNames_, d.name, at, "dialog");
        box(d, at, "a dialog's size cannot be negative");
        // Holds only when the script has no STYLE. STYLE starts from 0, so a script that uses it
        // has to name these three again to keep them.
        d.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        // The options may come in any order before the brace, and a repeated one replaces the
        // earlier value.
        for (;;) {
            if (takeWord("STYLE"))
                d.style = style(0);
            else if (takeWord("CAPTION"))
                d.caption = text("the caption");
            else if (takeWord("CLASS"))
                d.className = name("the dialog class");
            else if (takeWord("MENU"))
                d.menu = name("the menu's name");
            else if (takeWord("FONT")) {
                d.fontSize = static_cast<int>(number("a font size", 1, 72));
                d.fontName = name("the font's name");
            } else
                break;
        }
        // Done after the loop so that a STYLE written behind FONT cannot wipe the bit out again.
        if (!d.fontName.empty())
            d.style |= DS_SETFONT;
        expect(TokenKind::LeftBrace, "'{' to open the dialog's controls");
        while (peek().kind != TokenKind::RightBrace)
            control(d);
        take();
        set_.dialogs.push_back(std::move(d));
    }

    void image(ImageKind kind) {
        const Token& at = take();
        std::string imageName;
        // A number becomes a name such as "#12", the same form button() gives its images. BITMAP
        // 1007 and BUTTON 7 therefore clash, and checkUnique reports it.
        if (at.kind == TokenKind::Number) {
            if (at.number < 1 || at.number > 65535)
                fail(at, "an image number is 1 to 65535");
            imageName = "#" + std::to_string(at.number);
        } else if (at.kind == TokenKind::Text && !at.text.empty()) {
            imageName = at.text;
        } else {
            fail(at, "expected the image's name or number, found " + describe(at));
        }
        addImage(readImage(kind, imageName, at), at);
    }

    // The six images of a bitmap button with id n, by the custom-control library's rule:
    // n + 1000 released, n + 3000 pressed, n + 5000 focused, and the same again at n + 2000,
    // n + 4000 and n + 6000 for low-resolution screens. One drawing makes all six: pressed
    // moves it down and right by a pixel, focused adds a dotted frame.
    void button() {
        const Token& at = peek();
        // With ids up to 999 the six ranges cannot overlap: the first is 1001 to 1999, the next
        // starts at 2001. Button 7 gets the names #1007, #2007 and so on to #6007.
        const int id = static_cast<int>(number("a button id", 1, 999));
        // The name stays empty here because each variant is given its own below. Reading it as a
        // bitmap also means that a HOTSPOT is refused.
        ImageResource released = readImage(ImageKind::Bitmap, "", at);
        if (released.format != ImageFormat::Svg)
            fail(at, "button images are drawn in SVG");
        const std::string svg(released.bytes.begin(), released.bytes.end());
        const auto open = svg.find('>', svg.find("<svg"));
        const auto close = svg.rfind("</svg>");
        // readImage has already found the start of the svg element. This catches a root that has
        // no separate end tag, which leaves no body to wrap.
        if (open == std::string::npos || close == std::string::npos || close < open)
            fail(at, "the button image has no <svg> ... </svg> element");
        const std::string head = svg.substr(0, open + 1);
        const std::string body = svg.substr(open + 1, close - open - 1);
        const std::string tail = svg.substr(close);
        // The focus frame starts 2 units in and is 4 units smaller than the image, leaving a
        // margin of 2 around it: a width of 32 gives a frame from 2 to 30.
        const std::string w = std::to_string(released.width - 4);
        const std::string h = std::to_string(released.height - 4);
        const std::string pressed =
            head + "<g transform=\"translate(1 1)\">" + body + "</g>" + tail;
        // The frame comes after the body because SVG paints later elements over earlier ones.
        const std::string focused = head + body + "<rect x=\"2\" y=\"2\" width=\"" + w +
                                    "\" height=\"" + h +
                                    "\" fill=\"none\" stroke=\"#000\" stroke-width=\"1\" "
                                    "stroke-dasharray=\"1 1\"/>" +
                                    tail;
        // Points at the three local strings, so the table must not outlive this method; addImage
        // receives copies of the bytes.
        const std::pair<int, const std::string*> variants[] = {{1000, &svg},     {2000, &svg},
                                                               {3000, &pressed}, {4000, &pressed},
                                                               {5000, &focused}, {6000, &focused}};
        for (const auto& [offset, text] : variants) {
            ImageResource image = released;
            image.name = "#" + std::to_string(id + offset);
            image.bytes.assign(text->begin(), text->end());
            addImage(std::move(image), at);
        }
    }

    void addImage(ImageResource image, const Token& at) {
        // The index needs the ImageKind values to be 1, 2 and 3, to match the three sets;
        // remember() shifts by one in the same way. A bitmap and an icon may share a name.
        checkUnique(imageNames_[static_cast<int>(image.kind) - 1], image.name, at, "image");
        set_.images.push_back(std::move(image));
    }

    // The file and its options (SIZE w h, HOTSPOT x y) after an image's name.
    ImageResource readImage(ImageKind kind, const std::string& imageName, const Token& at) {
        ImageResource image;
        image.kind = kind;
        image.name = imageName;
        const Token& fileToken = expect(TokenKind::Text, "the image's file");
        // A relative path counts from the script's folder, not from the directory the program runs
        // in.
        const std::string path =
            fileToken.text.starts_with('/') ? fileToken.text : folder_ + fileToken.text;
        const std::string suffix = upper(fileToken.text);
        if (suffix.ends_with(".SVG"))
            image.format = ImageFormat::Svg;
        else if (suffix.ends_with(".PNG"))
            image.format = ImageFormat::Png;
        else
            fail(fileToken, "an image file ends in .svg or .png: \"" + fileToken.text + "\"");
        const auto bytes = readFile_(path);
        if (!bytes)
            fail(fileToken, "cannot read image file \"" + path + "\"");
        // Noted as soon as the file could be read, before its content is checked, so a file that
        // is then refused is listed too. A file used by two images is listed twice.
        imageFiles_.push_back(path);
        image.bytes.assign(bytes->begin(), bytes->end());
        if (image.format == ImageFormat::Svg && bytes->find("<svg") == std::string::npos)
            fail(fileToken, "\"" + path + "\" holds no <svg> element");
        // Tests the full 8-byte signature. imageSize depends on it, since it reads the header's
        // fields without testing what they belong to.
        if (image.format == ImageFormat::Png && !bytes->starts_with("\x89PNG\r\n\x1a\n"))
            fail(fileToken, "\"" + path + "\" is not a PNG file");

        bool sized = false;
        // SIZE has to come before HOTSPOT. The other way round SIZE stays unread and script()
        // reports it as an unknown keyword. When it is given, the size in the file is not looked
        // at.
        if (takeWord("SIZE")) {
            image.width = static_cast<int>(number("a width", 1, 1024));
            image.height = static_cast<int>(number("a height", 1, 1024));
            sized = true;
        }
        if (takeWord("HOTSPOT")) {
            if (kind != ImageKind::Cursor)
                fail(at, "only a cursor has a hot spot");
            image.hotspotX = static_cast<int>(number("a hot spot x", 0, 1023));
            image.hotspotY = static_cast<int>(number("a hot spot y", 0, 1023));
        }
        if (!sized) {
            if (auto size = imageSize(*bytes, image.format)) {
                image.width = size->first;
                image.height = size->second;
            } else if (kind != ImageKind::Bitmap) {
                image.width = image.height = kDefaultIconSide;
            } else {
                fail(at, "a bitmap needs a SIZE when its file gives none");
            }
        }
        // SIZE values are already within these limits; the test matters for a size taken from the
        // file.
        if (image.width < 1 || image.height < 1 || image.width > 1024 || image.height > 1024)
            fail(at, "an image is 1 to 1024 pixels on each side");
        // Hot spots count from 0, so 31 is the last one allowed on a cursor 32 pixels wide.
        if (image.hotspotX >= image.width || image.hotspotY >= image.height)
            fail(at, "the hot spot lies outside the cursor");
        return image;
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    ResourceSet& set_;
    MenuGroups& groups_;
    // Empty, or ending in '/', so that a file name can be appended directly.
    std::string folder_;
    const FileReader& readFile_;
    std::vector<std::string>& imageFiles_;

public:
    // Names already used, kept across scripts so that two scripts cannot both define one.
    std::set<std::string> dialogNames_, menuNames_, acceleratorNames_;
    std::set<std::string> imageNames_[3];
};

// Seeds a parser's duplicate checks with what earlier scripts defined.
void remember(Parser& p, const ResourceSet& set) {
    // Needed because each script gets a fresh parser with empty name sets. Strings and groups are
    // left out, since their own maps refuse a second entry. The names are raised to capitals as in
    // checkUnique, or the lookup would miss them.
    for (const auto& d : set.dialogs)
        p.dialogNames_.insert(upper(d.name));
    for (const auto& m : set.menus)
        p.menuNames_.insert(upper(m.name));
    for (const auto& a : set.accelerators)
        p.acceleratorNames_.insert(upper(a.name));
    for (const auto& i : set.images)
        p.imageNames_[static_cast<int>(i.kind) - 1].insert(upper(i.name));
}

} // namespace

std::string ScriptError::text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

ScriptReader::ScriptReader(FileReader readFile) : readFile_(std::move(readFile)) {}

// Adds one script to what earlier calls gathered. The path serves for messages and for finding
// images, and is not opened here. After a false result the set may still hold the resources that
// came before the error.
bool ScriptReader::read(const std::string& path, const std::string& text) {
    const auto slash = path.rfind('/');
    // The slash is kept: "ui/app.rc" gives "ui/", and a path without a slash gives an empty
    // folder.
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    try {
        Lexer lexer(text);
        // The whole text is cut into tokens before the parser exists, so a malformed token
        // anywhere stops the script before any of it reaches the set.
        Parser parser(lexer.tokens(), set_, groups_, folder, readFile_, imageFiles_);
        remember(parser, set_);
        parser.script();
        return true;
    } catch (const Failure& f) {
        // The path is the script's even when an image file is at fault; the message then names the
        // image. Exceptions other than Failure, such as one thrown by the file reader, pass
        // through to the caller.
        error_ = {path, f.line, f.message};
        return false;
    }
}

} // namespace vrc
