/*
 * Checks CVes_TableBaseLine's defaults, its copying, its base comparisons and serialization, and
 * that rows derived from it are deleted and asked for their height through a base pointer. Each
 * test builds its own rows and depends on no other test.
 */
#include "tables/framework/tablebaseline.h"

#include "platform/archive.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

TEST(TableBaseLine, NewRowTakesOnePrintedRowShownUnlockedNotEmptyBlack)
{
    CVes_TableBaseLine row;
    EXPECT_EQ(row.getRows(), 1);
    EXPECT_EQ(row.getShow(), 1);
    EXPECT_EQ(row.getLock(), 0);
    EXPECT_EQ(row.isNull(), 0);
    EXPECT_EQ(row.getTextColor(), 0u);
    EXPECT_EQ(row.isSteelLine(), 0);
    EXPECT_EQ(row.getSteel(), nullptr);
}

TEST(TableBaseLine, BaseComparisonsGiveNoOrder)
{
    CVes_TableBaseLine a, b;
    b.setType(4);
    b.setRows(3);
    CVes_TableBaseLine* other = &b;
    // The base treats rows of different type and height as equal, and each row as less than any
    // other, even itself, so sorting on these alone gives no order.
    EXPECT_TRUE(a == std::as_const(b));
    EXPECT_TRUE(a.lessthan(other));
    EXPECT_TRUE(b.lessthan(other));
    EXPECT_FALSE(a.isGreat(b));
}

TEST(TableBaseLine, SerializeWritesAndReadsNothing)
{
    CVes_TableBaseLine row;
    platform::Archive out;
    row.Serialize(out);
    EXPECT_TRUE(out.data().isEmpty());
    // Four bytes are offered to read, yet the position stays at 0: the base reads none of them,
    // just as it writes none.
    platform::Archive in(QByteArray("\x07\x00\x00\x00", 4));
    row.Serialize(in);
    EXPECT_EQ(in.position(), 0);
}

TEST(TableBaseLine, SettersAndCopiesCarryEveryField)
{
    CVes_TableBaseLine row;
    row.setType(4);
    row.setNull(1);
    row.setShow(0);
    row.setTextColor(platform::RGB(255, 0, 0));
    row.setLock(1);
    row.setRows(3);

    const CVes_TableBaseLine copy(row);
    CVes_TableBaseLine assigned;
    assigned = row;
    for (const CVes_TableBaseLine* r : std::initializer_list<const CVes_TableBaseLine*>{&row, &copy, &assigned}) {
        EXPECT_EQ(r->getType(), 4u);
        EXPECT_EQ(r->m_null, 1);
        EXPECT_EQ(r->getShow(), 0);
        // RGB(255, 0, 0) reads back as 0x0000FF because red sits in the low byte.
        EXPECT_EQ(r->getTextColor(), 0x0000FFu);
        EXPECT_EQ(r->getLock(), 1);
        EXPECT_EQ(r->getRows(), 3);
    }
}

// A sheet's row that counts its destructions, to see deletion through the base.
class CountedRow : public CVes_TableBaseLine {
public:
    explicit CountedRow(int* deleted) : m_deleted(deleted) {}
    // The count lives in the caller's int, which must outlive every row pointing at it.
    ~CountedRow() override { ++*m_deleted; }
    int getRows() const override { return 2; }

private:
    int* m_deleted;
};

TEST(TableBaseLine, DerivedRowsAreDeletedAndPagedThroughTheBase)
{
    int deleted = 0;
    {
        std::vector<std::unique_ptr<CVes_TableBaseLine>> rows;
        rows.push_back(std::make_unique<CountedRow>(&deleted));
        rows.push_back(std::make_unique<CountedRow>(&deleted));
        // getRows is virtual, so the base pointer gives the derived 2, not the base's 1.
        EXPECT_EQ(rows[0]->getRows(), 2);
    }
    // Leaving the scope destroys the vector, and the virtual destructor runs each CountedRow's, so
    // the count reaches 2.
    EXPECT_EQ(deleted, 2);
}

} // namespace
