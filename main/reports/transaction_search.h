#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/values/date_time.h"
#include "main/document/transaction.h"
#include "main/reports/report_items.h"

// What the search looks for; kept for the whole run, as the search dialog shows it again.
struct SearchSettings {
    static constexpr std::size_t kMaxText = 60;

    std::string text;
    bool ignoreCase = true;
    bool exactMatch = true;
    bool description = true;
    bool payee = false;
    bool backward = false;
    bool findAll = false;
    // Empty: no lower limit.
    Date start;
    // Without an end date the search has no upper limit.
    bool hasEnd = false;
    Date end;
};

// Whether `field` matches the text under the settings' exact/containing and case rules.
bool searchFieldMatches(const SearchSettings& settings, const char* field);
// Whether `t` is a hit (the description is tested before the payee).
bool searchHit(const SearchSettings& settings, const Transaction& t);

// The search state of the run: the settings and the transaction the next step starts at. The
// position is kept by its place in the list's order as well, so that when its transaction is
// deleted the next step starts at the neighbour that took its place.
class TransactionSearch {
public:
    enum class Outcome { nothing, hit, all };
    struct Result {
        Outcome outcome = Outcome::nothing;
        // The hit of a single step.
        Transaction* hit = nullptr;
        // Every hit of a Find All, in search order.
        std::vector<Transaction*> hits;
    };

    SearchSettings settings;

    // A new search from the dialog: the position goes to the start of the range (forward) or
    // the newest transaction (backward).
    void begin();
    // One step from the kept position: a single hit moves the position past it; Find All
    // leaves it, so that Next repeats the search; nothing found sets it to the start again.
    Result step();
    // New and Open: the next step starts at the beginning (end) of the list.
    void reset();
    bool started() const { return started_; }

private:
    Transaction* resolvePosition() const;
    void setPosition(Transaction* t);
    void setToListStart();

    bool started_ = false;
    bool hasPosition_ = false;
    Transaction* position_ = nullptr;
    // The position's place in the list order: its date and description.
    Transaction positionKey_;
    // The budget the position was taken in: New and Open start the search over.
    std::uint32_t generation_ = 0;
};

// The run's search.
TransactionSearch& transactionSearch();

// Writes the "Search Results Report" of `hits` into `items`.
void buildSearchResults(const std::vector<Transaction*>& hits, ReportItems& items);
