#include "tables/framework/sharedrows.h"

#include "platform/archive.h"
#include "platform/disposal.h"
#include "tables/framework/tablebaseline.h"

#include <QtGlobal>

#include <exception>
#include <algorithm>
#include <cstring>

namespace {

// What a state whose row was lost holds: an empty row.
const CVes_TableBaseLine& lostRow()
{
    static const CVes_TableBaseLine empty;
    return empty;
}

} // namespace

SharedRow::SharedRow(Made, CVes_TableBaseLine* shared, std::unique_ptr<CVes_TableBaseLine> own,
                     Copier copier)
    : m_shared(shared), m_own(std::move(own)), m_copier(copier)
{
    if (m_shared) {
        m_shared->m_shared.state = this;
        if (checking())
            m_fingerprint = fingerprint(*m_shared);
    }
}

SharedRow::~SharedRow()
{
    if (m_shared && m_shared->m_shared.state == this)
        m_shared->m_shared.state = nullptr;
    // A row handed over by the sheet still names this state.
    if (m_own && m_own->m_shared.state == this)
        m_own->m_shared.state = nullptr;
}

std::shared_ptr<const SharedRow> SharedRow::of(CVes_TableBaseLine& row, Copier copier)
{
    if (SharedRow* state = row.m_shared.state)
        return state->shared_from_this();
    return std::make_shared<SharedRow>(Made{}, &row, nullptr, copier);
}

std::shared_ptr<const SharedRow> SharedRow::copyOf(const CVes_TableBaseLine& row, Copier copier)
{
    return std::make_shared<SharedRow>(Made{}, nullptr, copier(row), copier);
}

void SharedRow::beforeChange(CVes_TableBaseLine* row)
{
    SharedRow* state = row ? row->m_shared.state : nullptr;
    if (!state)
        return;
    state->m_own = state->m_copier(*row);
    state->part();
    row->m_shared.state = nullptr;
}

bool SharedRow::beforeChange(CVes_TableBaseLine* row, std::unique_ptr<CVes_TableBaseLine>& asItWas)
{
    SharedRow* state = row ? row->m_shared.state : nullptr;
    if (!state || !asItWas)
        return false;
    if (checking() && fingerprint(*asItWas) != fingerprint(*row)) {
        qCritical("undo snapshots: a copy handed to them differs from the row it stands for");
        beforeChange(row);
        return false;
    }
    state->m_own = std::move(asItWas);
    state->part();
    row->m_shared.state = nullptr;
    return true;
}

void SharedRow::change(CVes_TableBaseLine* row, const std::function<void()>& edit)
{
    SharedRow* state = row ? row->m_shared.state : nullptr;
    if (!state) {
        edit();
        return;
    }
    const QByteArray before = fingerprint(*row);
    std::unique_ptr<CVes_TableBaseLine> kept = state->m_copier(*row);
    edit();
    if (fingerprint(*row) == before)
        return;
    state->m_own = std::move(kept);
    state->part();
    row->m_shared.state = nullptr;
}

void SharedRow::dispose(CVes_TableBaseLine* row)
{
    if (!row)
        return;
    if (SharedRow* state = row->m_shared.state) {
        state->m_own.reset(row);
        state->part();
        return;
    }
    delete row;
}

void SharedRow::part()
{
    m_shared = nullptr;
    s_partings.fetch_add(1, std::memory_order_relaxed);
}

void SharedRow::destroyed(CVes_TableBaseLine* row)
{
    SharedRow* state = row->m_shared.state;
    row->m_shared.state = nullptr;
    if (!state || state->m_shared != row)
        return;
    state->part();
    if (checking())
        qCritical("undo snapshots: a row they share was deleted without being handed to them");
}

void SharedRow::letGo(std::vector<std::shared_ptr<const SharedRow>> states)
{
    // A few are freed here, sooner than handed over.
    constexpr std::size_t kFew = 64;
    if (states.size() < kFew)
        return;
    platform::disposeInBackground([held = std::move(states)]() mutable {
        // The blocks of a few rows at a time are sorted into the pool's
        // lists by this thread as soon as they are freed, rather than left
        // for the window's next requests while a long list goes. The
        // program's sorter, which the disposal thread holds meanwhile, is
        // not enough here: rows go faster than it passes, every 2 ms, and
        // tens of thousands of their blocks would wait unsorted at once.
        // No rows go while the window is at work (each slice gives way).
        constexpr std::size_t kSlice = 64;
        platform::freeInSlices(held, kSlice);
    });
}

