// The cutting optimisation gives the very plans it gave when they were
// recorded: the same stock, the same patterns with the same pieces in the
// same order, the same pieces left over. The recorded jobs are those of the
// optimisation's tests and benchmarks, the cutting lists of the benchmarks'
// 3,000-bar lists, every size of a generated 10,000-row bar list and 20 mm
// of grade 3 of a 50,000-row one (bench_biglists record-plans made them).

#include "tests/support/cuttingjobs.h"
#include "tests/support/cuttingplans.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <map>

namespace {

const std::vector<test::RecordedCuttingJob>& recordedJobs()
{
    static const std::vector<test::RecordedCuttingJob> jobs =
        test::readCuttingJobs(QStringLiteral(RODO_FIXTURES_DIR "/cutting_plans.txt"));
    return jobs;
}

struct JobGroup {
    const char* name;
    const char* prefix;  // of the recorded jobs' names
    int jobs;            // how many the group holds
};
void PrintTo(const JobGroup& group, std::ostream* os) { *os << group.name; }

class RecordedPlans : public ::testing::TestWithParam<JobGroup> {};

TEST_P(RecordedPlans, AreMadeAgain)
{
    const JobGroup& group = GetParam();
    int seen = 0;
    for (const test::RecordedCuttingJob& job : recordedJobs()) {
        if (!job.input.name.startsWith(QLatin1String(group.prefix)))
            continue;
        ++seen;
        const QStringList made = test::runCuttingJob(job.input);
        if (made == job.result)
            continue;
        qsizetype at = 0;
        while (at < made.size() && at < job.result.size() && made[at] == job.result[at])
            ++at;
        ADD_FAILURE() << job.input.name.toStdString() << ": line " << at + 1 << " of "
                      << job.result.size() << "\n  recorded: "
                      << job.result.value(at).left(300).toStdString()
                      << "\n  made:     " << made.value(at).left(300).toStdString();
    }
    EXPECT_EQ(seen, group.jobs) << "jobs recorded";
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, RecordedPlans,
    ::testing::Values(JobGroup{"RandomShopJobs", "random ", 300},
                      JobGroup{"RandomJobsWithRepeatedKinds", "repeated ", 300},
                      JobGroup{"SelfTest", "self-test", 1},
                      JobGroup{"BenchmarkShopJobs", "shop ", 40},
                      JobGroup{"BenchmarkLargeJob", "large", 1},
                      JobGroup{"CuttingListsOf3000Bars", "3000 bars", 2},
                      JobGroup{"EverySizeOf10000Rows", "10k rows", 18},
                      JobGroup{"OneSizeOf50000Rows", "50k rows", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs each case and compares SHA-1 of its result lines with the digest
// the fixture file `name` records for it.
void expectRecordedDigests(const QString& name, const std::vector<test::OneSizeCase>& cases)
{
    QFile file(QStringLiteral(RODO_FIXTURES_DIR "/") + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<QString, QByteArray> recorded;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2 && !line.startsWith('#'))
            recorded[QString::fromUtf8(fields[0])] = fields[1];
    }
    ASSERT_EQ(recorded.size(), cases.size());
    for (const test::OneSizeCase& c : cases) {
        std::vector<CVes_OptimizeUnit> pieces = c.job.pieces;
        std::vector<CVes_SteelYuanCai> stock = c.job.stock;
        std::vector<CVes_OptimizeCombine> patterns;
        const OptimizeReport report = OptimizeSteel(pieces, stock, patterns, nullptr, c.budget);
        const QByteArray made = QCryptographicHash::hash(
            test::resultLines(patterns, report).join(u'\n').toUtf8(), QCryptographicHash::Sha1);
        EXPECT_EQ(made.toHex(), recorded[c.name]) << c.name.toStdString();
    }
}

// Jobs of one size with thousands of pieces, many of a length, as a big
// project's: the plans, left pieces and outcome are those recorded, also
// where the search's budget cuts it short, so the steps are counted as
// they were.
TEST(RecordedPlans, OfOneSizeJobsAreMadeAgain)
{
    expectRecordedDigests(QStringLiteral("cutting_plans_one_size.sha1"),
                          test::oneSizeCuttingCases());
}

// Lists of one to a few thousand kinds that end just before, on and just
// after a power of 16, where the search's index of the kinds still to cut
// gains a level: the plans recorded, also where the usual budget cuts the
// search short.
TEST(RecordedPlans, OfListsAroundPowersOf16AreMadeAgain)
{
    expectRecordedDigests(QStringLiteral("cutting_plans_powers_of_16.sha1"),
                          test::powerOf16CuttingCases());
}

} // namespace
