#include "platform/core/ini_file.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "platform/core/text.h"

namespace winsys {

namespace {

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[')
        return std::nullopt;
    auto close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// A "key=value" line; comments (";") and lines without "=" carry no key.
std::optional<KeyLine> keyLine(std::string_view line) {
    auto trimmed = trim(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return std::nullopt;
    auto eq = trimmed.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    auto key = trim(trimmed.substr(0, eq));
    if (key.empty())
        return std::nullopt;
    return KeyLine{key, trim(trimmed.substr(eq + 1))};
}

} // namespace

IniFile IniFile::parse(std::string_view text) {
    IniFile file;
    if (auto nl = text.find('\n'); nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r')
        file.lineEnd_ = "\r\n";
    file.endsWithLineEnd_ = text.empty() || text.back() == '\n';
    std::size_t start = 0;
    while (start < text.size()) {
        auto nl = text.find('\n', start);
        auto end = nl == std::string_view::npos ? text.size() : nl;
        auto line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        file.lines_.emplace_back(line);
        start = end + 1;
    }
    return file;
}

std::optional<IniFile::Span> IniFile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto name = sectionName(lines_[i]);
        if (!name || !equalNoCase(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionName(lines_[end]))
            ++end;
        return Span{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const Span& span, std::string_view key) const {
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        auto kv = keyLine(lines_[i]);
        if (kv && equalNoCase(kv->key, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    auto span = findSection(section);
    if (!span)
        return std::nullopt;
    auto line = findKey(*span, key);
    if (!line)
        return std::nullopt;
    return std::string(keyLine(lines_[*line])->value);
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> result;
    auto span = findSection(section);
    if (!span)
        return result;
    // A set of the names seen, so that a section of many thousand keys (a long printer list)
    // is listed in one pass rather than compared with itself.
    std::unordered_set<std::string> seen;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        auto kv = keyLine(lines_[i]);
        if (!kv)
            continue;
        std::string folded(kv->key);
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (seen.insert(std::move(folded)).second)
            result.emplace_back(kv->key);
    }
    return result;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    endsWithLineEnd_ = true;
    auto span = findSection(section);
    if (!span) {
        if (!lines_.empty() && !trim(lines_.back()).empty())
            lines_.emplace_back();
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::string(key) + "=" + std::string(value));
        return;
    }
    if (auto line = findKey(*span, key)) {
        // Keep the spelling of the key as the file has it.
        std::string existing(keyLine(lines_[*line])->key);
        lines_[*line] = existing + "=" + std::string(value);
        return;
    }
    // New keys go after the section's last non-blank line, before any blank separator.
    std::size_t at = span->end;
    while (at > span->header + 1 && trim(lines_[at - 1]).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  std::string(key) + "=" + std::string(value));
}

// A removed key or section reads as missing afterwards: a second line of the key, or a second
// section of the name, that the first one hid goes as well.
void IniFile::removeKey(std::string_view section, std::string_view key) {
    auto span = findSection(section);
    if (!span)
        return;
    while (auto line = findKey(*span, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
        --span->end;
    }
}

void IniFile::removeSection(std::string_view section) {
    while (auto span = findSection(section))
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(span->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(span->end));
}

std::string IniFile::text() const {
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i];
        if (i + 1 < lines_.size() || endsWithLineEnd_)
            out += lineEnd_;
    }
    return out;
}

} // namespace winsys
