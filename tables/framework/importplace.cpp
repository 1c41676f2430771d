#include "tables/framework/importplace.h"

#include "platform/hostservices.h"
#include "tables/framework/tablebaseline.h"
#include "tables/framework/undoinparts.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace importplace {

namespace {

// The heading of each kind a row stands under (index 1 to top), null where
// none stands.
using Context = std::vector<CVes_TableBaseLine*>;

bool isHeading(CVes_TableBaseLine* row)
{
    // The kind first: telling a bar row empty costs more, and a long
    // sheet's walks meet mostly bars.
    return row && row->getType() > 0 && row->isNull() == 0;
}

bool isBar(CVes_TableBaseLine* row)
{
    return row && row->isNull() == 0 && row->getType() == 0;
}

unsigned int kindOf(CVes_TableBaseLine* row, const Headings& headings)
{
    return std::min(row->getType(), headings.top);
}

void apply(Context& context, CVes_TableBaseLine* row, const Headings& headings)
{
    if (!isHeading(row))
        return;
    const unsigned int kind = kindOf(row, headings);
    context[kind] = row;
    std::fill(context.begin() + 1, context.begin() + kind, nullptr);
}

// A walk's clock: reads the time every so many rows (a row takes well
// under a microsecond) and tells when the part's time is up.
class PartClock {
public:
    explicit PartClock(std::chrono::nanoseconds time)
        : m_start(std::chrono::steady_clock::now()), m_time(time)
    {
    }
    bool up()
    {
        constexpr unsigned int kRowsBetweenLooks = 256;
        return ++m_rows % kRowsBetweenLooks == 0
               && std::chrono::steady_clock::now() - m_start >= m_time;
    }

private:
    std::chrono::steady_clock::time_point m_start;
    std::chrono::nanoseconds m_time;
    unsigned int m_rows = 0;
};

bool sameHeading(const Context& a, const Context& b, unsigned int kind, const Headings& headings)
{
    return headings.text(kind, a[kind]) == headings.text(kind, b[kind]);
}

// The first of the headings that stand one above the other, down to the
// heading at `row`: each of a higher kind than the one below it, or an
// element with no bars (the title a list brings in before its elements):
// rows put below that would stand under another list's headings.
qsizetype runStart(const TableLineList& lines, qsizetype row, const Headings& headings)
{
    while (row > 0 && isHeading(lines[row - 1])
           && (kindOf(lines[row - 1], headings) > kindOf(lines[row], headings)
               || kindOf(lines[row - 1], headings) == 1))
        --row;
    return row;
}

qsizetype place(const TableLineList& lines, qsizetype cursor, const TableLineList& rows,
                const Headings& headings)
{
    const qsizetype count = lines.size();
    if (cursor < 0 || cursor >= count)
        return count;
    if (isHeading(lines[cursor]))
        return runStart(lines, cursor, headings);
    qsizetype next = cursor;
    while (next < count && lines[next]->isNull())
        ++next;
    // Below an element's last bar: the rows go after it.
    if (next == count || isHeading(lines[next]))
        return cursor;
    // Among an element's bars: the rows go before the element.
    for (qsizetype above = cursor; above-- > 0;) {
        if (isHeading(lines[above]))
            return runStart(lines, above, headings);
    }
    // Among bars under no heading: rows that bring no heading of their own
    // may go among them; others go after them, where they would otherwise
    // take those below them.
    if (std::none_of(rows.cbegin(), rows.cend(), isHeading))
        return cursor;
    while (next < count && !isHeading(lines[next]))
        ++next;
    while (next == count && next > cursor && lines[next - 1]->isNull())
        --next;
    return next;
}

struct Element {
    QString key;
    QString name;
    TableLineList bars;
};

// The elements of the rows walked, with their bars, a row at a time from
// the headings `context` names.
class ElementWalk {
public:
    ElementWalk(Context context, const Headings& headings)
        : m_context(std::move(context)), m_headings(headings)
    {
    }
    void take(CVes_TableBaseLine* row)
    {
        if (isHeading(row)) {
            apply(m_context, row, m_headings);
            m_open = kindOf(row, m_headings) == 1;
            if (!m_open)
                return;
            Element element;
            QStringList names;
            for (unsigned int kind = m_headings.top; kind >= 1; --kind) {
                const QString text = m_headings.text(kind, m_context[kind]);
                element.key += text + u'\x1f';
                if (!text.trimmed().isEmpty())
                    names << text.trimmed();
            }
            element.name = names.join(u' ');
            elements.push_back(std::move(element));
        } else if (m_open && isBar(row)) {
            elements.back().bars.append(row);
        }
    }
    const Context& context() const { return m_context; }

