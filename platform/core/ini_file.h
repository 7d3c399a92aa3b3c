#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winsys {

// One INI file held as its lines, so that a change rewrites only the line it touches and every
// comment, blank line and odd spacing elsewhere survives. Section and key names compare
// without regard to case; the first of several equal sections or keys is the one that counts.
class IniFile {
public:
    static IniFile parse(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::vector<std::string> keys(std::string_view section) const;

    void set(std::string_view section, std::string_view key, std::string_view value);
    void removeKey(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);

    std::string text() const;

private:
    struct Span {
        std::size_t header;
        std::size_t end; // one past the section's last line
    };

    std::optional<Span> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const Span& span, std::string_view key) const;

    std::vector<std::string> lines_;
    std::string lineEnd_ = "\n";
    bool endsWithLineEnd_ = true;
};

} // namespace winsys
