/*
 * Tests the shape-model record: reading every stored schema from hand-built streams, rewriting
 * schema 5, construction and copying, variable and side-length formulas, shape comparison,
 * single-shape files, drawing with joints, and the shared record cache under threads. Streams come
 * from recordBytes, which appends version-dependent fields to an empty model, and are read through
 * load. Most shape tests start from lBar, an L-shaped bar whose side lengths are formulas over two
 * variables. File tests write into a temporary directory that the SingleShapeFile fixture owns.
 */
#include "core/model/modelrecord.h"
#include "platform/archive.h"
#include "tests/support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// An empty shape-model stream: schema 1, 300 × 1500, style 0, mirror 0, no
// items, multi-value 0.
const char* const kEmptyModel =
    "01 00 00 00 2C 01 00 00 DC 05 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
const char* const kHookOff = "01 00 00 00 00 00 00 00 01 00 00 00 08 00 00 00 00 00 40 40";
const char* const kHookOn = "01 00 00 00 01 00 00 00 04 00 00 00 10 00 00 00 00 00 40 40";
// A schema-3 intermediate connection: straight-thread coupler, count "2".
const char* const kMid = "03 00 00 00 08 00 00 00 02 00 00 00 00 00 00 00 01 00 00 00 "
                         "01 00 00 00 01 32 00 00 00 00 28 23 00 00";

// Builds a record stream for the given schema from the empty model, with fields added only for the
// schemas that carry them.
QByteArray recordBytes(int schema)
{
    QByteArray b = test::hex(kEmptyModel);
    b += test::hex("00 00 00 00");
    // Writes the schema into the low byte of the four bytes just appended, giving a little-endian
    // integer.
    b[b.size() - 4] = char(schema);
    b += test::hex("65 00 00 00 07 00 00 00 01 00 00 00"); // key 101-7, out-dimension 1
    if (schema >= 3)
        b += test::hex("01 00 00 00"); // stirrup
    if (schema >= 4)
        b += test::hex("01 00 00 00"); // bar group
    b += test::hex(kHookOn) + test::hex(kHookOff);
    if (schema >= 2)
        b += test::hex(kMid);
    // For schema 5, the connection written for every schema from 2 on is followed by a count of 2
    // and two more connections; the test expects two connections to be read.
    if (schema == 5)
        b += test::hex("02 00 00 00") + test::hex(kMid) + test::hex(kMid);
    return b;
}

// Reads a record from the bytes and flags any bytes the read left unconsumed.
CVes_ModelRecord load(const QByteArray& bytes)
{
    platform::Archive ar(bytes);
    CVes_ModelRecord record;
    record.Serialize(ar);
    EXPECT_TRUE(ar.atEnd());
    return record;
}

QStringList variableNames(const CVes_ModelRecord& r)
{
    QStringList names;
    for (const auto& v : r.m_arrVar)
        names << v->m_text;
    return names;
}

struct SchemaCase {
    int schema;
    // Expected number of intermediate connections read; stirrup and bar group are the values
    // expected once read, 0 where the schema has no such field.
    size_t mids;
    int stirrup;
    int barGroup;
};

class RecordSchema : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(RecordSchema, ReadsEveryStoredSchema)
{
    const SchemaCase c = GetParam();
    const CVes_ModelRecord r = load(recordBytes(c.schema));
    EXPECT_EQ(r.getID(), CSteelRecordId(101, 7));
    EXPECT_EQ(r.m_outDim, 1);
    EXPECT_EQ(r.m_stirrup, c.stirrup);
    EXPECT_EQ(r.m_barGroup, c.barGroup);
    EXPECT_EQ(r.haveHookLeft(), 1);
    EXPECT_EQ(r.m_hookLeft.param, 16);
    EXPECT_EQ(r.haveHookRight(), 0);
    ASSERT_EQ(r.m_arrMidConnect.size(), c.mids);
    for (const auto& mid : r.m_arrMidConnect)
        EXPECT_EQ(*mid, r.m_defaultMidConnect);
    // The stream held no variables: the standard ones the length rules need
    // are added.
    EXPECT_EQ(variableNames(r), QStringList({"lle", "lae", "la", "bhc"}));
}

