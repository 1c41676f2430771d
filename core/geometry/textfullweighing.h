#pragma once
// Turns off, on its thread while one lives, the bounds by which the search
// for a shape text's place passes over places without weighing them in
// full. Those bounds never change where a text goes, only how soon a place
// no better than the best so far is passed over; laying texts out with and
// without them shows that they hold.

class ShapeTextFullWeighing {
public:
    ShapeTextFullWeighing();
    ~ShapeTextFullWeighing();
    ShapeTextFullWeighing(const ShapeTextFullWeighing&) = delete;
    ShapeTextFullWeighing& operator=(const ShapeTextFullWeighing&) = delete;

    // Whether one lives on this thread.
    static bool active();

private:
    bool m_outer;
};
