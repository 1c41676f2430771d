/*
 * Keeps a sheet's cells, merges, row heights and pictures in ordered maps and vectors keyed by
 * 1-based row and column. Every cell change goes through write, which checks the stop flag and the
 * cell's place before touching the map, so the public setters only parse, check or normalise and
 * then hand on. Pictures are added to the shared store and placed at once, while their PNG bytes
 * are fetched only when pictures() is asked, through a counter of those already filled. textLines,
 * mergedTo and spanWideText read the template's column widths and the merge map to decide how a
 * text wraps or runs on. letGo frees everything in slices and resets that counter.
 */
#include "platform/xlsx/worksheet.h"

#include "platform/disposal.h"
#include "platform/xlsx/celltext.h"
#include "platform/xlsx/sheetunits.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::xlsx {

namespace {

// A bordered range larger than this is refused rather than filling memory.
constexpr qint64 kMaxBorderedCells = qint64(1) << 22;

// Offsets need only be finite here; negative ones pass and are raised to 0 in place.
bool validOffsets(int row, int column, double left, double top)
{
    return CellRef{row, column}.isValid() && std::isfinite(left) && std::isfinite(top);
}

} // namespace

Worksheet::Worksheet(SheetTemplate layout, std::shared_ptr<PictureStore> pictures)
    : m_layout(std::move(layout)),
      m_store(pictures ? std::move(pictures) : std::make_shared<PictureStore>())
{
    // Column i of the template is sheet column i + 1, and its caption goes to row 5, the row
    // textLines always wraps; an empty caption leaves the cell unwritten.
    for (int i = 0; i < columnCount(); ++i) {
        const QString& caption = m_layout.columns[std::size_t(i)].caption;
        if (!caption.isEmpty())
            setText(5, i + 1, caption);
    }
}

void Worksheet::letGo()
{
    // A cell holds up to three texts: a slice of them frees a few thousand
    // blocks.
    constexpr std::size_t kCells = 1024;
    freeInSlices(m_cells, kCells);
    freeInSlices(m_pictures, kCells);
    // Reset with m_pictures so that pictures() fills bytes from the first picture again.
    m_withBytes = 0;
    freeInSlices(m_stored, kCells);
    freeInSlices(m_merges, kCells);
    freeInSlices(m_rowHeights, kCells);
}

bool Worksheet::write(int row, int column, Cell::Kind kind, QString text, double number, int decimals)
{
    // Throws FillStopped before anything changes, so a cancelled fill leaves this cell as it was.
    throwWhenStopped();
    if (!CellRef{row, column}.isValid())
        return false;
    // operator[] creates the cell when absent. bordered is left alone so a border survives a
    // rewrite, while before, after and covered are reset so no setter inherits the texts of an
    // earlier number format.
    Cell& cell = m_cells[{row, column}];
    cell.kind = kind;
    cell.text = std::move(text);
    cell.number = number;
    cell.decimals = decimals;
    cell.before.clear();
    cell.after.clear();
    cell.covered = false;
    return true;
}

bool Worksheet::setText(int row, int column, const QString& text)
{
    // Number 0 and decimals -1 only fill the slots; a text cell shows its text.
    return write(row, column, Cell::Kind::Text, normalisedText(text), 0, -1);
}

bool Worksheet::setText(QStringView cell, const QString& text)
{
    const CellRef ref = parseCell(cell);
    return setText(ref.row, ref.column, text);
}

bool Worksheet::setNumber(int row, int column, double value, int decimals)
{
    // NaN, infinity or decimals outside -1..kMaxDecimals are refused before write, so the sheet
    // stays unchanged.
    if (!std::isfinite(value) || decimals < -1 || decimals > kMaxDecimals)
        return false;
    return write(row, column, Cell::Kind::Number, QString(), value, decimals);
}

bool Worksheet::setNumber(QStringView cell, double value, int decimals)
{
    const CellRef ref = parseCell(cell);
    return setNumber(ref.row, ref.column, value, decimals);
}

bool Worksheet::setValue(int row, int column, const QString& shown)
{
    // When shownNumber accepts the text, its value and decimals give the number; otherwise the
    // text is written as it stands.
    if (const std::optional<ShownNumber> number = shownNumber(shown))
        return setNumber(row, column, number->value, number->decimals);
    return setText(row, column, shown);
}

