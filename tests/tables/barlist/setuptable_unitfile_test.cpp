// A bar list's file keeps its lengths in the unit of the list's shape
// column, as it always did; the program holds them in millimetres. The
// figures stored are the ones typed in that unit, every length reads back as
// the millimetres it stands for, and a list read and written unchanged gives
// the same bytes, in millimetres, centimetres and metres.

#include "tables/barlist/setuptable.h"

#include "platform/archive.h"
#include "platform/savefile.h"
#include "tests/tables/barlist/barlist_pages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

namespace {

QString tempPath(const char* name)
{
    return QDir(qEnvironmentVariable("RODO_HOME")).filePath(QString::fromLatin1(name));
}

template <typename T>
QByteArray bytesOf(T value)
{
    platform::Archive ar;
    ar << value;
    return ar.data();
}

struct UnitFileCase {
    const char* name;
    int unit;
    double dimension;  // 6646 mm as the file holds it
    double rangeEnd;   // 20500 mm
    float typed;       // 6000.5 mm
};

void PrintTo(const UnitFileCase& c, std::ostream* os) { *os << c.name; }

class SetupTableUnitFile : public testing::TestWithParam<UnitFileCase> {};

TEST_P(SetupTableUnitFile, StoresTheUnitsFiguresAndHoldsMillimetres)
{
    const UnitFileCase& c = GetParam();
    const QString first = tempPath("rodo-unitfile-a.pld");
    const QString second = tempPath("rodo-unitfile-b.pld");
    {
        CVes_SetupTable list;
        list.clearnAllLine();
        list.m_units[CVes_SetupTable::kColShape] = c.unit;
        test::addBar(list, "1", 3, 20.0f, test::kListStraight, {{"L", 6646.0}}, 10);
        CVes_Steel& graded =
            test::addBar(list, "2", 3, 20.0f, test::kListStraight, {{"L", 10500.0}}, 4)->m_steel;
        graded.setMultiVal(1);
        graded.setMultiGroup(5);
        graded.setVarValueE(QStringLiteral("L"), 20500.0);
        test::addPlainBar(list, "3", 6000.5f, 2);
        ASSERT_EQ(list.SaveFile(first), 1);
    }
    QByteArray a;
    ASSERT_TRUE(platform::readFile(first, &a));
    EXPECT_TRUE(a.contains(bytesOf(c.dimension))) << "the dimension as typed in the unit";
    EXPECT_TRUE(a.contains(bytesOf(c.rangeEnd))) << "the range end as typed in the unit";
    EXPECT_TRUE(a.contains(bytesOf(c.typed))) << "the typed length as typed in the unit";

    CVes_SetupTable back;
    ASSERT_EQ(back.OpenFile(first), 1);
    const auto barOf = [&back](const char* number) -> CVes_Steel* {
        for (CVes_TableBaseLine* base : back.lines()) {
            auto* line = static_cast<CVes_SetupTableLine*>(base);
            if (line->isSteelLine() && line->m_steel.number == QLatin1String(number))
                return &line->m_steel;
        }
        return nullptr;
    };
    ASSERT_TRUE(barOf("1") && barOf("2") && barOf("3"));
    EXPECT_EQ(barOf("1")->getVarValue(QStringLiteral("L")), 6646.0);
    EXPECT_EQ(barOf("2")->getVarValueE(QStringLiteral("L")), 20500.0);
    EXPECT_EQ(barOf("3")->length, 6000.5f);
    EXPECT_EQ(barOf("1")->getLength(0), 6646.0f);
    EXPECT_EQ(barOf("3")->getLength(0), 6001.0f);

    ASSERT_EQ(back.SaveFile(second), 1);
    QByteArray b;
    ASSERT_TRUE(platform::readFile(second, &b));
    EXPECT_TRUE(a == b) << "the file changed on its way through a read";
    QFile::remove(first);
    QFile::remove(second);
}

INSTANTIATE_TEST_SUITE_P(
    Units, SetupTableUnitFile,
    testing::Values(UnitFileCase{"millimetres", 0, 6646.0, 20500.0, 6000.5f},
                    UnitFileCase{"centimetres", 1, 664.6, 2050.0, 600.05f},
                    UnitFileCase{"metres", 2, 6.646, 20.5, 6.0005f}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
