// Where a list of rows differs from the list it was: a row that ends and a
// row made at its address, in its place, is a row that came, not the row
// seen there.

#include "tables/framework/rowsplice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <vector>

bool operator==(const RowChange& a, const RowChange& b)
{
    return a.oldFirst == b.oldFirst && a.oldEnd == b.oldEnd && a.newFirst == b.newFirst
        && a.newEnd == b.newEnd;
}

void PrintTo(const RowChange& c, std::ostream* os)
{
    *os << "[" << c.oldFirst << "," << c.oldEnd << ") -> [" << c.newFirst << "," << c.newEnd << ")";
}

namespace {

constexpr qsizetype kSpliceRows = 300;

// Rows in storage the test owns: a row can end and another be made at its
// address.
class RemadeRows {
public:
    RemadeRows()
    {
        for (qsizetype i = 0; i < kSpliceRows; ++i)
            list.append(new (slot(i)) CVes_TableBaseLine);
    }
    ~RemadeRows()
    {
        for (qsizetype i = 0; i < kSpliceRows; ++i)
            reinterpret_cast<CVes_TableBaseLine*>(slot(i))->~CVes_TableBaseLine();
    }
    RemadeRows(const RemadeRows&) = delete;
    RemadeRows& operator=(const RemadeRows&) = delete;

    // The row made `i`-th ends, and a new row is made at its address.
    void remake(qsizetype i)
    {
        auto* row = reinterpret_cast<CVes_TableBaseLine*>(slot(i));
        row->~CVes_TableBaseLine();
        new (slot(i)) CVes_TableBaseLine;
    }
    CVes_TableBaseLine* row(qsizetype i) { return reinterpret_cast<CVes_TableBaseLine*>(slot(i)); }

