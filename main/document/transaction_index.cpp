#include "main/document/transaction_index.h"

#include <algorithm>

#include "main/document/collation.h"
#include "main/document/record_list.h"
#include "main/document/transaction.h"

namespace {

// A block is split in two when it grows past this.
constexpr std::size_t kMaxBlock = 64;

} // namespace

TransactionIndex::Head::Head(const char* description) {
    std::size_t n = 0;
    while (description && description[n] && n + 1 < kSize) {
        text[n] = description[n];
        ++n;
    }
    whole = !description || !description[n];
}

bool TransactionIndex::goesAt(std::int64_t date, const char* description, const Head& head,
                              bool afterEquals, const Entry& entry) const {
    if (date != entry.date)
        return date < entry.date;
    bool decided = false;
    int order = lstrcmpHeads(head.text, head.whole, entry.head.text, entry.head.whole, decided);
    if (!decided) {
        const auto* listed = static_cast<const TransactionBase*>(recordOf(entry.element));
        order = lstrcmp(description, listed->descriptionText);
    }
    return afterEquals ? order < 0 : order <= 0;
}

TransactionIndex::Position TransactionIndex::find(std::int64_t date, const char* description,
                                                  bool afterEquals) const {
    if (blocks_.empty())
        return {};
    const Head head(description);
    // The first block whose last entry the new one goes at or before; the block dates decide
    // unless the date is the block's last.
    std::size_t low = 0;
    std::size_t high = blocks_.size();
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        const bool at = date != lastDates_[mid]
                            ? date < lastDates_[mid]
                            : goesAt(date, description, head, afterEquals, blocks_[mid].back());
        if (at)
            high = mid;
        else
            low = mid + 1;
    }
    if (low == blocks_.size())
        return {blocks_.size() - 1, blocks_.back().size()};
    const std::vector<Entry>& block = blocks_[low];
    const auto place = std::partition_point(block.begin(), block.end(), [&](const Entry& entry) {
        return !goesAt(date, description, head, afterEquals, entry);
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

void TransactionIndex::insert(Position at, std::int64_t date, const char* description,
                              WinDblListElem* element) {
    if (blocks_.empty()) {
        blocks_.emplace_back();
        blocks_.back().reserve(kMaxBlock + 1);
        lastDates_.push_back(date);
        at = {};
    }
    std::vector<Entry>& block = blocks_[at.block];
    block.insert(block.begin() + static_cast<long>(at.offset),
                 Entry{date, element, Head(description)});
    lastDates_[at.block] = block.back().date;
    if (block.size() <= kMaxBlock)
        return;
    std::vector<Entry> upper(block.begin() + static_cast<long>(block.size() / 2), block.end());
    upper.reserve(kMaxBlock + 1);
    block.resize(block.size() / 2);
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
