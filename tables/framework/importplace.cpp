#include "tables/framework/importplace.h"

#include "platform/hostservices.h"
#include "tables/framework/tablebaseline.h"
#include "tables/framework/undoinparts.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>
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

Context contextBefore(const TableLineList& lines, qsizetype end, const Headings& headings)
{
    Context context(headings.top + 1, nullptr);
    for (qsizetype i = 0; i < end; ++i)
        apply(context, lines[i], headings);
    return context;
}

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

// The kinds of heading that the sheet's rows from `from` on take from the
// rows above them: a bar those it stands under, a heading those above it,
// until a heading of their own kind or above sets them.
std::vector<bool> headingsReliedOn(const TableLineList& lines, qsizetype from,
                                   const Headings& headings)
{
    std::vector<bool> relied(headings.top + 1, false);
    unsigned int own = 0; // the kinds up to this the rows have set themselves
    for (qsizetype i = from; i < lines.size() && own < headings.top; ++i) {
        CVes_TableBaseLine* row = lines[i];
        if (row->isNull())
            continue;
        const unsigned int kind = isBar(row) ? 0 : kindOf(row, headings);
        for (unsigned int k = std::max(kind, own) + 1; k <= headings.top; ++k)
            relied[k] = true;
        own = std::max(own, kind);
    }
    return relied;
}

struct Element {
    QString key;
    QString name;
    TableLineList bars;
};

// The elements of `rows` with their bars, walked from `context`.
std::vector<Element> elementsOf(Context context, const TableLineList& rows,
                                const Headings& headings)
{
    std::vector<Element> elements;
    bool open = false;
    for (CVes_TableBaseLine* row : rows) {
        if (isHeading(row)) {
            apply(context, row, headings);
            open = kindOf(row, headings) == 1;
            if (!open)
                continue;
            Element element;
            QStringList names;
            for (unsigned int kind = headings.top; kind >= 1; --kind) {
                const QString text = headings.text(kind, context[kind]);
                element.key += text + u'\x1f';
                if (!text.trimmed().isEmpty())
                    names << text.trimmed();
            }
            element.name = names.join(u' ');
            elements.push_back(std::move(element));
        } else if (open && isBar(row)) {
            elements.back().bars.append(row);
        }
    }
    return elements;
}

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

Plan plan(const TableLineList& lines, qsizetype cursor, const TableLineList& rows,
          const Headings& headings)
{
    Plan plan;
    plan.at = place(lines, cursor, rows, headings);
    const Context sheet = contextBefore(lines, plan.at, headings);
    Context context = sheet;
    // Bars brought in under no element of their own are not the element's
    // above them.
    const auto first = std::find_if(rows.cbegin(), rows.cend(),
                                    [](CVes_TableBaseLine* row) { return row->isNull() == 0; });
    if (first != rows.cend() && isBar(*first) && context[1]) {
        plan.before.append(headings.blank(1));
        apply(context, plan.before.last(), headings);
    }
    for (CVes_TableBaseLine* row : rows)
        apply(context, row, headings);
    // The sheet's rows after them go on under their own headings.
    const std::vector<bool> relied = headingsReliedOn(lines, plan.at, headings);
    for (unsigned int kind = headings.top; kind >= 1; --kind) {
        if (!relied[kind] || sameHeading(context, sheet, kind, headings))
            continue;
        plan.after.append(sheet[kind] ? headings.copy(*sheet[kind]) : headings.blank(kind));
        apply(context, plan.after.last(), headings);
    }
    return plan;
}

namespace {

// The elements brought in compared with those the sheet holds, a part at a
// time: each element held is compared bar by bar, so a list brought in
// twice costs a comparison of every bar.
class HeldCheck {
public:
    HeldCheck(const TableLineList& lines, const Plan& plan, const TableLineList& rows,
              const Headings& headings)
        : m_headings(headings), m_held(elementsOf(Context(headings.top + 1, nullptr), lines, headings))
    {
        // A sheet of no element holds none of them: a long list brought
        // into a new sheet is not walked for its elements.
        if (m_held.empty())
            return;
        m_coming = elementsOf(contextBefore(lines, plan.at, headings), plan.before + rows, headings);
        // Only elements under the same headings can be the same: each
        // element brought in is compared with those of its key, not with
        // every element on the sheet.
        for (const Element& element : m_held)
            m_byKey[element.key].push_back(&element);
    }

    // Compares for about `time`; true once every element is compared.
    bool compareSome(std::chrono::nanoseconds time)
    {
        const auto start = std::chrono::steady_clock::now();
        while (m_next < m_coming.size()) {
            const Element& element = m_coming[m_next++];
            compare(element);
            if (std::chrono::steady_clock::now() - start >= time)
                return m_next == m_coming.size();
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

    const Headings& m_headings;
    std::vector<Element> m_held;
    std::vector<Element> m_coming;
    QHash<QString, std::vector<const Element*>> m_byKey;
    std::size_t m_next = 0;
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

bool confirmHeld(const TableLineList& lines, const Plan& plan, const TableLineList& rows,
                 const Headings& headings, const QString& text)
{
    HeldCheck check(lines, plan, rows, headings);
    if (lines.size() + rows.size() < kRowsAtOnce) {
        check.compareSome(std::chrono::nanoseconds::max());
    } else {
        // The user may cancel: nothing is brought in then.
        platform::ProgressJob job;
        job.take = [&] { return check.compareSome(kPartTime); };
        if (!platform::runWithProgress(text, true, job))
            return false;
    }
    return confirmHeld(check.names());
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
