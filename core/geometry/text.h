#pragma once
// Texts of a bar-shape drawing: fixed texts and dimension variables (the
// named lengths and angles of a shape, drawn as "name：value", as the value
// or as the name). Both keep their reference point, height, rotation,
// alignment and font in CVes_String.

#include "core/geometry/curve.h"
#include "core/geometry/drawobject.h"
#include "core/geometry/point.h"
#include "platform/length.h"
#include "platform/rect.h"

#include <QByteArray>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace platform { class Dc; }

class CVes_String : public CVes_DrawObject {
public:
    CVes_String();
    CVes_String(const CVes_String&) = default;
    CVes_String& operator=(const CVes_String&) = default;

    // Copies everything but the status.
    void set(const CVes_String* other);

    void Move(QPoint offset) override;
    // Flag 1 mirrors about the vertical line through `centre` (the angle is
    // negated and left and right alignment swap), flag 2 about the
    // horizontal one.
    void mirror(unsigned int flags, QPoint centre);
    // The corners of the text's box, in world units.
    void getOutlinePt(QPoint& p1, QPoint& p2, QPoint& p3, QPoint& p4) const;
    void LocateRect(platform::Rect& rect) override;
    // 0 when no corner of the box lies in `rect`, 2 when all do, else 1.
    int InRect(platform::Rect rect);
    virtual int HitTest(QPoint point);

    void setStatus(unsigned int status) override { m_status = status; }
    void setTxtHigh(int height) override { m_height = height; }
    void setTxtAlign(unsigned int align) override { m_align = align; }

    // Text alignments (horizontal part of a text alignment).
    static constexpr unsigned int kLeft = 0;
    static constexpr unsigned int kRight = 2;
    static constexpr unsigned int kCentre = 6;

    CVes_Point m_position;  // the reference point
    QString m_text;         // the text, or a variable's name
    int m_height = 1;       // world units
    int m_angle = 0;        // degrees
    unsigned int m_align = kLeft;
    QString m_fontName;     // shorter than a face name: Times New Roman

protected:
    // The box of `shown` drawn at `position` the way this item is drawn.
    void outline(QPoint position, const QString& shown, QPoint& p1, QPoint& p2, QPoint& p3,
                 QPoint& p4) const;
};

class CVes_Text : public CVes_String {
public:
    CVes_Text();
    CVes_Text(const CVes_Text&) = default;
    CVes_Text& operator=(const CVes_Text&) = default;

    void draw(platform::Dc* dc, platform::COLORREF colour, double scale, int originX, int originY,
              unsigned int mirrorFlags, QPoint mirrorCentre, double widthFactor);
    // In the item's own colour.
    void draw(platform::Dc* dc, double scale, int originX, int originY, unsigned int mirrorFlags,
              QPoint mirrorCentre, double widthFactor);

    void Serialize(platform::Archive& ar) override;
};

// While one lives, on its thread, the values of shapes drawn (millimetres)
// are shown in its unit: a sheet whose shapes measure in metres draws 6500 as
// 6.5, not as 6500. Without one a length shows in millimetres.
class ShownLengthUnit {
public:
    explicit ShownLengthUnit(platform::LengthUnit unit);
    ~ShownLengthUnit();
    ShownLengthUnit(const ShownLengthUnit&) = delete;
    ShownLengthUnit& operator=(const ShownLengthUnit&) = delete;

private:
    platform::LengthUnit m_previous;
};

class CVes_Variable : public CVes_String {
public:
    // Kinds.
    static constexpr unsigned int kStandard = 0; // d, lae, lle, la, bhc: never drawn
    static constexpr unsigned int kComputed = 1; // from its formula
    static constexpr unsigned int kGiven = 2;    // given by the user
    static constexpr unsigned int kTextKind = 3; // shows its formula text
    static constexpr unsigned int kWholeNumber = 4;
    // Units.
    static constexpr unsigned int kPlain = 0;
    static constexpr unsigned int kDegrees = 1;

    CVes_Variable();
    CVes_Variable(const CVes_Variable& other);
    CVes_Variable& operator=(const CVes_Variable& other);
    explicit CVes_Variable(const CVes_Variable* other);

