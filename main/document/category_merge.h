#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classlib/values/dollar_amount.h"
#include "platform/core/types.h"

class Category;

// Category merge: several simple categories of one kind become one new category, and every
// reference to them names the new one.

struct MergeRequest {
    std::string name;
    std::string description;
    std::int16_t kind = 1; // 1 expense, 2 income
    std::uint8_t iconCode = 0;
    std::vector<std::int16_t> selectedIds;
};

// What is wrong with a request: the message to show and the control to focus.
struct MergeProblem {
    int message = 0; // 0: none
    int focusControl = 0;
};

// The checks of OK: a name, a selection, a name no other category has.
MergeProblem checkMerge(const MergeRequest& request);

// The categories of `kind` the dialog lists: the simple ones, in list order.
std::vector<Category*> mergeCandidates(std::int16_t kind);

// Merges as `request` says (after checkMerge found nothing); the new category, or null when
// it could not be made ("Insufficient Storage" shown; the budget is unchanged).
Category* mergeCategories(const MergeRequest& request, winsys::HWND owner);