INSTANTIATE_TEST_SUITE_P(Schemas, RecordSchema,
    ::testing::Values(SchemaCase{1, 0, 0, 0}, SchemaCase{2, 1, 0, 0}, SchemaCase{3, 1, 1, 0},
                      SchemaCase{4, 1, 1, 1}, SchemaCase{5, 2, 1, 1}),
    [](const auto& info) { return "schema" + std::to_string(info.param.schema); });

TEST(Record, Schema5RewritesByteIdentically)
{
    const QByteArray bytes = recordBytes(5);
    CVes_ModelRecord r;
    platform::Archive in(bytes);
    r.Serialize(in);
    // Drop the standard variables the load added, to compare with the fixture.
    r.m_arrVar.clear();
    platform::Archive out;
    r.Serialize(out);
    EXPECT_EQ(test::toHex(out.data()), test::toHex(bytes));
}

TEST(Record, UnknownSchemaThrowsMinus100)
{
    // Schema 6 is beyond the last one read and must throw instead of returning a half-read record.
    EXPECT_THROW(load(recordBytes(6)), platform::SchemaError);
}

TEST(Record, NewRecordHasTheStandardVariables)
{
    const CVes_ModelRecord r;
    // A new record also has d, unlike a loaded one, and its variables stand in a different order.
    EXPECT_EQ(variableNames(r), QStringList({"d", "lae", "lle", "la", "bhc"}));
    EXPECT_EQ(r.m_arrVar[0]->m_value, 10.0);
    EXPECT_EQ(r.m_hookLeft.kind, 1);
    EXPECT_EQ(r.m_hookRight.param, 16);
    EXPECT_TRUE(r.getID().isNull());
}

TEST(Record, CopyHasTheOriginalsVariablesAndHooksOnly)
{
    // A record without the standard variables, with hooks of its own: its
    // copies take exactly what it has; a copy of nothing is a new record.
    CVes_ModelRecord original;
    // Keeps only the first variable, d, so the standard ones are gone.
    original.m_arrVar.erase(original.m_arrVar.begin() + 1, original.m_arrVar.end());
    original.AddVar(QStringLiteral("A"), 0, 0, 10, 0, 0, 0)->m_value = 1200;
    original.m_hookLeft.kind = 3;
    original.m_hookRight.param = 4;
    original.m_dn = 25.0f;
    // The copy constructor and the pointer constructor must both carry over the same variables and
    // hooks.
    for (const CVes_ModelRecord& copy : {CVes_ModelRecord(original), CVes_ModelRecord(&original)}) {
        EXPECT_EQ(variableNames(copy), QStringList({"d", "A"}));
        EXPECT_EQ(copy.m_arrVar[1]->m_value, 1200.0);
        EXPECT_EQ(copy.m_hookLeft.kind, 3);
        EXPECT_EQ(copy.m_hookRight.param, 4);
    }
    EXPECT_EQ(CVes_ModelRecord(original).m_dn, 25.0f);
    // Only the copy constructor takes m_dn; copying from a pointer leaves it at the new-record
    // value of 10.
    EXPECT_EQ(CVes_ModelRecord(&original).m_dn, 10.0f) << "the diameter member stays out";
    // A null source yields a record with the same standard variables and hooks as a new one.
    const CVes_ModelRecord fromNothing(static_cast<const CVes_ModelRecord*>(nullptr));
    EXPECT_EQ(variableNames(fromNothing), QStringList({"d", "lae", "lle", "la", "bhc"}));
    EXPECT_EQ(fromNothing.m_hookRight.param, 16);
}

TEST(Record, SetMidConnectSizeKeepsTheLast)
{
    CVes_ModelRecord r;
    for (int count : {1, 2, 3}) {
        CVes_MidConnect m;
        m.valueA = count;
        r.AddMidConnect(m);
    }
    // Shrinking keeps the last connection, the one with valueA 3.
    r.setMidConnectSize(1);
    ASSERT_EQ(r.m_arrMidConnect.size(), 1u);
    EXPECT_EQ(r.m_arrMidConnect[0]->valueA, 3);
    // Growing appends new connections; the one at index 2 has autoCount 0.
    r.setMidConnectSize(3);
    ASSERT_EQ(r.m_arrMidConnect.size(), 3u);
    EXPECT_EQ(r.m_arrMidConnect[2]->autoCount, 0);
}

