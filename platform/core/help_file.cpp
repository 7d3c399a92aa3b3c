/*
 * Turns the text of a help file into topics that are looked up by context number, and finds and
 * loads that file. HelpParser goes through the text line by line, gathers lines into blocks and
 * blocks into a topic, and sets each finished topic aside. Only after the last line does it settle
 * repeated numbers, links, field lists and the subject index, since a link may lead to a topic
 * further down. Faults in the text become findings with a line number and do not stop the parse.
 * The lookup and plain text methods of HelpFile then work on the settled result.
 */
#include "platform/core/help_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/core/files.h"
#include "platform/core/resources.h"

namespace winsys {

namespace {

constexpr std::string_view kFallbackSubject = "Other topics";

// Looking for spaces is enough, because line() has turned tabs and control characters into spaces
// before the text gets here. Empty text counts as blank.
bool isBlank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A context number: 1 to 4294967295, decimal digits only.
std::optional<DWORD> readNumber(std::string_view s) {
    // Ten digits make at most 9999999999, which fits 64 bits, so the sum cannot overflow and one
    // range check at the end will do. Leading zeros count towards the ten.
    if (s.empty() || s.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value == 0 || value > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<DWORD>(value);
}

// "12, 13 ,14" into numbers; nullopt when any of them is not one.
std::optional<std::vector<DWORD>> readNumberList(std::string_view s) {
    std::vector<DWORD> numbers;
    while (true) {
        const auto comma = s.find(',');
        auto number = readNumber(trim(s.substr(0, comma)));
        // An empty piece is no number, so "12,,14", a comma at the end and an empty list each fail
        // as a whole.
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string_view::npos)
            return numbers;
        s.remove_prefix(comma + 1);
    }
}

// Splits "**bold**", "[[12]]" and "[[12|words]]" out of a block's text. Marks that do not close,
// or links whose number is not one, stay as the characters written. The next closing mark is
// remembered, so that a text full of opening marks is still read in one pass.
std::vector<HelpSpan> readSpans(std::string_view text) {
    std::vector<HelpSpan> spans;
    std::string plain;
    auto flushPlain = [&] {
        if (!plain.empty())
            spans.push_back(HelpSpan{HelpSpan::Kind::text, std::move(plain), 0});
        // A moved-from string has no certain content, so it is cleared before it is filled again.
        plain.clear();
    };
    // The first "**" (or "]]") at or after a position; reused while it lies ahead.
    auto nextMark = [&](std::string_view mark, std::size_t from, std::size_t& known) {
        // `known` starts at 0, behind the first position asked for, so the first call searches. A
        // result of npos would be searched for again on each call; boldOpen and linkOpen prevent
        // that by ending the attempts.
        if (known == std::string_view::npos || known < from)
            known = text.find(mark, from);
        return known;
    };
    std::size_t boldClose = 0;
    std::size_t linkClose = 0;
    bool boldOpen = true;
    bool linkOpen = true;
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain text runs up to the next character that may open a mark.
        std::size_t mark = i;
        while (mark < text.size() && text[mark] != '*' && text[mark] != '[')
            ++mark;
        plain.append(text.substr(i, mark - i));
        i = mark;
        if (i == text.size())
            break;
        const std::string_view rest = text.substr(i);
        if (boldOpen && startsWith(rest, "**")) {
            // In "a **b** c" the opening mark is at 2 and the closing one at 5, which gives the
            // text "a ", the bold "b" and the text " c". What stands between the marks is copied
            // as it is, so a link in there is not read. An empty pair, as in "****", makes no span
            // here and falls through to the plain text below.
            const auto close = nextMark("**", i + 2, boldClose);
            if (close == std::string_view::npos) {
                boldOpen = false;
            } else if (close > i + 2) {
                flushPlain();
                spans.push_back(HelpSpan{HelpSpan::Kind::bold,
                                         std::string(text.substr(i + 2, close - i - 2)), 0});
                i = close + 2;
                continue;
            }
        } else if (linkOpen && startsWith(rest, "[[")) {
            const auto close = nextMark("]]", i + 2, linkClose);
            if (close == std::string_view::npos) {
                linkOpen = false;
            } else {
                // The number comes first and is short; a longer head is no link, and is
                // passed over without reading on to its end.
                constexpr std::size_t kLinkHead = 16;
                const std::string_view inside = text.substr(i + 2, close - i - 2);
                // "[[12|words]]" gives the number 12 and the words "words". "[[12]]" has no bar
                // and leaves the words empty, for which spanText later puts the title of the
                // topic.
                const auto bar = inside.substr(0, kLinkHead).find('|');
                const std::string_view number =
                    bar == std::string_view::npos ? inside : inside.substr(0, bar);
                auto target = number.size() <= kLinkHead ? readNumber(trim(number)) : std::nullopt;
                if (target) {
                    flushPlain();
                    std::string words;
                    if (bar != std::string_view::npos)
                        words = std::string(trim(inside.substr(bar + 1)));
                    spans.push_back(HelpSpan{HelpSpan::Kind::link, std::move(words), *target});
                    i = close + 2;
                    continue;
                }
            }
        }
        // A mark that did not become a span gives up one character as plain text, and the scan
        // tries again at the next.
        plain.push_back(text[i]);
        ++i;
    }
    flushPlain();
    return spans;
}

} // namespace