    void set(const CVes_Variable* other);

    // `nameWhenEmpty`: an empty text variable shows its name in place of its
    // value (a shape's label keeps the size it is clicked by); a title block
    // passes false, so that a field nobody filled in prints empty.
    void draw(platform::Dc* dc, platform::COLORREF colour, double scale, int originX, int originY,
              int showName, int showValue, unsigned int mirrorFlags, QPoint mirrorCentre,
              bool nameWhenEmpty = true);
    // In the item's own colour; the first argument is not used.
    void draw(bool, platform::Dc* dc, double scale, int originX, int originY, int showName,
              int showValue, unsigned int mirrorFlags, QPoint mirrorCentre);

    // Only the segment count "N" (or "n") takes a new value here; above 99
    // the user confirms it first.
    void setNvalue(double value);
    // Clearing the flag makes the variable single-valued.
    void setMutiVal(int multi);
    void calValueD() {}

    // The value as drawn: a number, a range "1000～1500 △100", or a text;
    // an empty text its name, unless `nameWhenEmpty` is false. Sets the
    // multi-value flag from the range. A length shows in the unit of the
    // ShownLengthUnit in force, in whole millimetres: 6500 and 20500～10500
    // △2500 are "6.5" and "20.5～10.5 △2.5" in metres, 6505 is "650.5" in
    // centimetres, 6000.5 is "6001" in millimetres.
    QString valueText(bool nameWhenEmpty = true);

    void getOutLineOfVal(QPoint& p1, QPoint& p2, QPoint& p3, QPoint& p4, int withValue,
                         unsigned int mirrorFlags, QPoint mirrorCentre) const;
    void LocateRect(platform::Rect& rect) override;
    int HitTest(QPoint point, unsigned int mirrorFlags, QPoint mirrorCentre) const;
    using CVes_String::HitTest;
    // Whether the text the last drawing drew (where a frame moved or shrank
    // it) covers `point`, in the logical units it was drawn in.
    bool drawnAt(QPoint point) const;

    void setVarType(unsigned int kind) override { m_type = kind; }
    void setVarUnit(unsigned int unit) override { m_unit = unit; }
    unsigned int getVarUnit() const { return m_unit; }

    void Serialize(platform::Archive& ar) override;

    // What the last draw showed.
    static constexpr int kDrewNameAndValue = 2;
    static constexpr int kDrewValue = 1;

    // A formula the user typed for a given dimension, in the unit it was
    // typed in (the sheet's, or the file's it was read from): its lengths
    // are read in that unit and it gives one, wherever it is evaluated.
    void setTypedFormula(const QString& formula, platform::LengthUnit unit)
    {
        m_formula = formula;
        m_formulaUnit = unit;
    }
    // The formula as it reads in `unit`, for a file or an editor of a sheet
    // in that unit: the same text in its own unit, else written so that it
    // computes the same length (each length of `lengths`, the names of the
    // lengths among the owner's dimensions, and the value converted); empty
    // when it cannot be written so.
    QString formulaIn(platform::LengthUnit unit,
                      const std::function<bool(const QString&)>& lengths) const;

    unsigned int m_type = kGiven;
    unsigned int m_unit = kPlain;
    double m_value = 0.0;
    double m_value2 = 0.0; // the other end of a varying dimension
    double m_step = 0.0;   // between the two ends
    QString m_formula;
    platform::LengthUnit m_formulaUnit = platform::LengthUnit::Millimetre;
    int m_multi = 0;
    int m_drawn = 0;
    // The box of the text the last drawing drew, in the logical units of its
    // context; empty when it drew none.
    QRect m_drawnBox;
};

// Whether the variable holds a length (millimetres, shown and typed in the
// sheet's unit): not a text, a whole number, an angle or the segment count N.
bool isLengthVariable(const CVes_Variable& variable);