// An L-shaped bar: 1000 along, then 300 up, lengths as formulas over a and b.
std::unique_ptr<CVes_ModelRecord> lBar()
{
    auto r = std::make_unique<CVes_ModelRecord>();
    r->AddVar(QStringLiteral("a"), CVes_Variable::kGiven, QString(), 700, 200, 60, 6, 0, 0);
    r->AddVar(QStringLiteral("b"), CVes_Variable::kGiven, QString(), 1300, 100, 60, 6, 0, 0);
    r->getVar(QStringLiteral("a"))->m_value = 1000;
    r->getVar(QStringLiteral("b"))->m_value = 300;
    // The first side runs from x 200 to x 1200, and the second rises from its end.
    r->AddLSide(200, 200, 1200, 200, 1, 0, 0);
    CVes_Side* up = r->AddLSide(1200, 200, 1200, 50, 1, 0, 0);
    r->m_arrSide[0]->m_lengthText = QStringLiteral("a");
    up->m_lengthText = QStringLiteral("b");
    up->m_angleText = QStringLiteral("90");
    r->calculateSideLen(0);
    return r;
}

TEST(Record, SideLengthsFromFormulas)
{
    const auto r = lBar();
    ASSERT_EQ(r->m_arrSide.size(), 2u);
    EXPECT_EQ(r->m_arrSide[0]->m_length, 1000);
    EXPECT_EQ(r->m_arrSide[1]->m_length, 300);
    EXPECT_EQ(r->m_arrSide[1]->m_angle, 90.0);
}

TEST(Record, VariableFormulasSeeTheValuesSetBeforeThem)
{
    // Given variables with a formula first, then computed ones, each in the
    // order they stand; a formula sees what is set before it, the old value
    // of what comes after.
    CVes_ModelRecord r;
    // Adds a variable placed at 0,0 with the given kind, formula and starting value.
    const auto add = [&r](const char* name, unsigned int kind, const char* formula, double value) {
        r.AddVar(QString::fromLatin1(name), kind, QString::fromLatin1(formula), 0, 0, 60, 6, 0, 0)
            ->m_value = value;
    };
    // C3 stands first, so it sees C4's old 40 and becomes 41 before C4 is set to 5.
    add("C3", CVes_Variable::kComputed, "C4+1", 0);
    add("C1", CVes_Variable::kComputed, "G+B", 0);
    add("B", CVes_Variable::kGiven, "", 100);
    // Given variables are evaluated first, so G = 100*3 = 300; then C1 = 300+100 = 400 and C2 =
    // 400*2 = 800.
    add("G", CVes_Variable::kGiven, "B*3", 7);
    add("C2", CVes_Variable::kComputed, "C1*2", 0);
    add("C4", CVes_Variable::kComputed, "5", 40);
    r.AddLSide(200, 200, 1200, 200, 1, 0, 0)->m_lengthText = QStringLiteral("C2+C3");
    r.calculateSideLen(0);
    const auto value = [&r](const char* name) { return r.getVar(QString::fromLatin1(name))->m_value; };
    EXPECT_EQ(value("G"), 300.0);
    EXPECT_EQ(value("C1"), 400.0);
    EXPECT_EQ(value("C2"), 800.0);
    EXPECT_EQ(value("C3"), 41.0);
    EXPECT_EQ(value("C4"), 5.0);
    // The side uses the final values: 800 + 41 = 841.
    EXPECT_EQ(r.m_arrSide[0]->m_length, 841.0);
}

TEST(Record, CompareRealMatchesMirrorImageAndReverse)
{
    const auto a = lBar();
    auto mirrored = std::make_unique<CVes_ModelRecord>(*a);
    for (auto& side : mirrored->m_arrSide)
        side->m_bendDirection = side->m_bendDirection ? 0 : 1;
    // A mirror image still counts as the same real shape.
    EXPECT_EQ(a->CompareReal(mirrored.get()), 1);

    auto longer = std::make_unique<CVes_ModelRecord>(*a);
    longer->m_arrSide[1]->m_length = 301;
    // A single unit of length difference is enough for a mismatch.
    EXPECT_EQ(a->CompareReal(longer.get()), 0);

    // The same bar entered from its other end: 300 first, then 1000.
    auto reversed = std::make_unique<CVes_ModelRecord>(*a);
    std::swap(reversed->m_arrSide[0]->m_length, reversed->m_arrSide[1]->m_length);
    EXPECT_EQ(a->CompareRealReverse(reversed.get()), 1);
    // The plain comparison reads the sides in order and so rejects the reversed bar.
    EXPECT_EQ(a->CompareReal(reversed.get()), 0);
}