    std::vector<Element> elements;

private:
    Context m_context;
    const Headings& m_headings;
    bool m_open = false;
};

bool sameElement(const Element& a, const Element& b, const Headings& headings)
{
    if (a.key != b.key || a.bars.size() != b.bars.size())
        return false;
    for (qsizetype i = 0; i < a.bars.size(); ++i) {
        if (!headings.sameBars(*a.bars[i], *b.bars[i]))
            return false;
    }
    return true;
}

} // namespace

TableLineList Plan::rowsWith(const TableLineList& rows) const
{
    return before + rows + after;
}

Planner::Planner(const TableLineList& lines, qsizetype cursor, const TableLineList& rows,
                 const Headings& headings)
    : m_lines(lines), m_rows(rows), m_headings(headings), m_cursor(cursor)
{
}

Planner::~Planner()
{
    if (!m_taken)
        qDeleteAll(m_plan.before + m_plan.after);
}

bool Planner::planSome(std::chrono::nanoseconds time)
{
    PartClock clock(time);
    const Headings& headings = m_headings;
    switch (m_step) {
    case Step::Place:
        m_plan.at = place(m_lines, m_cursor, m_rows, headings);
        m_sheet.assign(headings.top + 1, nullptr);
        m_next = 0;
        m_step = Step::Sheet;
        [[fallthrough]];
    case Step::Sheet:
        // The headings the rows before the place stand under.
        while (m_next < m_plan.at) {
            apply(m_sheet, m_lines[m_next++], headings);
            if (clock.up())
                return false;
        }
        m_context = m_sheet;
        {
            // Bars brought in under no element of their own are not the
            // element's above them.
            const auto first =
                std::find_if(m_rows.cbegin(), m_rows.cend(),
                             [](CVes_TableBaseLine* row) { return row->isNull() == 0; });
            if (first != m_rows.cend() && isBar(*first) && m_context[1]) {
                m_plan.before.append(headings.blank(1));
                apply(m_context, m_plan.before.last(), headings);
            }
        }
        m_next = 0;
        m_step = Step::Rows;
        [[fallthrough]];
    case Step::Rows:
        while (m_next < m_rows.size()) {
            apply(m_context, m_rows[m_next++], headings);
            if (clock.up())
                return false;
        }
        m_relied.assign(headings.top + 1, false);
        m_own = 0;
        m_next = m_plan.at;
        m_step = Step::Relied;
        [[fallthrough]];
    case Step::Relied:
        // The kinds of heading that the sheet's rows after the place take
        // from the rows above them: a bar those it stands under, a heading
        // those above it, until a heading of their own kind or above sets
        // them.
        while (m_next < m_lines.size() && m_own < headings.top) {
            CVes_TableBaseLine* row = m_lines[m_next++];
            if (row->isNull() == 0) {
                const unsigned int kind = isBar(row) ? 0 : kindOf(row, headings);
                for (unsigned int k = std::max(kind, m_own) + 1; k <= headings.top; ++k)
                    m_relied[k] = true;
                m_own = std::max(m_own, kind);
            }
            if (clock.up())
                return false;
        }
        // The sheet's rows after them go on under their own headings.
        for (unsigned int kind = headings.top; kind >= 1; --kind) {
            if (!m_relied[kind] || sameHeading(m_context, m_sheet, kind, headings))
                continue;
            m_plan.after.append(m_sheet[kind] ? headings.copy(*m_sheet[kind])
                                              : headings.blank(kind));
            apply(m_context, m_plan.after.last(), headings);
        }
        m_step = Step::Done;
        [[fallthrough]];
    case Step::Done:
        break;
    }
    return true;
}

Plan Planner::take()
{
    m_taken = true;
    return m_plan;
}

Plan plan(const TableLineList& lines, qsizetype cursor, const TableLineList& rows,
          const Headings& headings)
{
    Planner planner(lines, cursor, rows, headings);
    planner.planSome(std::chrono::nanoseconds::max());
    return planner.take();
}

namespace {

// The elements brought in compared with those the sheet holds, a part at a
// time: the sheet's elements and those brought in are found, then each
// element held is compared bar by bar, so a list brought in twice costs a
// comparison of every bar.
class HeldCheck {
public:
    HeldCheck(const TableLineList& lines, const Plan& plan, const TableLineList& rows,
              const Headings& headings)
        : m_lines(lines), m_plan(plan), m_rows(rows), m_headings(headings),
          m_held(Context(headings.top + 1, nullptr), headings)
    {
    }