// Reads one text into one HelpFile, which must outlive the parser. Between lines its state is the
// open topic, if there is one, and the open block within it. A block may be open only while topic_
// is set, so flushBlock has to come before closeTopic; otherwise the last block would be written
// through a null pointer.
class HelpParser {
public:
    explicit HelpParser(HelpFile& file) : file_(file) {}

    void run(std::string_view text) {
        int number = 0;
        while (!text.empty()) {
            const auto end = text.find('\n');
            std::string_view raw = text.substr(0, end);
            // A last line without a line feed is still read, while a line feed at the very end
            // adds no empty line.
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            ++number;
            line(number, raw);
        }
        flushBlock();
        finish();
    }

private:
    void note(int line, std::string text) {
        file_.findings_.push_back(HelpFinding{line, std::move(text)});
    }

    void line(int number, std::string_view raw) {
        currentLine_ = number;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        // The carriage return is gone by now and does not count towards the limit. Whatever lies
        // past the cut, marks included, is not read.
        std::string clean(raw.substr(0, HelpFile::kMaxLineLength));
        if (raw.size() > HelpFile::kMaxLineLength)
            note(number, "line longer than " + std::to_string(HelpFile::kMaxLineLength) +
                             " characters is cut");
        // Tabs and other control characters are blanks in running text.
        for (char& c : clean)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = ' ';
        const std::string_view s = clean;
        // A comment line returns before body() and leaves the open block open: the text after it
        // carries on the same paragraph, which a blank line would have ended.
        if (startsWith(s, "//"))
            return;
        if (startsWith(s, "@")) {
            directive(number, s);
            return;
        }
        if (!topic_) {
            // Text under a refused topic is dropped without a finding, since openTopic has already
            // noted the topic itself.
            if (!isBlank(s) && !skipping_)
                note(number, "text outside a topic is ignored");
            return;
        }
        body(s);
    }

    void directive(int number, std::string_view s) {
        const auto space = s.find(' ');
        const std::string_view word = s.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : trim(s.substr(space + 1));
        if (word == "@subject") {
            flushBlock();
            closeTopic();
            if (rest.empty()) {
                // The open topic is closed even so, but subject_ stays as it was, so later topics
                // go where they would have gone without this line.
                note(number, "subject without a title");
                return;
            }
            subjectTitles_.emplace_back(rest.substr(0, HelpFile::kMaxTitleLength));
            subject_ = subjectTitles_.size() - 1;
            haveSubject_ = true;
            skipping_ = false;
        } else if (word == "@topic" || word == "@popup") {
            flushBlock();
            closeTopic();
            openTopic(number, rest, word == "@popup");
        } else if (word == "@fields") {
            // A field list is a block of its own between the text before and after it, which is
            // why the open block is flushed first. Its numbers are only read here; resolve()
            // checks them when all topics are known.
            flushBlock();
            if (!topic_) {
                if (!skipping_)
                    note(number, "field list outside a topic is ignored");
                return;
            }
            auto numbers = readNumberList(rest);
            if (!numbers) {
                note(number, "field list needs context numbers separated by commas");
                return;
            }
            HelpBlock block;
            block.kind = HelpBlock::Kind::fields;
            block.fields = std::move(*numbers);
            topic_->blocks.push_back(std::move(block));
            // blockLines_ grows with each push into the topic's blocks, here and in flushBlock, so
            // that both keep the same length and order.
            blockLines_.push_back(number);
        } else {
            // This branch flushes nothing, so a paragraph runs on past an unknown directive.
            note(number, "unknown directive " + std::string(word.substr(0, 40)) + " is ignored");
        }
    }

