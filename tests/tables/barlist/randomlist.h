#pragma once
// Bar lists made up from a seed for the tests that every sheet agrees: every
// default shape, grades 1 to 4 and their seismic kinds, coil and stock bar
// sizes of each, epoxy-coated bars, graded bars, bar groups, lap, weld and
// coupler joints at the ends and along the bars, several elements and
// pieces, equal bars repeated under another number, lengths and dimensions
// that hold a fraction of a millimetre, bars that are not processed, and a
// shape column in millimetres, centimetres or metres.

#include "tests/tables/barlist/sheetsagree.h"

#include <random>

namespace test::sheets {

// The grades of the lists: the plain ones and their seismic kinds
// (HPB300E, HRB335E, HRB400E, HRB500E).
constexpr int kGrades[] = {1, 2, 3, 4, 11, 23, 33, 42};

// The units of the lists' shape columns.
constexpr int kShapeUnits[] = {CVes_Template::kMillimetre, CVes_Template::kCentimetre,
                               CVes_Template::kMetre};
// Fractions of a millimetre a typed length or dimension may carry (in
// millimetres): none, a half (rounding up), less than a half, more.
constexpr double kFractions[] = {0.0, 0.0, 0.5, 0.4, 0.6, 7.0};

// The lists

struct DefaultShape {
    CSteelRecordId id;
    std::vector<std::pair<QString, double>> lengths; // the dimensions in mm
    std::vector<std::pair<QString, double>> others;  // angles and whole numbers
};

// Every shape of the default libraries with the dimensions the user gives.
inline const std::vector<DefaultShape>& defaultShapes()
{
    static const std::vector<DefaultShape> shapes = [] {
        std::vector<DefaultShape> all;
        for (int library = 190; library <= 195; ++library) {
            for (int number = 1;; ++number) {
                const CSteelRecordId id(library, number);
                const CVes_ModelRecord* record = getUseModelRecord(id);
                if (!record || isPlaceholderRecord(*record))
                    break;
                DefaultShape shape{id, {}, {}};
                for (const auto& v : record->m_arrVar) {
                    if (v->m_type == CVes_Variable::kGiven && v->m_unit == CVes_Variable::kPlain)
                        shape.lengths.emplace_back(v->m_text, v->m_value);
                    else if (v->m_type == CVes_Variable::kGiven
                             || v->m_type == CVes_Variable::kWholeNumber)
                        shape.others.emplace_back(v->m_text, v->m_value);
                }
                all.push_back(shape);
            }
        }
        return all;
    }();
    return shapes;
}

// The list of a seed; the program's stock file gets a record for each size,
// coil for some, stock bars of 9 or 12 m for the others.
class RandomList {
public:
    explicit RandomList(unsigned seed) : m_rng(seed) {}

    void fill(CVes_SetupTable& list)
    {
        list.clearnAllLine();
        // Shapes measured in millimetres, centimetres or metres.
        m_unit = kShapeUnits[std::size_t(below(int(std::size(kShapeUnits))))];
        list.m_units[CVes_SetupTable::kColShape] = m_unit;
        list.m_rowNum = 12;
        list.m_sumWeight = list.m_sumLength = list.m_sumJoint = 1;
        list.m_summaryRowHeight = 1;
        list.setDefaultEleNum(1 + below(3));
        fillRules(list.getSortRules());
        list.setLiaoPaiGuibing(below(2));
        list.setLiaoPaiEleChaifen(below(2));
        CVes_SteelYuanCaiDataLib stock;
        for (const auto& [d, weight] : kUnitWeight) {
            for (int grade : kGrades) {
                for (int coating = 0; coating <= 1; ++coating) {
                    CVes_SteelYuanCaiData record;
                    record.DN = d;
                    record.grade = grade;
                    record.steelType = coating;
                    record.length = d <= 10.0f && below(2) ? -1 : (below(2) ? 9000 : 12000);
                    record.price = below(4) ? float(3000 + 100 * below(20)) : 0.0f;
                    stock.append(record);
                }
            }
        }
        stock.writeFile(GetRODOFilePath() + QStringLiteral("KUCUN.xml"));

        // Some bars before the first element take the list's default pieces.
        for (int i = below(3); i > 0; --i)
            list.Add(bar());
        for (int e = 1 + below(4); e > 0; --e) {
            test::addElement(list, QStringLiteral("KL%1").arg(e).toUtf8().constData(), 1 + below(4));
            for (int i = 2 + below(8); i > 0; --i) {
                const CVes_Steel made = bar();
                list.Add(made);
                // The same bar again under another number: one to merge.
                if (oneIn(4))
                    list.Add(again(made));
            }
        }
        list.refreshCurPage();
    }

private:
    int below(int n) { return int(m_rng() % unsigned(n)); }
    bool oneIn(int n) { return below(n) == 0; }

