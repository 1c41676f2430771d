/*
 * Checks that drawing a shape record leaves nothing behind that changes the record's next drawing.
 * Two records, built alike except for one value, are drawn in turn through a recording device
 * context, and each redraw must match that record's first drawing call for call. The check runs
 * once in a roomy cell and once in a small one, each with its own text-size limits passed to
 * ShapeTextFrame.
 */
#include "core/model/modelrecord.h"
#include "platform/recordingdc.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Up 300, across 1000, down 500: three dimensions around a small shape.
std::unique_ptr<CVes_ModelRecord> threeDimensions()
{
    auto r = std::make_unique<CVes_ModelRecord>();
    r->AddVar(QStringLiteral("a"), CVes_Variable::kGiven, QString(), 150, 150, 60, 6, 0, 0);
    r->AddVar(QStringLiteral("b"), CVes_Variable::kGiven, QString(), 700, 0, 60, 6, 0, 0);
    r->AddVar(QStringLiteral("c"), CVes_Variable::kGiven, QString(), 1250, 150, 60, 6, 0, 0);
    r->getVar(QStringLiteral("a"))->m_value = 300;
    r->getVar(QStringLiteral("b"))->m_value = 1000;
    r->getVar(QStringLiteral("c"))->m_value = 500;
    const char* names[] = {"a", "b", "c"};
    CVes_Side* sides[] = {r->AddLSide(200, 50, 200, 300, 1, 0, 0), r->AddLSide(200, 300, 1200, 300, 1, 0, 0),
                          r->AddLSide(1200, 300, 1200, 50, 1, 0, 0)};
    // Each side's length text names one of the variables, so the sides measure 300, 1000 and 500.
    for (int i = 0; i < 3; ++i)
        sides[i]->m_lengthText = QString::fromLatin1(names[i]);
    sides[0]->m_angleText = QStringLiteral("90");
    sides[2]->m_angleText = QStringLiteral("90");
    // Evaluates the length and angle texts into the sides' lengths before any drawing.
    r->calculateSideLen(0);
    return r;
}

// A shape drawn again in the same cell (a screen repainted) is drawn as it
// was the first time, other shapes drawn in between, whether its texts found
// room at once or only at the last resort of a cramped cell.
struct RedrawCase {
    const char* name;
    platform::Rect cell;
    int minimum;
    int smallest;
    int lastResort;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

class RecordRedrawn : public testing::TestWithParam<RedrawCase> {};

TEST_P(RecordRedrawn, AsItWasDrawnTheFirstTime)
{
    const RedrawCase& c = GetParam();
    const auto drawn = [&](CVes_ModelRecord& r) {
        platform::RecordingDc dc;
        // The frame is a named local, so it lives until the lambda returns and spans the whole
        // DrawEx call.
        const ShapeTextFrame frame(c.minimum, c.cell, c.smallest, c.lastResort);
        r.DrawEx(&dc, 0, 0xFF, 0, 0, 0, 0, 0, &c.cell, 0, 1, 1.0);
        QStringList out;
        for (const platform::DcRecord& record : dc.drawing())
            out << record.toString();
        return out;
    };
    auto bar = threeDimensions();
    auto other = threeDimensions();
    // The second record differs only in a; recalculating makes its first side follow the new
    // value.
    other->getVar(QStringLiteral("a"))->m_value = 12345;
    other->calculateSideLen(0);
    const QStringList first = drawn(*bar);
    // Guards against comparing two empty drawings: the value 1000 of the middle dimension must
    // really have been drawn.
    ASSERT_TRUE(first.join(u'|').contains(QStringLiteral("1000"))) << first.join(u'\n').toStdString();
    const QStringList otherFirst = drawn(*other);
    EXPECT_NE(otherFirst, first);
    // Redrawn after the other record, the first must come out unchanged.
    EXPECT_EQ(drawn(*bar), first);
    EXPECT_EQ(drawn(*other), otherFirst);
}

INSTANTIATE_TEST_SUITE_P(Cells, RecordRedrawn,
                         testing::Values(RedrawCase{"Roomy", platform::Rect(0, 0, 400, 150), 20, 12, 12},
                                         RedrawCase{"Cramped", platform::Rect(0, 0, 85, 17), 22, 22, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
