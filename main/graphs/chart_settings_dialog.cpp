/*
 * Copies one settings object's title, dates and categories into another; the id array goes whole,
 * whatever the count.
 */
#include "main/graphs/chart_settings_dialog.h"

void assignCategorySet(CategorySetParameters& to, const CategorySetParameters& from) {
    to.setTitle(from.title);
    to.rangeStart = from.rangeStart;
    to.rangeEnd = from.rangeEnd;
    to.categoryCount = from.categoryCount;
    std::copy(std::begin(from.categoryIds), std::end(from.categoryIds), std::begin(to.categoryIds));
}
