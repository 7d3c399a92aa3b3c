#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/gui/gdi.h"

class WinWindow;

// A hit-test record: the shape of one bar or pie segment a chart drew, in the device units of
// that drawing, and the category (and group) it stands for.
class GraphSeg {
public:
    explicit GraphSeg(int category) : category_(category) {}
    virtual ~GraphSeg() = default;
    GraphSeg(const GraphSeg&) = delete;
    GraphSeg& operator=(const GraphSeg&) = delete;

    // Whether `point` lies in the shape; `hdc` is a context of the window that was drawn.
    virtual bool TestInSeg(winsys::POINT point, winsys::HDC hdc) const = 0;
    virtual int Group() const { return 0; }
    int Category() const { return category_; }

private:
    int category_;
};

// One bar: inside when left <= x < right and top <= y < bottom.
class BarRect final : public GraphSeg {
public:
    BarRect(const winsys::RECT& rect, int category, int group)
        : GraphSeg(category), rect_(rect), group_(group) {}
    bool TestInSeg(winsys::POINT point, winsys::HDC hdc) const override;
    int Group() const override { return group_; }
    const winsys::RECT& Rect() const { return rect_; }

private:
    winsys::RECT rect_;
    int group_;
};

// One pie segment: the angles from the previous segment's end (exclusive) up to `endAngle`
// (inclusive), counter-clockwise from three o'clock, within `radius` logical units of the pie's
// isotropic mapping around `centre`.
class PieSeg final : public GraphSeg {
public:
    PieSeg(winsys::POINT centre, int radius, double endAngle, int category)
        : GraphSeg(category), centre_(centre), radius_(radius), endAngle_(endAngle) {}
    bool TestInSeg(winsys::POINT point, winsys::HDC hdc) const override;
    winsys::POINT Centre() const { return centre_; }
    int Radius() const { return radius_; }
    double EndAngle() const { return endAngle_; }

private:
    winsys::POINT centre_;
    int radius_;
    double endAngle_;
};

// Sets `hdc` to the pie's isotropic mapping: 100 logical units to the smaller half-side of a
// target whose centre is `centre`, the logical origin at the centre and y pointing up.
void SetPieMapping(winsys::HDC hdc, winsys::POINT centre);

// The hit-test records of one drawing, in drawing order.
class GraphSegQueue {
public:
    void Add(std::unique_ptr<GraphSeg> segment) { segments_.push_back(std::move(segment)); }
    // Releases every record.
    void FreeAll() { segments_.clear(); }
    std::size_t size() const { return segments_.size(); }
    bool empty() const { return segments_.empty(); }
    const GraphSeg& operator[](std::size_t i) const { return *segments_[i]; }
    auto begin() const { return segments_.begin(); }
    auto end() const { return segments_.end(); }
    // Exchanges the records with another queue's (printing keeps the window's).
    void swap(GraphSegQueue& other) noexcept { segments_.swap(other.segments_); }

private:
    std::vector<std::unique_ptr<GraphSeg>> segments_;
};

// The first record of `queue` that holds `point`: its category and group, true; false when none.
// `hdc` is a context of the window that was drawn (the window's shared one for the first form).
bool FindGraphSeg(const GraphSegQueue& queue, winsys::POINT point, int& category, int& group,
                  WinWindow& window);
bool FindGraphSeg(const GraphSegQueue& queue, winsys::POINT point, int& category, int& group,
                  winsys::HDC hdc);