    // Works for about `time`; true once every element is compared.
    bool compareSome(std::chrono::nanoseconds time)
    {
        PartClock clock(time);
        const auto start = std::chrono::steady_clock::now();
        switch (m_step) {
        case Step::Held:
            while (m_next < m_lines.size()) {
                // The rows brought in stand under the headings of the
                // sheet's rows before their place.
                if (m_next == m_plan.at)
                    m_before = m_held.context();
                m_held.take(m_lines[m_next++]);
                if (clock.up())
                    return false;
            }
            if (m_plan.at >= m_lines.size())
                m_before = m_held.context();
            // A sheet of no element holds none of them: a long list brought
            // into a new sheet is not walked for its elements.
            if (m_held.elements.empty()) {
                m_step = Step::Done;
                return true;
            }
            m_coming.emplace(m_before, m_headings);
            for (CVes_TableBaseLine* row : m_plan.before)
                m_coming->take(row);
            m_next = 0;
            m_step = Step::Coming;
            [[fallthrough]];
        case Step::Coming:
            while (m_next < m_rows.size()) {
                m_coming->take(m_rows[m_next++]);
                if (clock.up())
                    return false;
            }
            // Only elements under the same headings can be the same: each
            // element brought in is compared with those of its key, not
            // with every element on the sheet.
            for (const Element& element : m_held.elements)
                m_byKey[element.key].push_back(&element);
            m_next = 0;
            m_step = Step::Compare;
            [[fallthrough]];
        case Step::Compare: {
            const std::vector<Element>& coming = m_coming->elements;
            while (std::size_t(m_next) < coming.size()) {
                compare(coming[std::size_t(m_next++)]);
                if (std::chrono::steady_clock::now() - start >= time)
                    return std::size_t(m_next) == coming.size();
            }
            m_step = Step::Done;
            [[fallthrough]];
        }
        case Step::Done:
            break;
        }
        return true;
    }
    const QStringList& names() const { return m_names; }

private:
    void compare(const Element& element)
    {
        if (element.bars.isEmpty() || m_named.contains(element.name))
            return;
        const auto candidates = m_byKey.constFind(element.key);
        if (candidates == m_byKey.cend())
            return;
        const bool found =
            std::any_of(candidates->cbegin(), candidates->cend(), [&](const Element* other) {
                return sameElement(element, *other, m_headings);
            });
        if (found) {
            m_names << element.name;
            m_named.insert(element.name);
        }
    }

    enum class Step { Held, Coming, Compare, Done };
    const TableLineList& m_lines;
    const Plan& m_plan;
    const TableLineList& m_rows;
    const Headings& m_headings;
    Step m_step = Step::Held;
    qsizetype m_next = 0;
    ElementWalk m_held;
    Context m_before;
    std::optional<ElementWalk> m_coming;
    QHash<QString, std::vector<const Element*>> m_byKey;
    QStringList m_names;
    QSet<QString> m_named;
};

} // namespace

QStringList heldAlready(const TableLineList& lines, const Plan& plan, const TableLineList& rows,
                        const Headings& headings)
{
    HeldCheck check(lines, plan, rows, headings);
    check.compareSome(std::chrono::nanoseconds::max());
    return check.names();
}

bool confirmHeld(const TableLineList& lines, qsizetype cursor, const TableLineList& rows,
                 const Headings& headings, const QString& text)
{
    Planner planner(lines, cursor, rows, headings);
    std::optional<Plan> plan;
    std::optional<HeldCheck> check;
    // Where the rows go, then the elements held there; false until both
    // are done.
    const auto some = [&](std::chrono::nanoseconds time) {
        if (!plan) {
            if (!planner.planSome(time))
                return false;
            plan = planner.plan();
            check.emplace(lines, *plan, rows, headings);
            return false;
        }
        return check->compareSome(time);
    };
    if (lines.size() + rows.size() < kRowsAtOnce) {
        while (!some(std::chrono::nanoseconds::max())) {
        }
    } else {
        // The user may cancel: nothing is brought in then.
        platform::ProgressJob job;
        job.take = [&] { return some(kPartTime); };
        if (!platform::runWithProgress(text, true, job))
            return false;
    }
    return confirmHeld(check->names());
}

bool confirmHeld(const QStringList& elements)
{
    if (elements.isEmpty())
        return true;
    constexpr qsizetype kNamed = 8;
    QString list = elements.mid(0, kNamed).join(QStringLiteral("\n"));
    if (elements.size() > kNamed)
        list += QStringLiteral("\n……共 %1 个构件").arg(elements.size());
    const QString text = QStringLiteral("本表中已有下列构件，部位与钢筋都相同，可能已经导入过：\n%1\n\n"
                                        "再次导入，这些钢筋将计算两次。仍要导入吗？")
                             .arg(list);
    return platform::ask(text, platform::Buttons::YesNo) == platform::Answer::Yes;
}

} // namespace importplace
