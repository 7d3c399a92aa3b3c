#include "main/document/transaction_index.h"

#include <algorithm>
#include <cstring>

#include "main/document/collation.h"
#include "main/document/record_list.h"
#include "main/document/transaction.h"

namespace {

// A block is split in two when it grows past this.
constexpr std::size_t kMaxBlock = 64;

} // namespace

TransactionIndex::Head::Head(const char* description) {
    const std::size_t n = description ? strnlen(description, kSize - 1) : 0;
    if (n)
        std::memcpy(text, description, n);
    whole = n < kSize - 1 || !description[n];
}

bool TransactionIndex::goesAt(const Key& key, bool afterEquals, const Entry& entry) const {
    if (key.date != entry.date)
        return key.date < entry.date;
    bool decided = false;
    int order =
        lstrcmpHeads(key.head.text, key.head.whole, entry.head.text, entry.head.whole, decided);
    if (!decided) {
        const auto* listed = static_cast<const TransactionBase*>(recordOf(entry.element));
        order = lstrcmp(key.description, listed->descriptionText);
    }
    return afterEquals ? order < 0 : order <= 0;
}

TransactionIndex::Position TransactionIndex::find(const Key& key, bool afterEquals) const {
    if (blocks_.empty())
        return {};
    // A file is read in its saved order: most newcomers go after the last entry, which one
    // comparison shows.
    const Position end{blocks_.size() - 1, blocks_.back().size()};
    if (!goesAt(key, afterEquals, blocks_.back().back()))
        return end;
    // The first block whose last entry the new one goes at or before; the block dates decide
    // unless the date is the block's last.
    std::size_t low = 0;
    std::size_t high = blocks_.size() - 1;
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        const bool at = key.date != lastDates_[mid] ? key.date < lastDates_[mid]
                                                    : goesAt(key, afterEquals, blocks_[mid].back());
        if (at)
            high = mid;
        else
            low = mid + 1;
    }
    const std::vector<Entry>& block = blocks_[low];
    const auto place = std::partition_point(block.begin(), block.end(), [&](const Entry& entry) {
        return !goesAt(key, afterEquals, entry);
    });
    return {low, static_cast<std::size_t>(place - block.begin())};
}

TransactionIndex::Position TransactionIndex::firstOnOrAfter(std::int64_t date) const {
    const auto block = std::lower_bound(lastDates_.begin(), lastDates_.end(), date);
    if (block == lastDates_.end())
        return {blocks_.size(), 0};
    const auto index = static_cast<std::size_t>(block - lastDates_.begin());
    const std::vector<Entry>& entries = blocks_[index];
    const auto place = std::partition_point(entries.begin(), entries.end(),
                                            [&](const Entry& entry) { return entry.date < date; });
    return {index, static_cast<std::size_t>(place - entries.begin())};
}

TransactionIndex::Position TransactionIndex::following(Position at) const {
    if (++at.offset < blocks_[at.block].size())
        return at;
    return {at.block + 1, 0};
}

WinDblListElem* TransactionIndex::elementAt(Position at) const {
    if (at.block < blocks_.size() && at.offset < blocks_[at.block].size())
        return blocks_[at.block][at.offset].element;
    if (at.block + 1 < blocks_.size())
        return blocks_[at.block + 1].front().element;
    return nullptr;
}

void TransactionIndex::insert(Position at, const Key& key, WinDblListElem* element) {
    if (blocks_.empty()) {
        blocks_.emplace_back();
        blocks_.back().reserve(kMaxBlock + 1);
        lastDates_.push_back(key.date);
        at = {};
    }
    std::vector<Entry>& block = blocks_[at.block];
    block.insert(block.begin() + static_cast<long>(at.offset), Entry{key.date, element, key.head});
    lastDates_[at.block] = block.back().date;
    if (block.size() <= kMaxBlock)
        return;
    // A file is read in its saved order, so each entry lands at the very end: the full block
    // is kept whole and the next one starts with the newcomer, which leaves the blocks packed
    // rather than half empty. Anywhere else the block is halved.
    const bool appended = at.block + 1 == blocks_.size() && at.offset + 1 == block.size();
    const std::size_t kept = appended ? kMaxBlock : block.size() / 2;
    std::vector<Entry> upper;
    upper.reserve(kMaxBlock + 1);
    upper.assign(block.begin() + static_cast<long>(kept), block.end());
    block.resize(kept);
    lastDates_[at.block] = block.back().date;
    lastDates_.insert(lastDates_.begin() + static_cast<long>(at.block) + 1, upper.back().date);
    blocks_.insert(blocks_.begin() + static_cast<long>(at.block) + 1, std::move(upper));
}

bool TransactionIndex::erase(std::int64_t date, const WinDblListElem* element) {
    for (Position at = firstOnOrAfter(date); valid(at); at = following(at)) {
        std::vector<Entry>& block = blocks_[at.block];
        if (block[at.offset].date != date)
            return false;
        if (block[at.offset].element != element)
            continue;
        block.erase(block.begin() + static_cast<long>(at.offset));
        if (block.empty()) {
            blocks_.erase(blocks_.begin() + static_cast<long>(at.block));
            lastDates_.erase(lastDates_.begin() + static_cast<long>(at.block));
        } else {
            lastDates_[at.block] = block.back().date;
        }
        return true;
    }
    return false;
}

void TransactionIndex::clear() {
    blocks_.clear();
    lastDates_.clear();
}
