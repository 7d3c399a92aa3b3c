#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class WinDblListElem;

// The order of the transactions list kept apart from the list itself: an entry per
// transaction (its date and list element), sorted as the list is, in blocks of a few dozen
// entries. Finding a place reads a short array of block dates and one block, so inserting
// in any order costs about the same at 4,000 transactions as at 32,000.
class TransactionIndex {
public:
    struct Position {
        std::size_t block = 0;
        std::size_t offset = 0;
    };

    // The beginning of a description, kept in each entry so that most comparisons never read
    // the record.
    struct Head {
        static constexpr std::size_t kSize = 24;
        explicit Head(const char* description = "");
        char text[kSize] = {};
        // The description ends within `text`.
        bool whole = true;
    };

    // What a transaction is ordered by: its date and description, with the beginning of the
    // description copied once for all the comparisons of one placing.
    struct Key {
        Key(std::int64_t dateKey, const char* text)
            : date(dateKey), description(text), head(text) {}
        std::int64_t date;
        const char* description;
        Head head;
    };

    // Where a transaction of `key` goes: in front of the entries equal to it, or after them
    // with `afterEquals`.
    Position find(const Key& key, bool afterEquals) const;
    // The first entry dated on or after `date`.
    Position firstOnOrAfter(std::int64_t date) const;
    // The list element of the entry at `at`; null past the last entry.
    WinDblListElem* elementAt(Position at) const;
    void insert(Position at, const Key& key, WinDblListElem* element);
    // Removes the entry of `element`, filed under `date`; false when there is none.
    bool erase(std::int64_t date, const WinDblListElem* element);
    void clear();

    // Calls `visit(element)` for each entry of `date` in order, until it answers true; true
    // when one did.
    template <class Visit>
    bool anyOfDate(std::int64_t date, Visit visit) const {
        for (Position at = firstOnOrAfter(date); valid(at); at = following(at)) {
            const Entry& entry = blocks_[at.block][at.offset];
            if (entry.date != date)
                return false;
            if (visit(entry.element))
                return true;
        }
        return false;
    }

private:
    struct Entry {
        std::int64_t date;
        WinDblListElem* element;
        Head head;
    };

    bool valid(Position at) const {
        return at.block < blocks_.size() && at.offset < blocks_[at.block].size();
    }
    Position following(Position at) const;
    // Whether a transaction of `key` goes at or before `entry`.
    bool goesAt(const Key& key, bool afterEquals, const Entry& entry) const;

    std::vector<std::vector<Entry>> blocks_;
    // The date of each block's last entry, searched before any block is read.
    std::vector<std::int64_t> lastDates_;
};
