#pragma once
// The sorted and merged bar table (钢筋规格排序表): the bars of a bar list or
// quantity sheet that pass its grade, diameter and bar-kind filters, equal
// bars merged when asked, ordered by diameter, length or bends, then one
// subtotal row per bar size and the total weight. A read-only derived sheet:
// a producer copies its rules in, adds its bars and lets it sort.
//
// Sorting reads nothing shared: the order comes from the sheet's own rules,
// so sheets may be sorted on several threads at once, each by one thread.

#include "tables/framework/tablebaseline.h"
#include "tables/quantity/rulessheet.h"

#include "core/model/barcore.h"
#include "core/model/samebarindex.h"

#include <QStringList>

#include <memory>
#include <vector>

class CVes_Steel;

// A row: a bar, or a row of cell texts (subtotals, merge notes).
class CVes_SortBarSheetLine : public CVes_TableBaseLine {
public:
    CVes_SortBarSheetLine();
    // A row of a copy of the bar.
    explicit CVes_SortBarSheetLine(const CVes_BarCore& bar);
    // A row that shows a bar of the sheet's bar list as the list holds it:
    // it shares the bar rather than hold a second copy of it.
    explicit CVes_SortBarSheetLine(std::shared_ptr<CVes_BarCore> bar);
    explicit CVes_SortBarSheetLine(const QStringList& texts);
    // A copy of a row holds a copy of its bar.
    CVes_SortBarSheetLine(const CVes_SortBarSheetLine& other);
    CVes_SortBarSheetLine& operator=(const CVes_SortBarSheetLine& other);

    CVes_BarCore* getSteel() override { return m_isString ? nullptr : m_steel.get(); }
    int isSteelLine() override { return m_isString ? 0 : 1; }
    void setSteel(const CVes_Steel* bar);
    // Makes the row a text row holding the texts.
    void setStringArray(const QStringList& texts);
    // The rows' bars in the bar order of the current process-wide sort mode.
    bool lessthan(CVes_TableBaseLine* const& other) const override;
    bool operator<(const CVes_SortBarSheetLine& other) const;
    bool isUp(const CVes_SortBarSheetLine& other) const { return *this < other; }
    // Whether the row's bar is its own, not one of the sheet's bar list.
    bool ownsBar() const { return m_steel.use_count() == 1; }
    // The row takes a copy of its bar of its own.
    void ownBar();

    // Never null.
    std::shared_ptr<CVes_BarCore> m_steel;
    QStringList m_strArray;
    int m_isString = 0;
};

class CVes_SortBarSheet : public RulesSheet {
public:
    // Sorted from the quantity sheet, its shapes stand in rows as low as
    // that sheet's: it opens where each of their values reads.
    bool fitsZoomToEveryValue() const override { return m_fitsEveryValue; }
    void fitZoomToEveryValue() { m_fitsEveryValue = true; }
    platform::LengthUnit shapeLengthUnit() const override
    {
        return platform::lengthUnitOfColumn(m_units.value(kColShape, kMillimetre));
    }
    static constexpr int kColNumber = 0;
    static constexpr int kColSize = 1;
    static constexpr int kColShape = 2;
    static constexpr int kColCutLength = 3;
    static constexpr int kColCount = 4;
    static constexpr int kColTotalLength = 5;
    static constexpr int kColWeight = 6;
    static constexpr int kColRemark = 7;
    static constexpr int kColumnCount = 8;

    // The first cell of the row that shows where merged bars came from.
    static const QString kMergeInfo;  // "归并信息"

    static std::unique_ptr<CVes_TableBase> CreateObject();

    CVes_SortBarSheet();
    ~CVes_SortBarSheet() override;

    std::unique_ptr<CVes_TableBase> createEmpty() const override;

    // Appends a copy of the bar unless a filter of the rules drops it; with
    // merging on, an equal bar already in the list takes its count instead.
    void Add(CVes_BarCore* bar);
    // Appends a text row at the end of the rows.
    void Add(const QStringList& texts);
    // Empties the bar list (the rows stay until the next sortSteel).
    void clearBars()
    {
        m_barList.clear();
        forgetSameBars();
    }
    const std::vector<std::shared_ptr<CVes_BarCore>>& bars() const { return m_barList; }

    // Orders the bar list by the rules and rebuilds every row: the bars, the
    // merge notes, the subtotals by bar size and the total weight.
    void sortSteel();
    // The same on a worker behind the progress window, which the user may
    // cancel: the bars are lent to a copy of the sheet without rows that the
    // worker sorts and fills, and the sheet takes its rows at the end; it
    // shows its old rows meanwhile. Answers whether the sheet was sorted; a
    // cancelled sort leaves it as it was.
    bool sortSteelAway();
    // Takes what a build made into `built`, an empty worker copy of this
    // sheet filled away from this thread: its rows and bars, rules, units
    // and title block; `built` is left without rows or bars.
    void takeBuilt(CVes_SortBarSheet& built);
    // Recounts the bends of every bar of the list.
    void CalSteelZheshu();
    // The sort mode the rules give (the bar model's sort bits).
    static unsigned int sortKey(const CVes_SortRules& rules);

    void Amount() override {}
    void Draw(platform::Dc* dc, const platform::Rect& rect) override;
    // The rows from sheet row 6, bar shapes as pictures; the captions of row
    // 5 name the units that differ from the template's. Answers the row
    // count + 1.
    int fillExcel(platform::xlsx::Worksheet& sheet) override;

    // The sort view's options besides the rules sheet's; none re-sorts by
    // itself.
    void sortZheshu() { m_rules.m_sortZheshu = m_rules.m_sortZheshu ? 0 : 1; }

    // The texts of a bar row as drawn and exported, by column.
    struct BarTexts {
        QString cutLength;
        QString count;
        QString totalLength;
        QString weight;
        QString remark;
        bool graded = false;
        bool badLength = false;
    };
    BarTexts barTexts(CVes_BarCore& bar) const;

    // The bars; a row that shows a bar as the list holds it shares it.
    std::vector<std::shared_ptr<CVes_BarCore>> m_barList;

private:
    // Takes the rows and bars of `twin`, which the sheet shows from now on.
    void takeRows(CVes_SortBarSheet& twin);
    bool passes(CVes_BarCore& bar) const;
    // The bar of the list that a new bar of that merging key merges into,
    // or null; every bar of the list is indexed after.
    CVes_BarCore* sameBar(CVes_BarCore& bar, const SameBarIndex::Key& key);
    void forgetSameBars()
    {
        m_sameBars.clear();
        m_indexedBars = 0;
    }
    // The bar's total length in the unit of the total-length column.
    double totalLength(CVes_BarCore& bar) const;
    // The length a row counts a bar at: a graded bar's first length, a
    // computed bar's computed one, any other its stored one.
    static float shownLength(CVes_BarCore& bar);
    // The total length in millimetres of a bar counted at `length`.
    double keptTotal(CVes_BarCore& bar, float length) const;
    double weightOf(const CVes_BarCore& bar, double total) const;
    void appendSubtotals(const std::vector<CVes_BarCore>& sizes, const std::vector<double>& totals);
    void drawBarRow(CVes_Form& form, int k, CVes_SortBarSheetLine& row, int height, bool screen);
    void drawTextRow(CVes_Form& form, int k, const CVes_SortBarSheetLine& row, int height);

    // The bars of the list by what merging compares, for the first
    // m_indexedBars bars in their present order.
    SameBarIndex m_sameBars;
    std::size_t m_indexedBars = 0;
    bool m_fitsEveryValue = false;
};
