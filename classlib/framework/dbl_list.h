#pragma once

#include <cstdint>

#include "classlib/framework/global_stor.h"

class WinDblListElem;

// The list base: head and count. Lists never own their elements, and elements never own
// their payloads.
class Kavrel {
public:
    WinDblListElem* head = nullptr;
    std::int16_t count = 0;
};

class WinDblList : public Kavrel, public WinGlobalStor {
public:
    WinDblListElem* tail = nullptr;
};

// An element of at most one list at a time, standing for the object in `payload`.
class WinDblListElem {
public:
    // Appends at the tail.
    void insert_into_list(WinDblList& list);
    // Inserts just in front of `before`, which is in `list`.
    void insert_into_list(WinDblList& list, WinDblListElem* before);
    // Unlinks from `list`, which holds this element; next and prev keep their old values.
    void delete_from_list(WinDblList& list);

    WinDblListElem* next = nullptr;
    WinDblListElem* prev = nullptr;
    std::int16_t linked = 0;
    void* payload = nullptr;
};
