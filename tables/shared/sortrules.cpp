/*
 * Implements the loss lookup and the binary storage of the sort rules. Serialize writes the
 * current schema, and when loading it reads older schemas field by field into a copy, checking the
 * values before adopting them. readFromFile and saveFile wrap Serialize in stream-file loading and
 * saving and turn failures into messages for the user.
 */
#include "tables/shared/sortrules.h"

#include "core/geometry/datafolder.h"
#include "envora/rules.h"
#include "platform/archive.h"
#include "platform/datafile.h"
#include "tables/framework/streamfile.h"

#include <QFileInfo>
#include <cmath>

double CVes_SortRules::lossPercent(double diameter) const
{
    // With m_wireDN at 12, a 12 mm bar takes m_lossWire and a 14 mm bar takes m_lossBar; when that
    // kind's flag is off, the result is 0.
    if (m_calcLossBar && diameter > m_wireDN)
        return m_lossBar;
    if (m_calcLossWire && diameter <= m_wireDN)
        return m_lossWire;
    return 0.0;
}

void CVes_SortRules::Serialize(platform::Archive& ar)
{
    if (ar.IsStoring()) {
        // Loading below reads these fields in this same order, so the two lists must change
        // together; m_sortGrade and m_state are not written.
        ar << std::int32_t(kSchema) << std::int32_t(m_dnOrder) << std::int32_t(m_lenOrder)
           << std::int32_t(m_sortZheshu) << std::int32_t(m_mergeSame)
           << std::int32_t(m_sumByDnClass) << m_wireDN << std::int32_t(m_showLoss)
           << std::int32_t(m_calcLossBar) << std::int32_t(m_calcLossWire) << m_lossBar
           << m_lossWire << std::int32_t(m_lossPlace) << std::int32_t(m_sumByGrade)
           << std::int32_t(m_autoPrice) << std::int32_t(m_calcStirrupFee) << m_stirrupFee
           << std::int32_t(m_autoStirrupCount) << std::int32_t(m_stirrupCount)
           << std::int32_t(m_sumInEleType) << std::int32_t(m_showZeroNum)
           << std::int32_t(m_autoMidConnect) << std::int32_t(m_reverseSleeve) << m_guigeDN
           << std::uint32_t(m_dnStateStyle) << std::int32_t(m_guibingShow);
        return;
    }

    // The version read here decides which of the optional fields follow.
    const int v = ar.readSchema(1, kSchema);
    // Read into a copy so that a stream that ends early changes nothing.
    CVes_SortRules r(*this);
    // Flags are stored as 32-bit integers and widened into the int members.
    auto i32 = [&ar](int& field) {
        std::int32_t value = 0;
        ar >> value;
        field = value;
    };
    i32(r.m_dnOrder);
    if (v >= 4)
        i32(r.m_lenOrder);
    if (v >= 9)
        i32(r.m_sortZheshu);
    i32(r.m_mergeSame);
    if (v >= 2)
        i32(r.m_sumByDnClass);
    ar >> r.m_wireDN;
    if (v >= 3)
        i32(r.m_showLoss);
    i32(r.m_calcLossBar);
    i32(r.m_calcLossWire);
    ar >> r.m_lossBar >> r.m_lossWire;
    i32(r.m_lossPlace);
    i32(r.m_sumByGrade);
    i32(r.m_autoPrice);
    i32(r.m_calcStirrupFee);
    ar >> r.m_stirrupFee;
    i32(r.m_autoStirrupCount);
    i32(r.m_stirrupCount);
    i32(r.m_sumInEleType);
    if (v >= 5)
        i32(r.m_showZeroNum);
    if (v >= 6) {
        i32(r.m_autoMidConnect);
        i32(r.m_reverseSleeve);
    }
    if (v >= 7) {
        std::uint32_t style = 0;
        ar >> r.m_guigeDN >> style;
        r.m_dnStateStyle = style;
    }
    if (v >= 8)
        i32(r.m_guibingShow);
    // The values are checked before the copy is assigned, so a rejected record leaves these rules
    // unchanged.
    r.checkStored();
    *this = r;
}

// Only the two diameters, the two loss percentages and the stirrup fee are checked; the integer
// flags are taken as read.
void CVes_SortRules::checkStored() const
{
    // What the summary settings dialog lets a user give: diameters from the
    // size lists (0 for none chosen), percentages and fees of 0 to a million.
    for (double diameter : {double(m_wireDN), double(m_guigeDN)})
        platform::requireFiniteInRange(diameter, 0.0, envora::kMaxStoredDiameter, "rule diameter");
    for (double amount : {m_lossBar, m_lossWire, double(m_stirrupFee)})
        platform::requireFiniteInRange(amount, 0.0, kMaxAmount, "rule amount");
}

bool CVes_SortRules::readFromFile(const QString& path, QString* reason)
{
    QString why;
    try {
        if (streamfile::load(path, [this](platform::Archive& ar) { Serialize(ar); }))
            return true;
        // A load that fails without throwing gets the platform's reason for the path, or else a
        // generic damaged-file message.
        why = platform::unusableFileText(path);
        if (why.isEmpty())
            why = QStringLiteral("文件内容不完整或已损坏，不是能读的钢筋汇总设置。");
    } catch (const platform::SchemaError&) {
        // A rules file of a newer program: the rules stay as they were.
        why = QStringLiteral("文件的版本不是本程序能读的（由更新版本的程序保存，或已损坏）。");
    }
    // The message is handed out only when the caller passes somewhere to put it.
    if (reason)
        *reason = why;
    return false;
}

platform::FileResult CVes_SortRules::saveFile(const QString& path) const
{
    // A rules file there that does not read is kept aside first, and is not
    // written over when that fails.
    if (const QFileInfo there(path); !path.isEmpty() && there.isFile() && there.size() > 0
                                      && !CVes_SortRules().readFromFile(path)
                                      && !platform::keepUnreadableBeforeWriting(path, QStringLiteral("钢筋汇总设置文件")))
        return platform::FileResult::failed(QStringLiteral("原文件不能读取，也未能另存一份，为了不丢失它，没有写入。"));
    // Serialize is non-const, so a copy of these rules does the storing.
    return streamfile::save(path,
                            [this](platform::Archive& ar) { CVes_SortRules(*this).Serialize(ar); });
}

QString CVes_SortRules::userRulesPath()
{
    // The relative part is appended with no separator of its own.
    return GetRODOFilePath() + QStringLiteral("userdata/sortrule.rul");
}

bool CVes_SortRules::readUserRules(QString* reason)
{
    // The folder is created even when the rules file is missing or fails to read.
    Ves_CreateDirectory(GetRODOFilePath() + QStringLiteral("userdata"));
    return readFromFile(userRulesPath(), reason);
}