TEST(Record, WholeRecordComparisonSeesHooks)
{
    const auto plain = lBar();
    auto hooked = std::make_unique<CVes_ModelRecord>(*plain);
    hooked->m_hookLeft.enabled = 1;
    hooked->m_hookLeft.kind = 4;
    // isSame ignores hooks, while isSameRecord counts them.
    EXPECT_TRUE(plain->isSame(hooked.get()));
    EXPECT_FALSE(plain->isSameRecord(hooked.get()));
    EXPECT_TRUE(plain->isSameRecord(std::make_unique<CVes_ModelRecord>(*plain).get()));
}

class SingleShapeFile : public ::testing::Test {
protected:
    // The temporary directory and every file written into it are removed when the test ends.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(SingleShapeFile, SaveAndReadBack)
{
    auto r = lBar();
    r->m_id = CSteelRecordId(201, 3);
    // saveFile and readFile return 1 on success and 0 on failure.
    ASSERT_EQ(r->saveFile(path("l.stl")), 1);
    CVes_ModelRecord back;
    ASSERT_EQ(back.readFile(path("l.stl")), 1);
    EXPECT_TRUE(back.isSameRecord(r.get()));
    EXPECT_EQ(back.getID(), CSteelRecordId(201, 3));
}

TEST_F(SingleShapeFile, MissingOrEmptyFileFailsAndCreatesNothing)
{
    CVes_ModelRecord r;
    EXPECT_EQ(r.readFile(path("none.stl")), 0);
    // A failed read must not create the file it looked for.
    EXPECT_FALSE(QFileInfo::exists(path("none.stl")));
    QFile empty(path("empty.stl"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(r.readFile(path("empty.stl")), 0);
    // A bare file name with no directory is expected to fail for both reading and saving.
    EXPECT_EQ(r.readFile(QStringLiteral("a.stl")), 0);
    EXPECT_EQ(r.saveFile(QStringLiteral("a.stl")), 0);
}

TEST_F(SingleShapeFile, TrailingBytesAreIgnoredAndDamageLeavesTheRecord)
{
    QFile f(path("old.stl"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Forty trailing bytes after a complete schema-5 record must not stop the read.
    f.write(recordBytes(5) + QByteArray(40, '\x7F'));
    f.close();
    CVes_ModelRecord r;
    ASSERT_EQ(r.readFile(path("old.stl")), 1);
    EXPECT_EQ(r.getID(), CSteelRecordId(101, 7));

    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A stream cut to 70 bytes ends inside the record.
    f.write(recordBytes(5).left(70));
    f.close();
    CVes_ModelRecord kept;
    kept.m_id = CSteelRecordId(5, 5);
    EXPECT_EQ(kept.readFile(path("old.stl")), 0);
    // The failed read must leave the record's earlier contents, including its id, untouched.
    EXPECT_EQ(kept.getID(), CSteelRecordId(5, 5));
}

TEST_F(SingleShapeFile, ReadOnlyFileIsNotOverwritten)
{
    auto r = lBar();
    ASSERT_EQ(r->saveFile(path("ro.stl")), 1);
    // Owner read-only permission must make the second save fail.
    QFile::setPermissions(path("ro.stl"), QFileDevice::ReadOwner);
    EXPECT_EQ(r->saveFile(path("ro.stl")), 0);
}

} // namespace

#include "core/geometry/connect.h"
#include "core/model/recordcache.h"
#include "platform/recordingdc.h"

#include <thread>

namespace {

TEST(RecordDrawing, ConnectionLabelsAtBothEnds)
{
    auto r = lBar();
    r->setDN(20.0f);
    CVes_Connect left, right;
    left.type = 3;
    left.param = 25;
    right.type = 8;
    right.direction = 0;
    right.farDN = 25.0f;
    right.farDirection = 0;
    // Both pointers refer to stack objects that outlive the DrawEx call.
    r->m_pConnectLeft = &left;
    r->m_pConnectRight = &right;
    platform::RecordingDc dc;
    const platform::Rect rect(0, 0, 150, 30);
    r->DrawEx(&dc, 0, 0xFF, 0, 0, 0, 0, 0, &rect, 0, 1, 1.0);
    const QStringList texts = dc.texts();
    // The bar runs left to right: the left label reads towards the bar, the
    // right one away from it, and the coupler names the thicker far bar.
    EXPECT_TRUE(texts.contains(QStringLiteral("25 电"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("直反"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("→反 25"))) << texts.join(u'|').toStdString();
}

// The mark of a joint at a bar's end is one of the lines the shape's values
// keep clear of: a value whose own place, in line with the bar beyond its
// free end, lies where the mark is drawn moves off it.
TEST(RecordDrawing, ValuesKeepClearOfTheJointMarkAtTheBarsEnd)
{
    const platform::Rect cell(0, 0, 1600, 600);
    // The strokes of the mark (drawn black: the sides red, the rest green)
    // and the box of the value "1000" the bar's first side measures.
    struct Drawn {
        std::vector<std::vector<QPoint>> mark;
        QRect value;
    };
    CVes_Connect weld;
    weld.type = 8;
    weld.direction = 1;
    weld.farDirection = 1;
    weld.farDN = 20.0f;
    weld.param = 25;
    // Draws an L bar, with or without the given joint at its left end, and returns the black
    // strokes and the drawn box of a's value.
    const auto drawn = [&](CVes_Connect* joint) {
        auto r = lBar();
        r->setDN(20.0f);
        CVes_Variable* a = r->getVar(QStringLiteral("a"));
        // Ending a little short of the bar's left end, on its line.
        a->m_position.m_x = 194;
        a->m_position.m_y = 206;
        a->m_height = 20;
        a->m_align = CVes_String::kRight;
        r->m_pConnectLeft = joint;
        platform::RecordingDc dc;
        const ShapeTextFrame frame(20, cell, 12);
        // The sides are drawn red and the other colours are green, so black strokes can only
        // belong to the joint mark.
        r->DrawEx(&dc, 0x00FF00, 0xFF, 0x00FF00, 0x00FF00, 0, 0, 0, &cell, 0, 1, 1.0);
        Drawn out{{}, a->m_drawnBox};
        for (const platform::DcRecord& record : dc.drawing()) {
            const bool stroke = record.op == platform::DcOp::LineTo || record.op == platform::DcOp::Polyline
                                || record.op == platform::DcOp::Polygon;
            if (stroke && record.pen.color() == platform::gdi::RGB(0, 0, 0))
                out.mark.push_back(record.points);
        }
        return out;
    };
    // Tests whether a stroke passes through a box by sampling 17 points along each segment. The
    // index wraps, so the segment from the last point back to the first is checked as well.
    const auto meets = [](const std::vector<QPoint>& stroke, const QRect& box) {
        for (std::size_t i = 0; i < stroke.size(); ++i) {
            const QPoint a = stroke[i];
            const QPoint b = stroke[(i + 1) % stroke.size()];
            // Sampled finely enough for strokes a few units long.
            for (int k = 0; k <= 16; ++k) {
                if (box.contains(a + (b - a) * k / 16))
                    return true;
            }
        }
        return false;
    };
    const Drawn plain = drawn(nullptr);
    const Drawn joined = drawn(&weld);
    ASSERT_FALSE(joined.mark.empty());
    ASSERT_FALSE(plain.value.isEmpty());
    // Where the value stands on the bar without the joint, the mark would
    // lie over it.
    bool covered = false;
    // Without this check, the test would pass trivially if the mark never reached the value's
    // natural place.
    for (const auto& stroke : joined.mark)
        covered = covered || meets(stroke, plain.value);
    ASSERT_TRUE(covered) << plain.value.x() << "," << plain.value.y() << " " << plain.value.width()
                         << "x" << plain.value.height();
    ASSERT_FALSE(joined.value.isEmpty());
    // With the joint present, the value must have moved so that no stroke crosses its box.
    for (const auto& stroke : joined.mark)
        EXPECT_FALSE(meets(stroke, joined.value))
            << joined.value.x() << "," << joined.value.y() << " " << joined.value.width() << "x"
            << joined.value.height();
}

TEST(RecordCacheThreads, ConcurrentFetchesShareOneRecordPerKey)
{
    // Empties the cache so the count below sees only this test's records.
    clearTheUseRecordArray();
    std::vector<std::thread> threads;
    std::vector<CVes_ModelRecord*> seen(8 * 20);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = 0; i < 20; ++i)
                seen[size_t(t * 20 + i)] = getUseModelRecord(CSteelRecordId(250, i % 4 + 1));
        });
    }
    for (auto& thread : threads)
        thread.join();
    // 160 concurrent fetches over four keys must leave exactly four records in the cache.
    EXPECT_EQ(useModelCache().size(), 4);
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], getUseModelRecord(CSteelRecordId(250, int(i % 20) % 4 + 1)));
    // Empties the cache again so no records leak into later tests.
    clearTheUseRecordArray();
}

} // namespace