    TableLineList list;

private:
    void* slot(qsizetype i) { return &m_storage[std::size_t(i)]; }
    struct alignas(CVes_TableBaseLine) Slot {
        unsigned char bytes[sizeof(CVes_TableBaseLine)];
    };
    std::vector<Slot> m_storage = std::vector<Slot>(std::size_t(kSpliceRows));
};

// A change of the list and the stretches where it then differs.
struct SpliceCase {
    const char* name;
    // Changes the list as a sheet's edit would, with the rows seen before.
    std::function<void(RemadeRows&, TableLineList&, std::vector<std::unique_ptr<CVes_TableBaseLine>>&)> change;
    std::vector<RowChange> expected;
};

void PrintTo(const SpliceCase& c, std::ostream* os) { *os << c.name; }

class RowsRemadeAtTheirAddress : public testing::TestWithParam<SpliceCase> {};

// The row at `at` ends and another is made at its address and put in its
// place, as a sheet that drops a row and makes one in its place may.
void remakeRowAt(RemadeRows& rows, TableLineList& now, qsizetype at)
{
    rows.remake(at);
    now[at] = rows.row(at); // the same address
}

TEST_P(RowsRemadeAtTheirAddress, AreRowsThatCame)
{
    const SpliceCase& c = GetParam();
    RemadeRows rows;
    const SeenRows seen(rows.list);
    // The sheet's list, as the sheet writes it: a list of its own.
    TableLineList now(rows.list.cbegin(), rows.list.cend());
    std::vector<std::unique_ptr<CVes_TableBaseLine>> made;
    c.change(rows, now, made);

    EXPECT_EQ(rowChanges(seen, now), c.expected);
    const RowSplice splice = rowSplice(seen, now);
    EXPECT_EQ(splice.changed(), !c.expected.empty());
    EXPECT_EQ(seen.sameAs(now), c.expected.empty());
    if (!c.expected.empty()) {
        // One stretch that holds every stretch where the lists differ.
        EXPECT_EQ(splice.first, c.expected.front().newFirst);
        EXPECT_EQ(splice.newEnd, c.expected.back().newEnd);
        EXPECT_EQ(splice.oldEnd, c.expected.back().oldEnd);
    }
    // Every row outside the stretches stands where it was seen.
    for (qsizetype i = 0; i < now.size(); ++i) {
        bool inChange = false;
        for (const RowChange& change : c.expected)
            inChange = inChange || (i >= change.newFirst && i < change.newEnd);
        if (!inChange) {
            EXPECT_TRUE(seen.indexOf(now[i]) >= 0) << "row " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RowsRemadeAtTheirAddress,
    testing::Values(
        SpliceCase{"NothingChanged", [](RemadeRows&, TableLineList&, auto&) {}, {}},
        SpliceCase{"FirstRowRemade", [](RemadeRows& r, TableLineList& now, auto&) { remakeRowAt(r, now, 0); },
             {{0, 1, 0, 1}}},
        SpliceCase{"MiddleRowRemade",
             [](RemadeRows& r, TableLineList& now, auto&) { remakeRowAt(r, now, 150); },
             {{150, 151, 150, 151}}},
        SpliceCase{"LastRowRemade",
             [](RemadeRows& r, TableLineList& now, auto&) { remakeRowAt(r, now, kSpliceRows - 1); },
             {{kSpliceRows - 1, kSpliceRows, kSpliceRows - 1, kSpliceRows}}},
        SpliceCase{"TwoRowsApartRemade",
             [](RemadeRows& r, TableLineList& now, auto&) {
                 remakeRowAt(r, now, 10);
                 remakeRowAt(r, now, 200);
             },
             {{10, 11, 10, 11}, {200, 201, 200, 201}}},
        SpliceCase{"RowRemadeBeforeRowsThatCame",
             [](RemadeRows& r, TableLineList& now, auto& made) {
                 remakeRowAt(r, now, 20);
                 for (int i = 0; i < 3; ++i) {
                     made.push_back(std::make_unique<CVes_TableBaseLine>());
                     now.insert(100, made.back().get());
                 }
             },
             {{20, 21, 20, 21}, {100, 100, 100, 103}}},
        SpliceCase{"RowRemadeAfterRowsThatWent",
             [](RemadeRows& r, TableLineList& now, auto&) {
                 now.remove(50, 5);
                 r.remake(250);
                 now[245] = r.row(250);
             },
             {{50, 55, 50, 50}, {250, 251, 245, 246}}},
        SpliceCase{"RowRemadeNextToRowsThatWent",
             [](RemadeRows& r, TableLineList& now, auto&) {
                 now.remove(50, 5);
                 r.remake(55);
                 now[50] = r.row(55);
             },
             {{50, 56, 50, 51}}}));

// A list seen takes a row made since as seen when told so: it is no row
// that came.
TEST(SeenRows, TakesARowPutInPlaceAsSeen)
{
    RemadeRows rows;
    SeenRows seen(rows.list);
    TableLineList now(rows.list.cbegin(), rows.list.cend());
    remakeRowAt(rows, now, 40);
    EXPECT_FALSE(seen.holds(40, now[40]));
    EXPECT_EQ(seen.indexOf(now[40]), -1);
    seen.replace(40, now[40]);
    EXPECT_TRUE(seen.holds(40, now[40]));
    EXPECT_TRUE(rowChanges(seen, now).empty());
    EXPECT_TRUE(seen.sameAs(now));
    // A list seen at no moment differs from every list.
    EXPECT_FALSE(SeenRows().sameAs(now));
}

// More rows made since than the program keeps the addresses of: every row
// is read for its serial, with the same answer.
TEST(SeenRows, TellsARowRemadeAfterManyRowsWereMade)
{
    RemadeRows rows;
    const SeenRows seen(rows.list);
    TableLineList now(rows.list.cbegin(), rows.list.cend());
    remakeRowAt(rows, now, 120);
    std::vector<std::unique_ptr<CVes_TableBaseLine>> others;
    for (int i = 0; i < 10000; ++i)
        others.push_back(std::make_unique<CVes_TableBaseLine>());
    const std::vector<RowChange> expected{{120, 121, 120, 121}};
    EXPECT_EQ(rowChanges(seen, now), expected);
    const RowSplice splice = rowSplice(seen, now);
    EXPECT_EQ(splice.first, 120);
    EXPECT_EQ(splice.newEnd, 121);
}

// A row's serial is its own: a copy takes another, assignment keeps it.
TEST(RowSerial, IsNeverTakenAgain)
{
    CVes_TableBaseLine a;
    const std::uint64_t first = a.serial();
    CVes_TableBaseLine b(a);
    EXPECT_NE(b.serial(), first);
    b = a;
    EXPECT_NE(b.serial(), first);
    a.~CVes_TableBaseLine();
    new (&a) CVes_TableBaseLine;
    EXPECT_GT(a.serial(), first);
    EXPECT_GE(CVes_TableBaseLine::nextSerial(), a.serial() + 1);
}

} // namespace
