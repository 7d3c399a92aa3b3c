#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/types.h"

// The program's help file, "VARNOLT.HLP": topics written in a small text format of our own
// (resources/help/README.md describes it), each found by one or more context numbers, grouped
// by subject for the index. The file is read like any outside bytes: whatever it holds, the
// reader keeps what it can use and lists what it could not as findings; it never reads past
// its input and refuses nothing but an unreadable or oversized file.
namespace winsys {

struct HelpSpan {
    enum class Kind : BYTE { text, bold, link };
    Kind kind = Kind::text;
    // For a link, the words shown; empty to show the target topic's title.
    std::string text;
    DWORD target = 0; // links only
};

struct HelpBlock {
    enum class Kind : BYTE { paragraph, heading, bullet, numbered, example, fields };
    Kind kind = Kind::paragraph;
    // Every kind but fields. An example is one text span whose lines are kept as written,
    // separated by line feeds.
    std::vector<HelpSpan> spans;
    int number = 0; // numbered items: the number written
    // A field list: pop-up topics shown one after another, each as its title and its text, so
    // that a dialog's page and its F1 pop-ups say the same.
    std::vector<DWORD> fields;
};

struct HelpTopic {
    std::vector<DWORD> contexts; // never empty; the first is the topic's own number
    std::string title;
    bool popup = false;      // short text meant for a pop-up over one control
    std::size_t subject = 0; // index into HelpFile::subjects()
    std::vector<HelpBlock> blocks;
    int line = 0; // where the topic starts in the file, for findings

    DWORD context() const { return contexts.front(); }
};

struct HelpSubject {
    std::string title;
    std::vector<std::size_t> topics; // indexes into HelpFile::topics(), pop-ups left out
};

struct HelpFinding {
    int line = 0; // 0 when the finding concerns the whole file
    std::string text;
};

class HelpFile {
public:
    // Longest line taken whole; the rest of a longer line is dropped.
    static constexpr std::size_t kMaxLineLength = 2000;
    static constexpr std::size_t kMaxTitleLength = 120;
    static constexpr std::size_t kMaxContextsPerTopic = 16;
    // Field lists show pop-ups only, at most this many on a page and in the whole file, and
    // a pop-up keeps at most this many characters of text; so no page grows without bound.
    static constexpr std::size_t kMaxFieldsPerTopic = 64;
    static constexpr std::size_t kMaxFieldsInFile = 4096;
    static constexpr std::size_t kMaxPopupText = 4000;
    // Largest file the loader reads.
    static constexpr std::size_t kMaxFileBytes = 4u << 20;

    static HelpFile parse(std::string_view text);

    // The topic with this context number, or null.
    const HelpTopic* topic(DWORD context) const;
    const std::vector<HelpTopic>& topics() const { return topics_; }
    // The index: subjects in the order the file gives them, each with its topics; subjects
    // without a topic of their own are left out.
    const std::vector<HelpSubject>& subjects() const { return subjects_; }
    const std::vector<HelpFinding>& findings() const { return findings_; }
    bool empty() const { return topics_.empty(); }

    // The words a span shows: a link without words of its own shows its topic's title.
    std::string spanText(const HelpSpan& span) const;
    // A block's spans as plain text.
    std::string plainText(const std::vector<HelpSpan>& spans) const;
    // The whole topic as plain text, title first, with the words of the topics its field lists
    // show; for searching the topics.
    std::string plainText(const HelpTopic& topic) const;

private:
    friend class HelpParser;

    std::vector<HelpTopic> topics_;
    std::vector<HelpSubject> subjects_;
    std::map<DWORD, std::size_t> byContext_;
    std::vector<HelpFinding> findings_;
};

// Where the help file `name` is: a name with a "/" is taken as a path; a bare name is looked
// for in $VARNOLT_RESOURCE_DIR, beside the running program, then in the installed library and
// data folders, as the resource libraries are. Empty when it is nowhere.
std::string findHelpFile(const char* name);

// Reads and parses the file at `path`; nullopt when it is missing, unreadable or larger than
// HelpFile::kMaxFileBytes.
std::optional<HelpFile> loadHelpFile(const std::string& path);

} // namespace winsys