bool Worksheet::setNumber(int row, int column, double value, int decimals, const QString& before,
                          const QString& after)
{
    if (!std::isfinite(value) || decimals < -1 || decimals > kMaxDecimals)
        return false;
    // The cell is built apart first so its format code can be measured before the sheet changes.
    Cell shown;
    shown.kind = Cell::Kind::Number;
    shown.number = value;
    shown.decimals = decimals;
    shown.before = normalisedText(before);
    shown.after = normalisedText(after);
    // A format longer than the spreadsheet keeps would lose its texts: the
    // cell then keeps the text it shows.
    if (numberFormatCode(shown).toUtf8().size() > kMaxFormatBytes)
        return setText(row, column, numberText(shown));
    // write clears before and after, so they are moved in only after it succeeds.
    if (!write(row, column, Cell::Kind::Number, QString(), value, decimals))
        return false;
    Cell& cell = m_cells[{row, column}];
    cell.before = std::move(shown.before);
    cell.after = std::move(shown.after);
    return true;
}

bool Worksheet::setCoveredNumber(int row, int column, double value, const QString& shown)
{
    // Only the shown text goes into the format, so that is what is measured; a code too long
    // writes the shown text as plain text and the number is lost.
    Cell covered;
    covered.kind = Cell::Kind::Number;
    covered.before = normalisedText(shown);
    covered.covered = true;
    if (numberFormatCode(covered).toUtf8().size() > kMaxFormatBytes)
        return setText(row, column, shown);
    // setNumber runs write, which resets before and covered, so both are set again afterwards.
    if (!setNumber(row, column, value))
        return false;
    Cell& cell = m_cells[{row, column}];
    cell.before = std::move(covered.before);
    cell.covered = true;
    return true;
}

bool Worksheet::setAmount(int row, int column, const QString& shown)
{
    // On a match the number and the texts around it become the cell; otherwise setValue may still
    // make a plain number of it.
    if (const std::optional<ShownAmount> amount = shownAmount(shown)) {
        return setNumber(row, column, amount->number.value, amount->number.decimals,
                         amount->before, amount->after);
    }
    return setValue(row, column, shown);
}

bool Worksheet::clear(int row, int column)
{
    // A blank write keeps the border, since write never touches bordered.
    return write(row, column, Cell::Kind::Blank, QString(), 0, -1);
}

const Cell* Worksheet::cell(int row, int column) const
{
    // find rather than operator[], so reading never creates cells.
    const auto found = m_cells.find({row, column});
    return found == m_cells.end() ? nullptr : &found->second;
}

QString Worksheet::text(int row, int column) const
{
    const Cell* found = cell(row, column);
    if (!found)
        return {};
    switch (found->kind) {
    case Cell::Kind::Text:
        return found->text;
    case Cell::Kind::Number:
        return numberText(*found);
    case Cell::Kind::Blank:
        break;
    }
    return {};
}

QString Worksheet::text(QStringView cell) const
{
    const CellRef ref = parseCell(cell);
    return text(ref.row, ref.column);
}

bool Worksheet::setBorders(int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    // Both corners are checked before they are ordered, so any corner off the sheet refuses the
    // whole range.
    if (!CellRef{firstRow, firstColumn}.isValid() || !CellRef{lastRow, lastColumn}.isValid())
        return false;
    if (firstRow > lastRow)
        std::swap(firstRow, lastRow);
    if (firstColumn > lastColumn)
        std::swap(firstColumn, lastColumn);
    // Counted in 64 bits: 2048 rows by 2048 columns is 4,194,304 cells and passes; 2049 rows by
    // 2048 columns is refused.
    if (qint64(lastRow - firstRow + 1) * (lastColumn - firstColumn + 1) > kMaxBorderedCells)
        return false;
    // operator[] creates Blank cells where none were written, which is why cell() is not null for
    // a bordered cell.
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column)
            m_cells[{row, column}].bordered = true;
    }
    return true;
}

bool Worksheet::setBorders(QStringView firstCell, QStringView lastCell)
{
    const CellRef first = parseCell(firstCell);
    const CellRef last = parseCell(lastCell);
    return setBorders(first.row, first.column, last.row, last.column);
}