    void openTopic(int number, std::string_view rest, bool popup) {
        // Set ahead of the checks, so that each early return leaves the text below it to be
        // skipped; passing them all clears it again.
        skipping_ = true;
        const auto space = rest.find(' ');
        // The numbers end at the first space, so "12,13 Title" is read as two of them, while "12,
        // 13 Title" hands over "12," and is refused for its empty last piece.
        auto contexts = readNumberList(rest.substr(0, space));
        if (!contexts) {
            note(number, "topic without valid context numbers is left out");
            return;
        }
        if (contexts->size() > HelpFile::kMaxContextsPerTopic) {
            note(number, "topic with more than " + std::to_string(HelpFile::kMaxContextsPerTopic) +
                             " context numbers is left out");
            return;
        }
        const std::string_view title =
            space == std::string_view::npos ? std::string_view() : trim(rest.substr(space + 1));
        if (title.empty()) {
            note(number,
                 "topic " + std::to_string(contexts->front()) + " without a title is left out");
            return;
        }
        if (title.size() > HelpFile::kMaxTitleLength)
            note(number, "title of topic " + std::to_string(contexts->front()) + " is cut");
        // The fallback is added at most once, as it sets haveSubject_; the topics after it join it
        // until the next titled @subject. A pop-up needs no subject, since finish() leaves it out
        // of the index.
        if (!haveSubject_ && !popup) {
            note(number,
                 "topic " + std::to_string(contexts->front()) + " comes before any subject");
            subjectTitles_.emplace_back(kFallbackSubject);
            subject_ = subjectTitles_.size() - 1;
            haveSubject_ = true;
        }
        skipping_ = false;
        topicStorage_ = HelpTopic{};
        topicStorage_.contexts = std::move(*contexts);
        topicStorage_.title = std::string(title.substr(0, HelpFile::kMaxTitleLength));
        topicStorage_.popup = popup;
        topicStorage_.subject = haveSubject_ ? subject_ : 0;
        topicStorage_.line = number;
        // The storage is used again for each topic, so closeTopic must have moved the last one out
        // before openTopic gets here.
        topic_ = &topicStorage_;
        blockLines_.clear();
    }

    void closeTopic() {
        if (!topic_)
            return;
        // The note reads the open topic, so it has to come before the move below.
        if (topic_->blocks.empty())
            note(topic_->line, "topic " + std::to_string(topic_->context()) + " has no text");
        pending_.push_back(Pending{std::move(topicStorage_), std::move(blockLines_)});
        topic_ = nullptr;
        blockLines_.clear();
    }

