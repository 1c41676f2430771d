// A working copy of the bar list that lets its rows go as they are
// converted into processing rows (so that a long list's copy and what is
// made of it never stand whole side by side) builds every sheet exactly as
// the list itself does: the sorted sheet, the bar tags, the purchase list
// and the cutting list's pieces, row by row, on lists of several elements,
// pieces, units, joints, graded and merged bars, with each summary
// selection. The copy is left without rows; the list keeps its own.

#include "tests/tables/barlist/randomlist.h"

#include "tables/barlist/setuptableline.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

Rows sortedRows(CVes_SortBarSheet& sheet)
{
    Rows rows;
    for (CVes_TableBaseLine* line : sheet.lines()) {
        auto* row = static_cast<CVes_SortBarSheetLine*>(line);
        if (row->m_isString) {
            rows.push_back(row->m_strArray.join(u'|').toStdString());
            continue;
        }
        CVes_BarCore& bar = *row->m_steel;
        const CVes_SortBarSheet::BarTexts texts = sheet.barTexts(bar);
        rows.push_back(QStringList{bar.number, QString::number(bar.grade), QString::number(bar.DN),
                                   texts.cutLength, texts.count, texts.totalLength, texts.weight,
                                   texts.remark}
                           .join(u'|')
                           .toStdString());
    }
    return rows;
}

Rows tagRows(const CVes_LiaoPaiTable& sheet)
{
    Rows rows;
    for (const CVes_TableBaseLine* line : sheet.lines()) {
        if (const auto* tag = dynamic_cast<const CVes_LiaoPaiTableLine*>(line))
            rows.push_back(tag->texts().join(u'|').toStdString());
        else
            rows.push_back("<row>");
    }
    return rows;
}

Rows textRows(const CVes_TableBase& sheet)
{
    Rows rows;
    for (const CVes_TableBaseLine* line : sheet.lines()) {
        if (const auto* text = dynamic_cast<const CVes_TableTextLine*>(line))
            rows.push_back(text->getTexts().join(u'|').toStdString());
        else
            rows.push_back("<row>");
    }
    return rows;
}

Rows pieceRows(const CuttingJob& job)
{
    Rows rows;
    for (const CuttingJob::Group& group : job.groups()) {
        rows.push_back(QStringLiteral("%1 %2 %3").arg(group.grade).arg(group.diameter).arg(group.type)
                           .toStdString());
        for (const CVes_OptimizeUnit& piece : group.pieces)
            rows.push_back(QStringLiteral("  %1 %2x%3 %4")
                               .arg(piece.id)
                               .arg(piece.length)
                               .arg(piece.count)
                               .arg(piece.flag)
                               .toStdString());
    }
    return rows;
}

// What a build makes of a list, as rows to compare.
struct Build {
    const char* name;
    std::function<Rows(CVes_SetupTable&)> rows;
};

const Build kBuilds[] = {
    {"sorted sheet",
     [](CVes_SetupTable& list) {
         CVes_SortBarSheet sheet;
         return sortedRows(*list.SortSteel(&sheet, 6));
     }},
    {"bar tags",
     [](CVes_SetupTable& list) {
         CVes_LiaoPaiTable sheet;
         return tagRows(*list.toLiaoPaiTable(&sheet));
     }},
    {"purchase list",
     [](CVes_SetupTable& list) {
         CVes_SteelJinHuoSumaryTable sheet;
         return textRows(*list.JinHuo(&sheet));
     }},
    {"cutting pieces",
     [](CVes_SetupTable& list) {
         const CuttingJob job = list.prepareDuanLiao();
         Rows rows = pieceRows(job);
         for (const CuttingJob::TooLong& size : job.tooLong(list.getYuanCaiLib()))
             rows.push_back(QStringLiteral("too long %1 %2 %3 %4 %5")
                                .arg(size.grade)
                                .arg(size.diameter)
                                .arg(size.bars)
                                .arg(size.longest)
                                .arg(size.stock)
                                .toStdString());
         return rows;
     }},
};

// The summary selections, made on the list before it is copied.
struct Selection {
    const char* name;
    std::function<void(CVes_SetupTable&)> choose;
};

const Selection kSelections[] = {
    {"every bar", [](CVes_SetupTable& list) { list.getHuizongRules().m_mode = CVes_HuizongRules::kAllBars; }},
    {"every other element",
     [](CVes_SetupTable& list) {
         CVes_HuizongRules& rules = list.getHuizongRules();
         rules.m_mode = CVes_HuizongRules::kChosenElements;
         bool take = true;
         for (CVes_TableBaseLine* base : list.lines()) {
             auto* line = static_cast<CVes_SetupTableLine*>(base);
             if (line->isNull() || !line->isElementLine())
                 continue;
             if (take)
                 rules.m_elements.append(line);
             take = !take;
         }
     }},
    {"numbers holding 1",
     [](CVes_SetupTable& list) {
         CVes_HuizongRules& rules = list.getHuizongRules();
         rules.m_mode = CVes_HuizongRules::kBarNumberKey;
         rules.m_key = QStringLiteral("1");
     }},
};

TEST(RowsGoAsConverted, EverySheetOfTheCopyIsTheListsRowByRow)
{
    int compared = 0;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        for (const Selection& selection : kSelections) {
            CVes_SetupTable list;
            test::sheets::RandomList(seed).fill(list);
            // Tag modes 0 to 4: element tags or none, bars of each kind.
            list.setLiaoPaiType(seed % 5);
            // The delivery note's number would come from the clock.
            list.setJinHuoText(1, QStringLiteral("N-1"));
            selection.choose(list);
            for (const Build& build : kBuilds) {
                SCOPED_TRACE(QStringLiteral("seed %1, %2, %3")
                                 .arg(seed)
                                 .arg(QString::fromUtf8(selection.name), QString::fromUtf8(build.name))
                                 .toStdString());
                std::unique_ptr<CVes_SetupTable> copy = list.workingCopy();
                copy->letRowsGoAsConverted();
                const qsizetype rows = list.lines().size();
                const Rows fromCopy = build.rows(*copy);
                const Rows fromList = build.rows(list);
                EXPECT_EQ(fromCopy, fromList);
                EXPECT_EQ(copy->getYuanCaiLib(), list.getYuanCaiLib())
                    << "the raw stock the copy registered";
                EXPECT_TRUE(copy->lines().isEmpty()) << "the copy's rows went as they were converted";
                EXPECT_TRUE(copy->getHuizongRules().m_elements.isEmpty());
                EXPECT_EQ(list.lines().size(), rows);
                compared += fromList.empty() ? 0 : 1;
            }
        }
    }
    EXPECT_GT(compared, 200) << "most builds make rows";
}

// A copy that keeps its rows (as every build but these four takes one) is
// left as it was taken.
TEST(RowsGoAsConverted, OnlyACopyToldSoLetsItsRowsGo)
{
    CVes_SetupTable list;
    test::sheets::RandomList(7).fill(list);
    std::unique_ptr<CVes_SetupTable> copy = list.workingCopy();
    CVes_SortBarSheet sheet;
    copy->SortSteel(&sheet, 6);
    EXPECT_EQ(copy->lines().size(), list.lines().size());
    CVes_LiaoPaiTable tags;
    list.toLiaoPaiTable(&tags);
    EXPECT_FALSE(list.lines().isEmpty());
}

} // namespace