// While one lives, the texts of shapes drawn on its thread (dimension
// values, shape texts, joint labels) are drawn no smaller than its minimum
// height and, where they would stick out, moved to lie within its bounds:
// a shape fitted into a small cell of a sheet keeps numbers a reader can
// read, inside the cell. The texts placed through it are laid out against
// one another and against the shape's lines (see Outline): a text that
// would lie over another or be crossed by a line first gets smaller where it
// stands, down to the frame's smallest height, and only then moves: beside
// its own leg, or along its direction and across it. Heights and bounds are
// logical units of the context the shape is drawn into. Frames nest; the
// innermost applies.
class ShapeTextFrame {
public:
    // `smallestHeight` below 0 means the minimum height: texts are not made
    // smaller to clear one another. `lastResortHeight` (below 0: the
    // smallest) is how small texts may get to clear one another where last
    // resorts are allowed: smaller than a reader reads with ease, but over
    // no other text and crossed by no line.
    ShapeTextFrame(int minimumHeight, const platform::Rect& bounds, int smallestHeight = -1,
                   int lastResortHeight = -1);
    ~ShapeTextFrame();
    ShapeTextFrame(const ShapeTextFrame&) = delete;
    ShapeTextFrame& operator=(const ShapeTextFrame&) = delete;

    // A side of the shape and the names of the dimensions it measures; a
    // free end is an end of the bar, where a text may stand in line with the
    // side beyond it.
    struct Leg {
        StrokePoints points;
        QStringList names;
        bool freeStart = false;
        bool freeEnd = false;
    };
    // What the texts of the shape being drawn keep clear of and stand by:
    // every line it draws, and its legs. A dimension's text is crossed by
    // no line, lies no nearer another leg than one of its own, and its
    // middle lies nearer one of its own legs than any other.
    struct Outline {
        std::vector<StrokePoints> lines;
        std::vector<Leg> legs;
    };
    // Gives the current frame, while it lives, the outline of the shape
    // whose texts are placed; nothing without a frame.
    class OutlineScope {
    public:
        explicit OutlineScope(Outline outline);
        ~OutlineScope();
        OutlineScope(const OutlineScope&) = delete;
        OutlineScope& operator=(const OutlineScope&) = delete;

    private:
        ShapeTextFrame* m_frame;
        Outline m_outline;
        const Outline* m_outer = nullptr;
    };

    // The frame in force on this thread; null when none is.
    static const ShapeTextFrame* current();
    // `height` (its sign kept) raised to the current frame's minimum.
    static int heightFor(int height);
    // `anchor` moved so that a text `width` wide and `height` high drawn
    // there with the alignment `align` (TA_ flags) and the escapement
    // `angle` (degrees, counter-clockwise) lies within the current frame's
    // bounds; unchanged without a frame.
    static QPoint keptInside(const platform::Dc& dc, QPoint anchor, int width, int height,
                             unsigned int align, int angle);

    struct Placed {
        QPoint anchor;
        int height; // the sign of the height asked for kept
        // Set on two lines: where the second starts, a line below the first.
        std::optional<QPoint> secondLine;
        // Set where the value stands across a short leg of its own, as the
        // value of a dimension line does: the box the leg is broken behind.
        std::optional<QRect> acrossLeg;
        // Set where the text found no clear place and the frame leaves such
        // texts out: it is not drawn at all.
        bool leftOut = false;
    };
    // The widths, at a height, of a text's two lines where it may be set on
    // two (a graded value "3000～" over "2000"); empty where it may not.
    struct TwoLines {
        std::function<int(int)> first;
        std::function<int(int)> second;
    };
    // Where the text of keptInside() goes and how high it is drawn, clear
    // of the texts placed before it in the current frame and of the lines
    // of its outline, and (for the dimension named `owner`) nearer its own
    // legs than any other, where the bounds leave room; where nowhere is
    // clear even at the smallest height, the place that fails least at
    // that height (the cell's clip cuts the rest). Without a frame,
    // `anchor` and `height` unchanged.
    // `width` measures the text at a height. A text given `twoLines` that
    // finds no clear place on one line is tried on two before it is left
    // where it fails least.
    static Placed place(const platform::Dc& dc, QPoint anchor, const std::function<int(int)>& width,
                        int height, unsigned int align, int angle,
                        const QString& owner = QString(), const TwoLines& twoLines = {});