CVes_TableBaseLine* SharedRow::shareAgain() const
{
    if (m_shared || !m_own)
        return nullptr;
    // The states hold this object through const pointers, as what they hold
    // does not change: the row given back is the same row, now shared.
    auto* self = const_cast<SharedRow*>(this);
    CVes_TableBaseLine* row = self->m_own.release();
    self->m_shared = row;
    row->m_shared.state = self;
    if (checking())
        self->m_fingerprint = fingerprint(*row);
    return row;
}

const CVes_TableBaseLine& SharedRow::row() const
{
    if (m_own)
        return *m_own;
    return m_shared ? *m_shared : lostRow();
}

namespace {

thread_local bool t_checkingPaused = false;

// What most rows take written: a bar's row with its shape's values.
constexpr qsizetype kRowBytes = 512;

} // namespace

bool SharedRow::checking()
{
    static const bool on = qEnvironmentVariableIsSet("RODO_CHECK_SHARED_ROWS");
    return on && !t_checkingPaused;
}

void SharedRow::pauseChecking(bool paused)
{
    t_checkingPaused = paused;
}

void SharedRow::check(qsizetype place) const
{
    // A state made while checks were paused has nothing to check against.
    if (!checking() || !m_shared || m_fingerprint.isEmpty())
        return;
    const QByteArray now = fingerprint(*m_shared);
    if (now != m_fingerprint)
        qCritical("undo snapshots: row %lld of a sheet changed while they shared it",
                  (long long)place + 1);
}

QByteArray SharedRow::fingerprint(const CVes_TableBaseLine& row)
{
    platform::Archive ar;
    // Room for most rows at once: grown from nothing, the bytes of a bar's
    // row would be copied to a larger block half a dozen times.
    ar.reserve(kRowBytes);
    ar << std::uint32_t(row.m_type) << std::int32_t(row.m_null) << std::int32_t(row.m_show)
       << std::uint32_t(row.m_textColor) << std::int32_t(row.m_lock) << std::int32_t(row.getRows());
    try {
        // Writing a row reads it only.
        const_cast<CVes_TableBaseLine&>(row).Serialize(ar);
    } catch (const std::exception& e) {
        return ar.data() + QByteArray("unstorable: ") + e.what();
    }
    return ar.data();
}

StoredRows::StoredRows(QByteArray rest, qsizetype rowsAt,
                       std::vector<std::shared_ptr<const SharedRowRun>> runs, qsizetype count,
                       platform::LengthUnit unit)
    : m_rest(std::move(rest)), m_rowsAt(rowsAt), m_runs(std::move(runs)), m_count(count), m_unit(unit)
{
}

StoredRows::~StoredRows() = default;

bool StoredRows::storeSome(std::chrono::nanoseconds budget)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    platform::Archive ar;
    ar.setSheetLengthUnit(m_unit);
    // Room for as much as a part took before: a buffer grown a part at a
    // time would be copied as it doubles, into memory new each time.
    ar.reserve(m_partBytes + m_partBytes / 8);
    while (m_written < m_count && m_run < m_runs.size()) {
        const std::vector<std::shared_ptr<const SharedRow>>& rows = m_runs[m_run]->rows;
        if (m_inRun >= rows.size()) {
            ++m_run;
            m_inRun = 0;
            continue;
        }
        // Writing a row reads it only.
        const_cast<CVes_TableBaseLine&>(rows[m_inRun]->row()).Serialize(ar);
        ++m_inRun;
        ++m_written;
        if (budget.count() >= 0 && m_written % 32 == 0 && Clock::now() - start >= budget)
            break;
    }
    // Each part's bytes are kept apart: one buffer grown to the size of a
    // long list would now and then be copied whole on this thread.
    m_stored.push_back(ar.data());
    m_partBytes = std::max(m_partBytes, m_stored.back().size());
    if (m_written < m_count && m_run < m_runs.size())
        return false;
    // The rows' states are the sheet's thread's to let go.
    m_runs = {};
    return true;
}

QByteArray StoredRows::bytes() const
{
    QByteArray count;
    {
        platform::Archive ar;
        ar << std::int32_t(m_written);
        count = ar.data();
    }
    qsizetype size = m_rest.size();
    for (const QByteArray& part : m_stored)
        size += part.size();
    QByteArray all;
    all.reserve(size);
    all.append(m_rest.constData(), m_rowsAt);
    all.append(count);
    for (const QByteArray& part : m_stored)
        all.append(part);
    all.append(m_rest.constData() + m_rowsAt + count.size(), m_rest.size() - m_rowsAt - count.size());
    return all;
}
