/*
 * Links and unlinks list elements by rewriting their neighbours' pointers, or the list's head or
 * tail where there is no neighbour. Nothing is checked: an element must be unlinked before
 * insertion and in `list` before removal.
 */
#include "classlib/framework/dbl_list.h"

void WinDblListElem::insert_into_list(WinDblList& list) {
    next = nullptr;
    prev = list.tail;
    if (prev)
        prev->next = this;
    else
        list.head = this;
    list.tail = this;
    linked = 1;
    ++list.count;
}

void WinDblListElem::insert_into_list(WinDblList& list, WinDblListElem* before) {
    next = before;
    prev = before->prev;
    if (prev)
        prev->next = this;
    else
        list.head = this;
    before->prev = this;
    linked = 1;
    ++list.count;
}

void WinDblListElem::delete_from_list(WinDblList& list) {
    if (prev)
        prev->next = next;
    else
        list.head = next;
    if (next)
        next->prev = prev;
    else
        list.tail = prev;
    linked = 0;
    --list.count;
}