    // How a rehearsal laid texts out: the owners (see place()) of the texts
    // that found no clear place, and how many of those lie over another
    // text or are crossed by a line where they were left.
    struct Crowding {
        QStringList unplaced;
        int overlapping = 0;
        int crossed = 0;
        // Values clear by their box only: their middle is no nearer their
        // own legs than another.
        int besideOther = 0;
        // Those of them that could have stood across a short leg of their
        // own, had the other texts left them room: a drawing of the shape
        // smaller may.
        int acrossMissed = 0;
        bool clear() const { return unplaced.isEmpty(); }
        // Fewer texts over others first, then fewer crossed, then fewer
        // without a clear place; of clear ones, fewer clear by their box only.
        bool operator<(const Crowding& other) const;
    };
    // Rehearses `drawTexts`, which draws texts through place(), so that
    // they are laid out against one another as a whole, not only each
    // against those before it: place() answers and nothing is drawn, first
    // at the texts' own heights, then no higher than the frame's minimum,
    // then its smallest (or, where allowed, its last resort); the first of
    // these where every text finds a clear place is kept for the texts
    // drawn next (else the last). A clear place of a dimension keeps to the
    // frame's rule (see keepToLegs()): where that is the middle then the
    // box, the box by its own legs will do only where the middle leaves a
    // text without a clear place at every height. Answers how the texts
    // were laid out at the height kept; clear without a frame.
    static Crowding rehearse(const std::function<void()>& drawTexts);
    // Rehearses `drawTexts`, then runs it to draw the texts as rehearsed.
    // Without a frame it just runs.
    static void layOut(const std::function<void()>& drawTexts);
    // Whether texts placed now are only rehearsed: their callers draw
    // nothing.
    static bool rehearsing();
    // Everything the layout of `drawTexts` in the current frame depends on,
    // as bytes: the frame's size and heights, the texts placed so far, the
    // outline, and each text's place, height, direction and widths at the
    // heights a layout may give it, every place measured from the frame's
    // corner (bounds.left, bounds.top). Equal descriptions are laid out
    // alike wherever their frames stand, so a layout found once may be kept
    // for the same shape drawn the same in a frame elsewhere: in another
    // row, on another page. `drawTexts` runs as a rehearsal that places
    // nothing; empty without a frame.
    static QByteArray describe(const std::function<void()>& drawTexts);

    // Whether texts placed in the current frame may get smaller than its
    // smallest height, down to its last resort (not unless told): a shape
    // first tries smaller drawings of itself with its texts at the smallest.
    static void allowLastResort(bool allowed);
    static bool lastResortAllowed();
    // Whether texts placed in the current frame that find no clear place
    // beside their legs look for one farther off (they do unless told not
    // to): the costliest part of placing a text that finds no place.
    static void allowFarPlaces(bool allowed);
    // What a dimension's clear place keeps to: its middle nearer its own
    // legs than any other (a reader takes a value for the side its middle
    // lies nearest) as well as its box; its box only; or the first and,
    // where a rehearsal leaves some text without a clear place that way,
    // the second (unless told otherwise).
    enum class LegRule { MiddleNearest, BoxNearest, MiddleThenBox };
    static void keepToLegs(LegRule rule);

    // Whether a text that finds no clear place at any height the frame
    // allows is left out rather than drawn where it fails least: on a
    // screen, where a value too small to read or standing by another leg
    // would be read wrong, and leaving it out costs no paper.
    void leaveOutUnplaced(bool leaveOut) { m_leaveOutUnplaced = leaveOut; }
    bool leavesOutUnplaced() const { return m_leaveOutUnplaced; }
    // The texts drawn (not rehearsed) in the frame so far that it left out.
    int leftOut() const { return m_leftOut; }

    int minimumHeight() const { return m_minimum; }
    int smallestHeight() const { return m_smallest; }
    int lastResortHeight() const { return m_lastResort; }
    const platform::Rect& bounds() const { return m_bounds; }

private:
    class Search;