bool Worksheet::merge(int row, int firstColumn, int lastColumn)
{
    // Ordered before the check; a single column is refused because a merge needs at least two
    // cells.
    if (firstColumn > lastColumn)
        std::swap(firstColumn, lastColumn);
    if (!CellRef{row, firstColumn}.isValid() || !CellRef{row, lastColumn}.isValid()
        || firstColumn == lastColumn)
        return false;
    // Only the row's own merges can overlap; the map keeps them together.
    for (auto it = m_merges.lower_bound({row, INT_MIN}); it != m_merges.end() && it->first.first == row;
         ++it) {
        // Ranges a..b and first..last overlap when a <= last and b >= first: an existing 2..4 and
        // a new 4..6 share column 4, so the new one is refused.
        if (it->first.second <= lastColumn && it->second >= firstColumn)
            return false;
    }
    m_merges[{row, firstColumn}] = lastColumn;
    return true;
}

int Worksheet::mergedTo(int row, int column) const
{
    // Merges never overlap: the one that could hold the column is the last
    // of the row that starts at or before it.
    auto it = m_merges.upper_bound({row, column});
    // upper_bound passes every key up to (row, column), so stepping back gives the last merge
    // starting at or before the column, perhaps on an earlier row, hence the row check. With 2..5
    // merged on row 3, mergedTo(3, 4) gives 5 and mergedTo(3, 6) gives 6.
    if (it == m_merges.begin())
        return column;
    --it;
    if (it->first.first == row && it->second >= column)
        return it->second;
    return column;
}

bool Worksheet::isBlank(int row, int column) const
{
    const Cell* found = cell(row, column);
    // An empty text counts as blank too, so wide texts may wrap or run on over it.
    return !found || found->kind == Cell::Kind::Blank
           || (found->kind == Cell::Kind::Text && found->text.isEmpty());
}

double Worksheet::widthOf(int firstColumn, int lastColumn) const
{
    double width = 0;
    // A column outside the template counts kDefaultColumnWidth; a range with first after last
    // gives 0.
    for (int c = firstColumn; c <= lastColumn; ++c)
        width += c >= 1 && c <= columnCount() ? m_layout.columns[std::size_t(c - 1)].width
                                              : kDefaultColumnWidth;
    return width;
}

Worksheet::TextLines Worksheet::textLines(int row, int column, const Cell* found) const
{
    TextLines shown;
    if (!found || found->kind == Cell::Kind::Blank)
        return shown;
    const int last = mergedTo(row, column);
    if (found->kind == Cell::Kind::Number) {
        // A number whose format shows lines of text wraps at them; any other
        // wider than its cell shrinks to fit it.
        const QString text = numberText(*found);
        // Each line break adds a line: a shown text with one break takes 2 lines.
        if (text.contains(u'\n')) {
            shown.wraps = true;
            shown.lines = int(text.count(u'\n')) + 1;
            return shown;
        }
        // A number without breaks keeps lines at 0 and only says whether it shrinks.
        shown.shrinks = textUnits(text) > widthOf(column, last);
        return shown;
    }
    const QString& text = found->text;
    // Row 5 and any text with breaks wrap. A text that fits does not. A wider text wraps only in
    // the last column or before a cell that is not blank; otherwise it runs on over its blank
    // neighbour.
    if (row == 5 || text.contains(u'\n'))
        shown.wraps = true;
    else if (textUnits(text) <= widthOf(column, last))
        shown.wraps = false;
    else
        shown.wraps = last >= columnCount() || !isBlank(row, last + 1);
    // An empty text keeps lines at 0.
    if (text.isEmpty())
        return shown;
    if (!shown.wraps) {
        // An unwrapped text holds no break here, so this is always 1.
        shown.lines = int(text.count(u'\n')) + 1;
        return shown;
    }
    // Clamped to 1 so the division below never divides by zero. Each line takes ceil(units /
    // width) lines, at least 1: 25 units in a width of 10 take 3.
    const double width = std::max(widthOf(column, last), 1.0);
    for (const QStringView line : QStringView(text).tokenize(u'\n'))
        shown.lines += std::max(1, int(std::ceil(textUnits(line) / width)));
    return shown;
}