    void fillRules(CVes_SortRules& r)
    {
        r.m_autoMidConnect = below(2);
        r.m_reverseSleeve = below(2);
        r.m_calcLossBar = below(2);
        r.m_calcLossWire = below(2);
        r.m_lossBar = 1.0 + below(4);
        r.m_lossWire = 1.0 + below(4);
        r.m_wireDN = below(2) ? 10.0f : 12.0f;
        r.m_lossPlace = below(2);
        r.m_dnOrder = below(2);
        r.m_mergeSame = below(2);
        r.m_sumInEleType = below(2);
        r.m_autoPrice = below(2);
        r.m_sumByGrade = 1;
        r.m_sumByDnClass = below(2);
    }

    float size()
    {
        auto it = kUnitWeight.begin();
        std::advance(it, below(int(kUnitWeight.size())));
        return it->first;
    }

    CVes_Connect connection(float d)
    {
        CVes_Connect c;
        c.type = 1 + below(8);
        c.flag = oneIn(6) ? 0 : 1;
        c.direction = below(2);
        c.farDirection = below(2);
        c.farDN = below(2) ? d : size();
        return c;
    }

    CVes_Steel bar()
    {
        const auto& shapes = defaultShapes();
        const DefaultShape& shape = shapes[std::size_t(below(int(shapes.size())))];
        CVes_Steel b;
        b.setRecordId(shape.id);
        b.setDN(size());
        b.grade = kGrades[std::size_t(below(int(std::size(kGrades))))];
        b.steelType = oneIn(6) ? 1 : 0;
        b.count = 1 + below(6);
        b.number = QString::number(++m_number);
        // Dimensions in millimetres, some with a fraction of a millimetre.
        for (const auto& [name, value] : shape.lengths)
            b.setVarValue(name, std::round(value * (0.5 + below(20) * 0.1) / 10.0) * 10.0
                                    + kFractions[std::size_t(below(int(std::size(kFractions))))]);
        for (const auto& [name, value] : shape.others)
            b.setVarValue(name, value);
        if (!shape.lengths.empty() && !b.isSteelGroup() && oneIn(5)) {
            // A graded bar: its first dimension grows or falls group by group.
            const auto& [name, value] = shape.lengths.front();
            b.setMultiVal(1);
            b.setMultiGroup(2 + below(5));
            // The other dimensions stay as they are from group to group.
            for (const auto& [other, ignored] : shape.lengths)
                b.setVarValueE(other, b.getVarValue(other));
            const double low = b.getVarValue(name);
            const double high = low + (1 + below(8)) * 50.0 * (b.getMultiGroup() - 1);
            if (oneIn(2)) {
                b.setVarValue(name, high);
                b.setVarValueE(name, low);
            } else {
                b.setVarValueE(name, high);
            }
        } else if (oneIn(6)) {
            b.calcLength = 0;
            b.length = float(1000 + 250 * below(100)
                             + kFractions[std::size_t(below(int(std::size(kFractions))))]);
        }
        // Some bars are not processed: they count in no quantity.
        if (oneIn(12))
            b.setProcess(0);
        if (oneIn(3)) {
            const CVes_Connect c = connection(b.DN);
            b.setLConnect(&c);
        }
        if (oneIn(3)) {
            const CVes_Connect c = connection(b.DN);
            b.setRConnect(&c);
        }
        CVes_MidConnect* mid = b.getFirstMidConnect();
        mid->style = below(9);
        mid->stat = below(3) ? 1 : 0;
        mid->fixedLength = below(2) ? 9000 : 12000;
        mid->autoCount = below(2);
        mid->countText = QString::number(below(4));
        mid->valueC = below(2);
        return b;
    }

    CVes_Steel again(const CVes_Steel& made)
    {
        CVes_Steel b(made);
        b.count = 1 + below(6);
        b.number = QString::number(++m_number);
        return b;
    }

    std::mt19937 m_rng;
    int m_number = 0;
    int m_unit = CVes_Template::kMillimetre;
};

} // namespace test::sheets
