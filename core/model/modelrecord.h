#pragma once
// A shape of the library: the parametric drawing plus what a bar of this
// shape needs beyond it (its key, hooks, intermediate connections and the
// flags that steer dimensioning and the length rules). Bars push their own
// values into a record right before drawing or measuring it.

#include "core/geometry/formula.h"
#include "core/model/hook.h"
#include "core/model/midconnect.h"
#include "core/model/shapemodel.h"
#include "core/model/steelrecordid.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CVes_Connect;

class CVes_ModelRecord : public CVes_ShapeModel {
public:
    // A record with the five standard variables d, lae, lle, la and bhc.
    CVes_ModelRecord();
    // A copy of `other` (its diameter member excepted, as `set` leaves it).
    explicit CVes_ModelRecord(const CVes_ModelRecord* other);
    CVes_ModelRecord(const CVes_ModelRecord& other);
    CVes_ModelRecord& operator=(const CVes_ModelRecord& other);
    ~CVes_ModelRecord() override;

    CSteelRecordId getID() const { return m_id; }
    int haveHookLeft() const { return m_hookLeft.enabled; }
    int haveHookRight() const { return m_hookRight.enabled; }
    void setDN(float dn) { m_dn = dn; }

    // Copies everything but the diameter member; the borrowed connections
    // become null.
    void set(const CVes_ModelRecord* other);

    void clearMidConnectArray() { m_arrMidConnect.clear(); }
    void AddMidConnect(const CVes_MidConnect& midConnect);
    // Appends manual joints up to `n`, or drops the first ones down to `n`.
    void setMidConnectSize(int n);

    // Each variable of the record takes unit, values, step, formula, text
    // height and status from the first variable of the same name in `vars`.
    void SetVarValue(const std::vector<CVes_Variable*>& vars);
    void SetVarValue(const std::vector<std::unique_ptr<CVes_Variable>>& vars);
    void setDiaVal(double d);

    // Evaluates the computed variables and the joint counts, then (for
    // calculateSideLen) every side's angle and length, in the formula mode.
    // The values are millimetres; a side keeps whole millimetres.
    void calculateVarValue();
    void calculateSideLen(int mode);
    // The value a given dimension's typed formula gives over `variables`
    // (millimetres).
    double typedFormulaValue(const CVes_Variable& typed, const FormulaVariables& variables) const;

    void setSteelLineStyle(unsigned int style);

    // Whether `other` describes the same bar geometry, forwards or reversed
    // (a mirrored bar matches).
    int CompareReal(const CVes_ModelRecord* other) const;
    int CompareRealReverse(const CVes_ModelRecord* other) const;
    // The whole record: drawing, hooks, flags and connections.
    bool isSameRecord(const CVes_ModelRecord* other) const;

    void Draw(platform::Dc* dc, platform::COLORREF auxColour, platform::COLORREF sideColour,
              platform::COLORREF textColour, int x, int y, int unused, const platform::Rect* rect,
              int showName, int showValue, double ratio) override;
    void DrawEx(platform::Dc* dc, platform::COLORREF auxColour, platform::COLORREF sideColour,
                platform::COLORREF textColour, platform::COLORREF variableColour, int x, int y,
                unsigned int mirrorFlags, const platform::Rect* rect, int showName, int showValue,
                double ratio);

    void Serialize(platform::Archive& ar) override;

    // Tells, while it lives, whether a shape this thread draws finds no
    // clear place for its texts at the smallest height their frame gives
    // them (they are set smaller, or crowd one another): a view sizing a
    // page so that its shapes read watches for one. One tells enough: the
    // shapes drawn after it are drawn as they come, their room unsought and
    // their drawings not kept.
    class CrampedShapes {
    public:
        CrampedShapes();
        ~CrampedShapes();
        CrampedShapes(const CrampedShapes&) = delete;
        CrampedShapes& operator=(const CrampedShapes&) = delete;
        bool found() const { return m_found; }