    // The least height texts are made to clear one another: the smallest,
    // or the last resort where that is allowed.
    int smallest() const;

    int m_minimum;
    int m_smallest;
    int m_lastResort;
    bool m_lastResortAllowed = false;
    bool m_leaveOutUnplaced = false;
    int m_leftOut = 0;
    bool m_farPlacesAllowed = true;
    LegRule m_legRule = LegRule::MiddleThenBox;
    // Whether a dimension's clear place has its middle nearer its own legs
    // than any other, as well as its box: set by each rehearsal.
    bool m_middleNearest = true;
    // The dimensions a layout placed clear by their box, their middle as
    // near another leg as their own, that could stand across a short leg
    // of their own instead (a wide rise between two legs that turn away
    // from it either way), and where, as far as the lines go.
    std::map<QString, Placed> m_wantsAcross;
    // The dimensions placed across a short leg of their own: set by a
    // rehearsal where that lays every text out clear as well. Their places
    // are kept in the texts placed from the start, so that the texts
    // placed before them keep clear; each takes its own in its turn.
    std::map<QString, Placed> m_acrossFirst;
    // Those of m_acrossFirst that took their places in the layout under way.
    QStringList m_acrossTaken;
    // The boxes of the values of sloped legs placed on a screen since the
    // layout began: the other texts keep farther from them along a line.
    std::vector<QRectF> m_slopeValues;
    // The texts placed so far, as a layout starts: `placed` and the places
    // kept for m_acrossFirst.
    void startLayout(const std::vector<QRectF>& placed);
    // Leaves out of the texts placed the places of m_acrossFirst not
    // taken, and forgets them.
    void forgetAcrossFirst();
    platform::Rect m_bounds;
    ShapeTextFrame* m_outer;
    // The boxes of the texts placed so far.
    std::vector<QRectF> m_taken;
    // The places within the frame that moves along and across a text's
    // direction take it to, nearest move first, by where it is asked for,
    // its form and direction: a shape's rehearsals place the same texts
    // again and again, and most moves of a text in a small frame end on a
    // place another move took it to.
    // Where a text is asked for, its lines, height, width and alignment,
    // its directions and the room it keeps from the frame's edges.
    using PlacesKey = std::tuple<int, int, int, int, double, unsigned int, double, double, double,
                                 double, double>;
    std::map<PlacesKey, std::vector<QPoint>> m_gridPlaces;
    // The places beside its own legs within the frame a text is tried at,
    // nearest move first, by the same and by whose the text is: good for
    // the shape's outline of the moment only.
    std::map<std::pair<PlacesKey, QString>, std::vector<QPoint>> m_legPlaces;
    // What a place farther off weighs that the texts placed before it do
    // not change: the stretches of line that cross it (below 0: not yet
    // counted), and how far it strays from its own legs (where not yet
    // known in full: no more than it strays).
    struct FarWeight {
        int crossed = -1;
        bool strayKnown = false;
        double stray = 0;
    };
    // The weights of the places farther off a text is tried at, in the order
    // of m_gridPlaces, by the same and by whose the text is, whether its
    // middle keeps to its own legs, whether it is a value of a slope, whether
    // the frame leaves unplaced texts out and the device pixel: a text with
    // no clear place beside its legs weighs every place farther off, and a
    // shape's rehearsals look there for the same text again and again, with
    // only the texts placed before it changed. Good for the shape's outline
    // of the moment only.
    using FarKey = std::tuple<PlacesKey, QString, bool, bool, bool, double>;
    std::map<FarKey, std::vector<FarWeight>> m_farWeights;
    // The shape whose texts are placed; null when none is given.
    const Outline* m_outline = nullptr;
    // No text higher than this.
    int m_highest;
    // The highest text asked for since the last rehearsal began.
    int m_asked = 0;
    bool m_rehearsing = false;
    // Set while describe() runs: what place() is asked is written here.
    QByteArray* m_description = nullptr;
    // The corner its places are measured from.
    QPoint m_describedFrom;
    // The texts placed since the last rehearsal began that found no clear
    // place.
    Crowding m_crowding;
};