void Worksheet::spanWideText(int row, int column, int lastColumn)
{
    const Cell* start = cell(row, column);
    // Only a text cell that does not start a merge or sit inside one ending past it is widened.
    if (!start || start->kind != Cell::Kind::Text || mergedTo(row, column) != column)
        return;
    double needed = 0;
    for (const QString& line : start->text.split(u'\n'))
        needed = std::max(needed, textUnits(line));
    int last = column;
    // Grows one column at a time while the width falls short, stopping at lastColumn, at a cell
    // that is not blank or at one already merged. With widths of 10 and 25 units needed, it
    // reaches column + 2.
    while (widthOf(column, last) < needed && last < lastColumn) {
        if (!isBlank(row, last + 1) || mergedTo(row, last + 1) != last + 1)
            break;
        ++last;
    }
    if (last > column)
        merge(row, column, last);
}

bool Worksheet::setRowHeight(int row, double points)
{
    // The negated range test also refuses NaN.
    if (row < 1 || row > kMaxRows || !(points >= 0 && points <= kMaxRowHeight))
        return false;
    // 0 erases the entry, so rowHeights() lists only rows given a height.
    if (points == 0)
        m_rowHeights.erase(row);
    else
        m_rowHeights[row] = points;
    return true;
}

double Worksheet::rowHeight(int row) const
{
    const auto found = m_rowHeights.find(row);
    return found == m_rowHeights.end() ? 0 : found->second;
}

bool Worksheet::select(QStringView cell)
{
    const CellRef ref = parseCell(cell);
    // An unparsable cell leaves the selection as it was.
    if (!ref.isValid())
        return false;
    m_selection = ref;
    return true;
}

// Pictures

bool Worksheet::insertPicture(int row, int column, const QImage& image, double left, double top)
{
    if (!validOffsets(row, column, left, top))
        return false;
    // place refuses a negative index from the store, so a failure there answers false with the
    // sheet unchanged.
    return place(row, column, m_store->add(image), left, top);
}

bool Worksheet::insertPicture(int row, int column, const QByteArray& key,
                              const std::function<QImage()>& draw, double left, double top)
{
    if (!validOffsets(row, column, left, top))
        return false;
    return place(row, column, m_store->add(key, draw), left, top);
}

bool Worksheet::insertPicture(int row, int column, const QByteArray& key, QSize size,
                              std::function<QImage()> draw, double left, double top)
{
    if (!validOffsets(row, column, left, top))
        return false;
    // The size is given up front so place can grow the row before the drawing exists.
    return place(row, column, m_store->addLater(key, size, std::move(draw)), left, top);
}

const std::vector<Picture>& Worksheet::pictures() const
{
    // Pictures from m_withBytes on get their bytes and size from the store; earlier ones are
    // already filled, so each is fetched once, through mutable members in a const method.
    for (; m_withBytes < m_pictures.size(); ++m_withBytes) {
        Picture& picture = m_pictures[m_withBytes];
        picture.png = m_store->png(m_stored[m_withBytes]);
        picture.size = m_store->size(m_stored[m_withBytes]);
    }
    return m_pictures;
}

bool Worksheet::place(int row, int column, int stored, double left, double top)
{
    // Checked first, so a cancelled fill adds no picture even for a valid index.
    throwWhenStopped();
    if (stored < 0)
        return false;
    Picture picture;
    picture.row = row;
    picture.column = column;
    // Negative offsets are raised to 0.
    picture.left = std::max(0.0, left);
    picture.top = std::max(0.0, top);
    picture.size = m_store->size(stored);
    picture.stored = stored;

    // The row must hold the offset, the picture's pixel height in points and one point more.
    const double needed = picture.top + picture.size.height() / kPixelsPerPoint + 1;
    const double current = rowHeight(row) > 0 ? rowHeight(row) : kDefaultRowHeight;
    // The row only grows, from kDefaultRowHeight for a row never set, and never past
    // kMaxRowHeight.
    if (needed > current)
        m_rowHeights[row] = std::min(needed, kMaxRowHeight);
    m_pictures.push_back(std::move(picture));
    // m_stored runs parallel to m_pictures, index for index, for pictures() to look up the bytes.
    m_stored.push_back(stored);
    return true;
}

bool Worksheet::insertPicture(int row, int column, const QString& file, double left, double top)
{
    return insertPicture(row, column, QImage(file), left, top);
}

bool Worksheet::insertPicture(QStringView cell, const QString& file, double left, double top)
{
    const CellRef ref = parseCell(cell);
    return insertPicture(ref.row, ref.column, file, left, top);
}

} // namespace platform::xlsx
