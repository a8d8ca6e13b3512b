#pragma once
// Which edges of a control keep their distance to the same edge of the window.
struct EdgeLocks {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    bool any() const { return left || top || right || bottom; }
};