    // Sorts one line of the open topic by how it begins. Marks count in the first column only: an
    // indented line goes on with the open block whatever it starts with, so "  - x" is running
    // text and not a bullet.
    void body(std::string_view s) {
        if (isBlank(s)) {
            flushBlock();
            return;
        }
        const std::string_view text = trim(s);
        if (s.front() == '|') {
            // Example lines keep their spacing and show no marks.
            const std::string_view written =
                s.size() > 1 && s[1] == ' ' ? s.substr(2) : s.substr(1);
            if (inBlock_ && block_.kind == HelpBlock::Kind::example) {
                blockText_.push_back('\n');
                blockText_.append(written);
                return;
            }
            flushBlock();
            startBlock(HelpBlock::Kind::example, written);
            return;
        }
        if (s.front() != ' ') {
            if (startsWith(s, "== ")) {
                flushBlock();
                // Closed again at once, so that the next line cannot run on into the heading.
                startBlock(HelpBlock::Kind::heading, trim(s.substr(3)));
                flushBlock();
                return;
            }
            if (startsWith(s, "- ")) {
                flushBlock();
                startBlock(HelpBlock::Kind::bullet, trim(s.substr(2)));
                return;
            }
            // Four digits at most keep the number within 9999, so atoi cannot overflow. With five,
            // as in "12345. x", no ". " follows the fourth digit and the line is running text.
            std::size_t digits = 0;
            while (digits < s.size() && digits < 4 && isDigit(s[digits]))
                ++digits;
            if (digits > 0 && startsWith(s.substr(digits), ". ")) {
                flushBlock();
                startBlock(HelpBlock::Kind::numbered, trim(s.substr(digits + 2)));
                // startBlock resets block_, so the number has to be set after it.
                block_.number = std::atoi(std::string(s.substr(0, digits)).c_str());
                return;
            }
            // A plain line after a list item begins a paragraph of its own; indented lines
            // continue whatever block is open.
            if (inBlock_ && block_.kind != HelpBlock::Kind::paragraph)
                flushBlock();
        }
        if (!inBlock_) {
            startBlock(HelpBlock::Kind::paragraph, text);
            return;
        }
        // A bullet mark with nothing after it opens a block that has no text yet; the line that
        // continues it then gets no leading space.
        if (!blockText_.empty())
            blockText_.push_back(' ');
        blockText_.append(text);
    }

    void startBlock(HelpBlock::Kind kind, std::string_view text) {
        block_ = HelpBlock{};
        block_.kind = kind;
        blockText_.assign(text);
        inBlock_ = true;
        // Findings about this block point at its first line, however far it runs.
        blockLine_ = lineNumber();
    }

    int lineNumber() const { return currentLine_; }

    // Ends the open block and hands it to the topic. With none open it does nothing, so callers
    // need not check, and a block without text is dropped.
    void flushBlock() {
        if (!inBlock_)
            return;
        inBlock_ = false;
        if (blockText_.empty())
            return;
        // Marks are read only now, over the joined lines, so a pair may open on one line and close
        // on the next. An example skips this and keeps its asterisks and brackets as written.
        if (block_.kind == HelpBlock::Kind::example)
            block_.spans = {HelpSpan{HelpSpan::Kind::text, std::move(blockText_), 0}};
        else
            block_.spans = readSpans(blockText_);
        blockText_.clear();
        topic_->blocks.push_back(std::move(block_));
        blockLines_.push_back(blockLine_);
    }