namespace {

QString shapeFixture(const char* name)
{
    // The fixture directory comes from the RODO_FIXTURES_DIR macro defined for the build.
    return QDir(QStringLiteral(RODO_FIXTURES_DIR)).filePath(QString::fromLatin1(name));
}

// Shape files with angles no bar has (a side angle of a billion degrees, a
// text turned INT_MAX degrees) open, and measure and draw with every value
// held to what the drawing takes.
class ShapeOutOfRange : public testing::TestWithParam<const char*> {};

TEST_P(ShapeOutOfRange, OpensMeasuresAndDraws)
{
    CVes_ModelRecord record;
    ASSERT_EQ(record.readFile(shapeFixture(GetParam())), 1);
    EXPECT_EQ(record.getID(), CSteelRecordId(191, 2));
    platform::RecordingDc dc;
    const platform::Rect cell(0, 0, 300, 60);
    record.Draw(&dc, 0, 0xFF, 0, 0, 0, 0, &cell, 1, 1, 1.0);
    EXPECT_FALSE(dc.records().empty());
    record.calculateSideLen(0);
    for (const auto& side : record.m_arrSide)
        EXPECT_GT(side->m_length, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ShapeOutOfRange,
                         testing::Values("shape_side_angle_out_of_range.stl",
                                         "shape_text_angle_int_max.stl"),
                         [](const auto& info) {
                             const std::string name = info.param;
                             // Drops the six-character prefix and the extension, for example
                             // shape_side_angle_out_of_range.stl becomes side_angle_out_of_range.
                             return name.substr(6, name.find('.') - 6);
                         });

// A side's angle is stored as its formula last gave it, whatever that was
// (beyond a turn, or no number at all): the shape file must read back.
TEST_F(SingleShapeFile, AnyAngleAFormulaGivesIsSavedAndReadBack)
{
    CVes_ModelRecord r;
    r.AddLSide(100, 150, 500, 150, 1, 0, 0xFF);
    r.AddLSide(500, 150, 500, 50, 1, 0, 0xFF);
    r.m_arrSide[0]->m_lengthText = QStringLiteral("1000");
    r.m_arrSide[1]->m_lengthText = QStringLiteral("500");
    // asin(2) has no real value and 1/tan(0) divides by zero; each case overwrites the same file
    // and reads it into a fresh record.
    for (const char* angle : {"400", "asin(2)", "1/tan(0)"}) {
        r.m_arrSide[1]->m_angleText = QString::fromLatin1(angle);
        r.calculateSideLen(0);
        ASSERT_EQ(r.saveFile(path("angle.stl")), 1) << angle;
        CVes_ModelRecord back;
        ASSERT_EQ(back.readFile(path("angle.stl")), 1) << angle;
        ASSERT_EQ(back.m_arrSide.size(), 2u);
        // Whatever angle the formula gave, the angle read back must be a finite number.
        EXPECT_TRUE(std::isfinite(back.m_arrSide[1]->m_angle)) << angle;
        EXPECT_EQ(back.m_arrSide[1]->m_length, 500) << angle;
    }
}

TEST(SoundShapeFile, ReadsMeasuresAndDraws)
{
    CVes_ModelRecord record;
    ASSERT_EQ(record.readFile(shapeFixture("shape_191_2.stl")), 1);
    EXPECT_EQ(record.getID(), CSteelRecordId(191, 2));
    ASSERT_GE(record.m_arrSide.size(), 2u);
    record.calculateSideLen(0);
    for (const auto& side : record.m_arrSide)
        EXPECT_GT(side->m_length, 0);
    platform::RecordingDc dc;
    const platform::Rect cell(0, 0, 300, 60);
    record.Draw(&dc, 0, 0xFF, 0, 0, 0, 0, &cell, 1, 1, 1.0);
    int lines = 0;
    for (const platform::DcRecord& call : dc.records())
        lines += call.op == platform::DcOp::LineTo ? 1 : 0;
    // At least one line segment must be drawn per side.
    EXPECT_GE(lines, int(record.m_arrSide.size()));
}

} // namespace