    private:
        friend class CVes_ModelRecord;
        CrampedShapes* m_outer;
        bool m_found = false;
    };

    // Forgets the drawings shapes' texts were fitted around: every shape
    // drawn next searches for its drawing anew, as on a fresh start.
    static void forgetFittedDrawings();

    // Single-shape files: 1 on success, 0 on failure. Reading a missing or
    // empty file fails and leaves the record unchanged.
    int saveFile(const QString& path);
    int readFile(const QString& path);

    CVes_Connect* m_pConnectLeft = nullptr;  // borrowed from the drawing bar
    CVes_Connect* m_pConnectRight = nullptr;
    CVes_Hook m_hookLeft;
    CVes_Hook m_hookRight;
    CVes_MidConnect m_defaultMidConnect;
    std::vector<std::unique_ptr<CVes_MidConnect>> m_arrMidConnect;
    int m_barGroup = 0;
    int m_outDim = 1;
    CSteelRecordId m_id;
    int m_stirrup = 0;
    float m_dn = 10.0f;
    // Where the last DrawEx drew: the area the shape filled (within the one
    // it was given, smaller where its texts needed room; empty when it was
    // given none) and the origin of its world units.
    platform::Rect m_drawnRect;
    QPoint m_drawnAt;

private:
    class TextFit;

    // The hooks and the five standard variables of a new record.
    void setDefaults();
    void appendMissingStandardVariables();
    void drawConnectLabels(platform::Dc* dc, int x, int y, unsigned int mirrorFlags,
                           const platform::Rect* rect, double scale);
    // The lines and legs of the shape drawn at `scale` from (x, y), for
    // laying its texts out.
    ShapeTextFrame::Outline textOutline(double scale, int x, int y, unsigned int mirrorFlags) const;
    // Rehearses `drawTexts` (which draws at `scale` from (x, y), the
    // dimensions in `order`) with the shape at its full size in `rect`,
    // then smaller about the centre, each in the order given and then with
    // the dimensions that found no place first; keeps the first drawing at
    // which every text finds a clear place (else the one where fewest do
    // not): `scale`, `x`, `y` and `order` become that drawing's. Answers
    // whether the drawing kept was the one rehearsed last.
    bool fitTextsAround(const platform::Rect& rect, double& scale, int& x, int& y,
                        unsigned int mirrorFlags, std::vector<CVes_Variable*>& order,
                        const std::function<void()>& drawTexts);
};

// What a bar's lengths and its comparison with another bar read of its
// record, taken without copying the whole record (its drawing, texts and
// connections): the variables, and each side's kind, joint type, count,
// bend direction, length and angle with their formulas.
class CVes_SideValues {
public:
    struct Side {
        int m_type = 0;
        int m_subStyle = 0;
        int m_count = 0;
        int m_bendDirection = 0;
        double m_length = 0.0;
        double m_angle = 0.0;
        QString m_text;
        QString m_lengthText;
        QString m_angleText;
        bool isConnect() const { return m_type == CVes_Side::kConnectMark; }
    };

    explicit CVes_SideValues(const CVes_ModelRecord& record);
    // The sides as calculateSideLen(mode) leaves them on a copy of the
    // record that took `vars` (SetVarValue) and then the diameter `d`
    // (setDiaVal).
    void evaluate(const std::vector<std::unique_ptr<CVes_Variable>>& vars, double d, int mode);
    // Whether `other` describes the same bar geometry, forwards or reversed,
    // as CompareReal and CompareRealReverse tell of two records.
    int sameAs(const CVes_SideValues& other) const;
    int sameReversedAs(const CVes_SideValues& other) const;

    std::vector<Side> sides;

private:
    std::vector<std::unique_ptr<CVes_Variable>> m_vars;
    int m_stirrup = 0;
};

// A start (sketch) style: a record drawn on a 400 × 300 area.
class CVes_ModelStart : public CVes_ModelRecord {
public:
    CVes_ModelStart();
    explicit CVes_ModelStart(const CVes_ModelRecord* other);
};