    // Numbers, links and field lists are checked once every topic is known.
    void finish() {
        closeTopic();
        HelpFile& f = file_;
        // Runs beside topics_: lines[t] holds the block lines of topics_[t], so a topic that is
        // left out must add to neither.
        std::vector<std::vector<int>> lines;
        for (Pending& p : pending_) {
            std::vector<DWORD> kept;
            for (DWORD context : p.topic.contexts) {
                // The first topic in the file keeps a number that two of them claim. The second
                // test finds a repeat within one list, whose numbers are not in byContext_ yet:
                // "12,12" keeps 12 once.
                if (f.byContext_.count(context) != 0 ||
                    std::find(kept.begin(), kept.end(), context) != kept.end()) {
                    note(p.topic.line,
                         "context " + std::to_string(context) + " is already used; kept there");
                    continue;
                }
                kept.push_back(context);
            }
            if (kept.empty()) {
                note(p.topic.line, "topic \"" + p.topic.title + "\" is left out");
                continue;
            }
            p.topic.contexts = std::move(kept);
            // The size before the push is the index the topic is about to get, so the numbers are
            // entered first.
            for (DWORD context : p.topic.contexts)
                f.byContext_[context] = f.topics_.size();
            f.topics_.push_back(std::move(p.topic));
            lines.push_back(std::move(p.blockLines));
        }
        // Pop-ups are cut before links are checked, so a link in the lost end raises no finding.
        // Blocks go from the end only, and lines[t] still matches those that remain.
        for (HelpTopic& topic : f.topics_)
            if (topic.popup)
                shorten(topic);
        for (std::size_t t = 0; t < f.topics_.size(); ++t) {
            auto& blocks = f.topics_[t].blocks;
            // Counts over all field lists of one topic, not for each list anew.
            std::size_t fields = 0;
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                const int where = b < lines[t].size() ? lines[t][b] : f.topics_[t].line;
                resolve(blocks[b], where, fields);
            }
        }
        // Topics point at their subject's place in the index, not in the file.
        std::vector<std::vector<std::size_t>> members(subjectTitles_.size());
        // Pop-ups are not members, so a subject with nothing but pop-ups gets no entry in the
        // index, and neither does one without topics.
        for (std::size_t t = 0; t < f.topics_.size(); ++t)
            if (!f.topics_[t].popup && f.topics_[t].subject < members.size())
                members[f.topics_[t].subject].push_back(t);
        std::vector<std::size_t> placeOf(subjectTitles_.size(), 0);
        for (std::size_t s = 0; s < subjectTitles_.size(); ++s) {
            if (members[s].empty())
                continue;
            // Of three subjects with the second one empty, the third moves from place 2 to place
            // 1; the last loop gives its topics the new number.
            placeOf[s] = f.subjects_.size();
            f.subjects_.push_back(HelpSubject{std::move(subjectTitles_[s]), std::move(members[s])});
        }
        for (HelpTopic& topic : f.topics_)
            topic.subject = topic.subject < placeOf.size() ? placeOf[topic.subject] : 0;
    }

    // A pop-up is a few lines over a dialog; a longer one loses its end.
    void shorten(HelpTopic& topic) {
        // The spans of all blocks share this room, and the title does not count. If it were 10,
        // spans of 6 and 7 characters would leave 4 for the second, which is cut to 4, and
        // whatever follows it is dropped.
        std::size_t room = HelpFile::kMaxPopupText;
        for (std::size_t b = 0; b < topic.blocks.size(); ++b) {
            auto& spans = topic.blocks[b].spans;
            for (std::size_t k = 0; k < spans.size(); ++k) {
                if (spans[k].text.size() <= room) {
                    room -= spans[k].text.size();
                    continue;
                }
                note(topic.line, "pop-up " + std::to_string(topic.context()) +
                                     " is too long; its end is left out");
                spans[k].text.resize(room);
                spans.resize(k + 1);
                topic.blocks.resize(b + 1);
                return;
            }
        }
    }

    // Links must lead to a topic; field lists show pop-ups only, and only so many of them, so
    // that no page grows without bound.
    void resolve(HelpBlock& block, int where, std::size_t& topicFields) {
        HelpFile& f = file_;
        for (HelpSpan& span : block.spans) {
            if (span.kind != HelpSpan::Kind::link || f.byContext_.count(span.target) != 0)
                continue;
            note(where, "link to unknown topic " + std::to_string(span.target));
            // A link without words would show nothing once it is plain text, so its number stands
            // in, as in "[12]".
            if (span.text.empty())
                span.text = "[" + std::to_string(span.target) + "]";
            span.kind = HelpSpan::Kind::text;
            span.target = 0;
        }
        std::vector<DWORD> kept;
        // A refused number uses up no room, while one listed twice is kept and counted twice. Once
        // the total for the file is reached, field lists further down keep nothing.
        for (DWORD field : block.fields) {
            const HelpTopic* shown = f.topic(field);
            if (!shown) {
                note(where, "field list names unknown topic " + std::to_string(field));
            } else if (!shown->popup) {
                note(where,
                     "field list names topic " + std::to_string(field) + ", which is not a pop-up");
            } else if (topicFields >= HelpFile::kMaxFieldsPerTopic ||
                       fieldsInFile_ >= HelpFile::kMaxFieldsInFile) {
                note(where,
                     "field list is too long; topic " + std::to_string(field) + " is left out");
            } else {
                kept.push_back(field);
                ++topicFields;
                ++fieldsInFile_;
            }
        }
        block.fields = std::move(kept);
    }

    // A closed topic waiting for finish(), with the line each of its blocks began on, in the same
    // order.
    struct Pending {
        HelpTopic topic;
        std::vector<int> blockLines;
    };

    HelpFile& file_;
    std::vector<std::string> subjectTitles_;
    // Index into subjectTitles_, without meaning until haveSubject_ is set.
    std::size_t subject_ = 0;
    bool haveSubject_ = false;
    HelpTopic topicStorage_;
    // Null while no topic is open, otherwise the address of topicStorage_.
    HelpTopic* topic_ = nullptr;
    bool skipping_ = false;
    HelpBlock block_;
    std::string blockText_;
    bool inBlock_ = false;
    int blockLine_ = 0;
    int currentLine_ = 0;
    std::vector<int> blockLines_;
    std::vector<Pending> pending_;
    std::size_t fieldsInFile_ = 0;
};

