#include "tables/framework/tablebaseline.h"

#include "tables/framework/sharedrows.h"

#include <atomic>

namespace {

// Rows are made and changed on workers too.
std::atomic<std::uint64_t> g_heightChanges{0};

} // namespace

CVes_TableBaseLine::~CVes_TableBaseLine()
{
    if (m_shared.state)
        SharedRow::destroyed(this);
}

CVes_TableBaseLine& CVes_TableBaseLine::operator=(const CVes_TableBaseLine& other)
{
    m_type = other.m_type;
    m_null = other.m_null;
    m_show = other.m_show;
    m_textColor = other.m_textColor;
    m_lock = other.m_lock;
    m_shared = other.m_shared;
    setRows(other.m_rows);
    return *this;
}

void CVes_TableBaseLine::setRows(int rows)
{
    m_rows = rows;
    g_heightChanges.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t CVes_TableBaseLine::heightChanges()
{
    return g_heightChanges.load(std::memory_order_relaxed);
}

void CVes_TableBaseLine::Serialize(platform::Archive&) {}

bool CVes_TableBaseLine::isGreat(const CVes_TableBaseLine&)
{
    return false;
}

bool CVes_TableBaseLine::operator==(const CVes_TableBaseLine&)
{
    return true;
}

bool CVes_TableBaseLine::lessthan(CVes_TableBaseLine* const&) const
{
    return true;
}