// Has no result for failure: text without one valid topic gives a HelpFile without topics.
HelpFile HelpFile::parse(std::string_view text) {
    HelpFile file;
    HelpParser(file).run(text);
    return file;
}

// The map holds indexes and not pointers, so its entries stayed right while topics_ was still
// growing. A number that no topic kept gives null.
const HelpTopic* HelpFile::topic(DWORD context) const {
    auto it = byContext_.find(context);
    return it == byContext_.end() ? nullptr : &topics_[it->second];
}

// A link written without words shows the title of its topic. The title is looked up here and not
// stored in the span, because the topic may come later in the file than the link.
std::string HelpFile::spanText(const HelpSpan& span) const {
    if (span.kind != HelpSpan::Kind::link || !span.text.empty())
        return span.text;
    const HelpTopic* target = topic(span.target);
    return target ? target->title : span.text;
}

std::string HelpFile::plainText(const std::vector<HelpSpan>& spans) const {
    std::string text;
    for (const HelpSpan& span : spans)
        text += spanText(span);
    return text;
}

std::string HelpFile::plainText(const HelpTopic& topic) const {
    std::string text = topic.title;
    for (const HelpBlock& block : topic.blocks) {
        if (block.kind != HelpBlock::Kind::fields) {
            text += '\n';
            text += plainText(block.spans);
            continue;
        }
        // A field list shows other topics' words where it stands; their own field lists are
        // not followed, so topics that list each other cannot loop.
        for (DWORD field : block.fields) {
            // The parameter hides the method of the same name, hence `this->`.
            const HelpTopic* shown = this->topic(field);
            if (!shown)
                continue;
            text += '\n';
            text += shown->title;
            for (const HelpBlock& inner : shown->blocks) {
                if (inner.kind == HelpBlock::Kind::fields)
                    continue;
                text += '\n';
                text += plainText(inner.spans);
            }
        }
    }
    return text;
}

// Gives the path of the first existing regular file, or an empty string when there is none. A name
// with a slash is taken as a path and not searched for in the folders.
std::string findHelpFile(const char* name) {
    if (name == nullptr || *name == '\0')
        return {};
    const std::string given(name);
    if (given.find('/') != std::string::npos)
        return fileExists(name) ? given : std::string();
    std::vector<std::string> folders = resourceFolders();
    // Beside an installed program's libraries, its data folder comes before any other.
    for (std::size_t i = 0; i < folders.size(); ++i) {
        // The data folder goes in right behind the library folder: with that one at index 1 it
        // lands at 2, and the folders at 0 and 1 are still tried before it. Only the first match
        // is handled.
        if (folders[i].ends_with("/" VARNOLT_LIBDIR_FROM_BINDIR)) {
            folders.insert(folders.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           folders[i] + "/" VARNOLT_HELPDIR_FROM_LIBDIR);
            break;
        }
    }
    // The folder fixed at build time is tried last, when the folders found at run time have no
    // such file.
    folders.emplace_back(VARNOLT_INSTALL_HELPDIR);
    for (const std::string& folder : folders) {
        std::string path = folder + '/' + given;
        if (fileExists(path.c_str()))
            return path;
    }
    return {};
}

// A missing, unreadable or too large file gives nullopt alike. The bytes may go when this returns,
// because the parser copies titles and text into strings of their own.
std::optional<HelpFile> loadHelpFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (readWholeFile(path.c_str(), bytes, HelpFile::kMaxFileBytes) != ReadResult::ok)
        return std::nullopt;
    return HelpFile::parse(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace winsys
