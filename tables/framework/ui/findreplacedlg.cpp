/*
 * Runs a modeless find-and-replace window over the sheet that one table view shows. Each action
 * first copies the controls into member fields with readControls and gets the view's current table
 * through table(), which drops the remembered rows when the view has switched tables. Find Next
 * and Find All set m_found and show it through showFound. Find All also fills m_entries and, entry
 * for entry, m_listedRows, and Replace All works on those rows. Replacements record an undo step
 * and refresh the view. Typed texts enter the histories when their field loses focus, and closing
 * or destroying the dialog detaches it from the view.
 */
#include "tables/framework/ui/findreplacedlg.h"

#include "tables/framework/findreplace.h"
#include "tables/framework/tablebase.h"
#include "tables/framework/tablebaseline.h"
#include "tables/framework/tableslibrary.h"
#include "tables/framework/ui/tableview.h"

#include "core/geometry/text.h"
#include "core/model/barcore.h"
#include "platform/hostservices.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringListModel>
#include <QTabBar>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <vector>

using namespace findreplace;

namespace {

// Highest page number a range field takes; the lowest is 0.
constexpr int kMaxPage = 99999;

QComboBox* historyCombo(QWidget* parent)
{
    // NoInsert keeps Enter from adding the typed text, because rememberSearchText and
    // rememberReplaceText add it on focus-out.
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // The dialog keeps the list in step with its history itself.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(16);
    return combo;
}

QSpinBox* pageField(QWidget* parent)
{
    auto* field = new QSpinBox(parent);
    field->setRange(0, kMaxPage);
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setMaximumWidth(48);
    return field;
}

} // namespace

CVes_FindReplaceDlg::CVes_FindReplaceDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("查找与替换"));
    // The dialog is deleted once closed. leaveView runs in closeEvent and again in the destructor,
    // where it finds m_view null and does nothing.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    buildLayout();
}

CVes_FindReplaceDlg::~CVes_FindReplaceDlg()
{
    leaveView();
}

void CVes_FindReplaceDlg::leaveView()
{
    if (CVes_TableViewBase* view = m_view) {
        // m_view is cleared before the view is told, so a later call from the destructor no longer
        // reaches the view.
        m_view = nullptr;
        view->searchDialogClosed(this);
    }
}

void CVes_FindReplaceDlg::closeEvent(QCloseEvent* event)
{
    leaveView();
    event->accept();
}

void CVes_FindReplaceDlg::reject()
{
    // Escape goes through close instead of QDialog's hiding, so closeEvent detaches the view and
    // the dialog is deleted.
    close();
}

void CVes_FindReplaceDlg::buildLayout()
{
    m_tab = new QTabBar(this);
    m_tab->addTab(QStringLiteral("查找"));
    m_tab->addTab(QStringLiteral("替换"));

    m_itemCombo = new QComboBox(this);
    m_itemCombo->addItems(itemTexts());
    m_findCombo = historyCombo(this);
    m_replaceCombo = historyCombo(this);
    m_replaceLabel = new QLabel(QStringLiteral("替换内容"), this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("查找项目"), this), 0, 0);
    fields->addWidget(m_itemCombo, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("查找内容"), this), 1, 0);
    fields->addWidget(m_findCombo, 1, 1);
    fields->addWidget(m_replaceLabel, 2, 0);
    fields->addWidget(m_replaceCombo, 2, 1);

    auto* range = new QGroupBox(QStringLiteral("范围"), this);
    m_rangeCurrent = new QRadioButton(QStringLiteral("当前页"), range);
    m_rangeWhole = new QRadioButton(QStringLiteral("整表"), range);
    m_rangePages = new QRadioButton(QStringLiteral("指定页"), range);
    m_pageFrom = pageField(range);
    m_pageTo = pageField(range);
    auto* rangeRow = new QHBoxLayout(range);
    rangeRow->addWidget(m_rangeCurrent);
    rangeRow->addWidget(m_rangeWhole);
    rangeRow->addWidget(m_rangePages);
    rangeRow->addWidget(m_pageFrom);
    rangeRow->addWidget(new QLabel(QStringLiteral("页 到 "), range));
    rangeRow->addWidget(m_pageTo);
    rangeRow->addWidget(new QLabel(QStringLiteral("页"), range));
    rangeRow->addStretch();

    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(range);

    m_replaceAll = new QPushButton(QStringLiteral("替换全部"), this);
    m_replace = new QPushButton(QStringLiteral("替换"), this);
    m_findAll = new QPushButton(QStringLiteral("查找全部"), this);
    m_findNext = new QPushButton(QStringLiteral("查找下一个"), this);
    m_close = new QPushButton(QStringLiteral("关闭"), this);
    m_close->setDefault(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {m_replaceAll, m_replace, m_findAll, m_findNext, m_close}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Close stays the default button and the only one with autoDefault; the other buttons do not
    // become default when they take focus.
    m_close->setAutoDefault(true);
    buttons->addStretch();

    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(buttons);

    m_entries = new QStringListModel(this);
    m_results = new QListView(this);
    m_results->setModel(m_entries);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setMinimumHeight(90);
    // Every entry is one line: a long list of hits is laid out without
    // measuring each.
    m_results->setUniformItemSizes(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tab);
    layout->addLayout(middle);
    layout->addWidget(m_results, 1);

    connect(m_tab, &QTabBar::currentChanged, this, &CVes_FindReplaceDlg::setTab);
    connect(m_findNext, &QPushButton::clicked, this, &CVes_FindReplaceDlg::OnFindNext);
    connect(m_findAll, &QPushButton::clicked, this, &CVes_FindReplaceDlg::OnFindAll);
    connect(m_replace, &QPushButton::clicked, this, &CVes_FindReplaceDlg::OnReplace);
    connect(m_replaceAll, &QPushButton::clicked, this, &CVes_FindReplaceDlg::OnReplaceAll);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // Keyboard moves in the list reach chooseEntry through currentRowChanged. The click handler
    // covers a second click on the row that is already current, which changes no current row.
    connect(m_results->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { chooseEntry(current.row()); });
    connect(m_results, &QListView::clicked, this,
            [this](const QModelIndex& entry) { chooseEntry(entry.row()); });
    // A new search text or item makes the listed hits stale.
    connect(m_findCombo, &QComboBox::editTextChanged, this, &CVes_FindReplaceDlg::clearResults);
    connect(m_itemCombo, &QComboBox::currentIndexChanged, this, &CVes_FindReplaceDlg::clearResults);
    // Both the combo and its line edit are watched, because the focus-out may arrive at either
    // one.
    m_findCombo->installEventFilter(this);
    m_findCombo->lineEdit()->installEventFilter(this);
    m_replaceCombo->installEventFilter(this);
    m_replaceCombo->lineEdit()->installEventFilter(this);
}

void CVes_FindReplaceDlg::init(CVes_TableViewBase* view, int tab)
{
    if (!view)
        return;
    m_view = view;
    m_table = view->getTable();
    if (m_table) {
        // The current cell seeds the dialog: its item type and text become the search item and
        // text, and its row becomes m_found, so Replace can act before any search.
        const int row = m_table->getCurRow();
        const int column = m_table->getCurCol();
        m_item = int(m_table->getUNITType(row, column));
        m_findText = m_table->getUNITString(row, column);
        m_found = m_table->getLine(row);
    }
    m_replaceCombo->clear();
    m_replaceCombo->addItems(replaceHistory().texts());
    m_replaceCombo->setEditText(QString());
    m_findCombo->clear();
    m_findCombo->addItems(searchHistory().texts());
    m_findCombo->setEditText(m_findText);
    // The base table's answer (-1) shows no item.
    m_itemCombo->setCurrentIndex(m_item >= 0 && m_item < m_itemCombo->count() ? m_item : -1);
    m_rangeWhole->setChecked(true);
    // The page fields show the range last read; the range choice itself is reset to the whole
    // table.
    m_pageFrom->setValue(m_from);
    m_pageTo->setValue(m_to);
    m_tab->setCurrentIndex(tab == kReplaceTab ? kReplaceTab : kFindTab);
    setTab(m_tab->currentIndex());
    clearResults();
    enableDialogTheme(this);
}

void CVes_FindReplaceDlg::setTab(int tab)
{
    const bool replacing = tab == kReplaceTab;
    for (QWidget* widget : {static_cast<QWidget*>(m_replaceCombo),
                            static_cast<QWidget*>(m_replaceLabel),
                            static_cast<QWidget*>(m_replace), static_cast<QWidget*>(m_replaceAll)})
        widget->setVisible(replacing);
    // The guard stops a second round. A direct call with another index sets the tab, and the tab
    // bar's currentChanged then runs this again, finding the index already set.
    if (m_tab->currentIndex() != tab)
        m_tab->setCurrentIndex(tab);
}

void CVes_FindReplaceDlg::readControls()
{
    m_item = m_itemCombo->currentIndex();
    m_findText = m_findCombo->currentText();
    m_replaceText = m_replaceCombo->currentText();
    m_range = m_rangeCurrent->isChecked() ? kCurrentPage
              : m_rangePages->isChecked() ? kPageRange
                                          : kWholeTable;
    m_from = m_pageFrom->value();
    m_to = m_pageTo->value();
}

CVes_TableBase* CVes_FindReplaceDlg::table()
{
    CVes_TableBase* current = m_view ? m_view->getTable() : nullptr;
    // When the view shows another table, the found row and the listed rows belong to the old one
    // and are dropped.
    if (current != m_table) {
        m_table = current;
        forgetRows();
    }
    return current;
}

CVes_TableBaseLine* CVes_FindReplaceDlg::currentFoundRow()
{
    CVes_TableBase* sheet = table();
    // m_found may have been deleted since it was found. holdsLine confirms that the sheet still
    // has it before use, and a row the sheet no longer holds is forgotten.
    if (!sheet || !holdsLine(*sheet, m_found))
        m_found = nullptr;
    return m_found;
}

void CVes_FindReplaceDlg::forgetRows()
{
    m_found = nullptr;
    clearResults();
}

void CVes_FindReplaceDlg::clearResults()
{
    m_entries->setStringList({});
    m_listedRows.clear();
}

void CVes_FindReplaceDlg::showFound()
{
    CVes_TableBaseLine* row = currentFoundRow();
    if (!row)
        return;
    CVes_TableBase* sheet = table();
    // For a variable search in a bar row, the bar's variable that matches the text is marked as
    // being edited. The previous mark is cleared only if the sheet still holds that variable.
    if (m_item == kVariable && row->isSteelLine()) {
        CVes_BarCore* bar = row->getSteel();
        if (CVes_Variable* variable = bar ? bar->findVar(m_findText, sheet->shapeLengthUnit()) : nullptr) {
            CVes_Variable* marked = m_view->getMarkedVar();
            if (marked && holdsVariable(*sheet, marked))
                marked->setStatus(0);
            variable->setStatus(CVes_ReferenceBase::kEditing);
            sheet->noteEditMark(row);
            m_view->setMarkedVar(variable);
        }
    }
    // Turns to the row's page and scrolls the row into view.
    sheet->setCurPage(row);
    m_view->setCurRowVisible();
    m_view->repaintView();
    // The panes show the row found.
    m_view->notifyFrame();
}

void CVes_FindReplaceDlg::OnFindNext()
{
    readControls();
    CVes_TableBase* sheet = table();
    if (!sheet)
        return;
    CVes_TableBaseLine* row = sheet->searchNextLine(nullptr, m_findText, unsigned(m_item),
                                                    unsigned(m_range), m_from, m_to);
    // With nothing more found, m_found and the view stay as they were.
    if (!row)
        return;
    m_found = row;
    showFound();
}

void CVes_FindReplaceDlg::OnFindAll()
{
    readControls();
    clearResults();
    CVes_TableBase* sheet = table();
    if (!sheet)
        return;
    // The scope is fetched only for a non-empty text, and it only chooses the path. A scope of at
    // most kRowsPerPart rows is searched in one go by searchAllLine; a larger one is searched part
    // by part behind a progress window.
    const TableLineList scope = m_findText.isEmpty()
                                    ? TableLineList()
                                    : sheet->searchScope(unsigned(m_range), m_from, m_to);
    TableLineList rows;
    std::vector<QPoint> places;
    QStringList texts;
    std::vector<CVes_TableBaseLine*> listed;
    qsizetype next = 0;
    // Writes entries from rows[next] on, at most kRowsPerPart per call, and answers false when it
    // stopped at that limit and true once every row is written. Null rows get no entry, and
    // numbering by listed.size() + 1 keeps the numbers consecutive, so entry i matches listed[i].
    const auto writeSome = [&] {
        for (int done = 0; next < rows.size(); ++done, ++next) {
            if (done == ReplaceAll::kRowsPerPart)
                return false;
            CVes_TableBaseLine* row = rows[next];
            if (row->isNull())
                continue;
            const QPoint place = places[std::size_t(next)];
            texts.append(
                entryText(*sheet, int(listed.size()) + 1, place.x(), place.y(), row, m_item));
            listed.push_back(row);
        }
        return true;
    };
    if (scope.size() <= ReplaceAll::kRowsPerPart) {
        rows = sheet->searchAllLine(m_findText, unsigned(m_item), unsigned(m_range), m_from, m_to);
        places = sheet->placesOf(rows);
        texts.reserve(rows.size());
        listed.reserve(std::size_t(rows.size()));
        writeSome();
    } else {
        // A long search goes behind the progress window a part at a time:
        // the rows matched, their places, then the entries written.
        // Cancelled, nothing is shown and the list stays empty.
        enum class Step { Match, Place, Write } step = Step::Match;
        qsizetype nextInScope = 0;
        platform::ProgressJob job;
        // Each call does one step's share and answers true only after the last entry is written.
        // Match and Write stop once kPartTime has passed since the call began and resume from
        // nextInScope or next. A finished step ends the call, so the next step starts with a full
        // call's time.
        job.take = [&] {
            const auto start = std::chrono::steady_clock::now();
            const auto timeUp = [&] {
                return std::chrono::steady_clock::now() - start > ReplaceAll::kPartTime;
            };
            switch (step) {
            case Step::Match:
                // The clock is read once in a while: a row takes a
                // fraction of a microsecond.
                while (nextInScope < scope.size()) {
                    CVes_TableBaseLine* row = scope[nextInScope++];
                    if (!row->isNull() && sheet->isFindLine(row, m_findText, unsigned(m_item)))
                        rows.append(row);
                    if (nextInScope % 256 == 0 && timeUp())
                        return false;
                }
                step = Step::Place;
                return false;
            case Step::Place:
                places = sheet->placesOf(rows);
                texts.reserve(rows.size());
                listed.reserve(std::size_t(rows.size()));
                step = Step::Write;
                return false;
            case Step::Write:
                break;
            }
            while (!writeSome()) {
                if (timeUp())
                    return false;
            }
            return true;
        };
        // Answers only whether cancel is still unset, because all of the searching happens in
        // take.
        job.work = [](const std::atomic<bool>& cancel, const platform::WorkProgress&) {
            return !cancel;
        };
        if (!platform::runWithProgress(QStringLiteral("正在查找……"), true, job))
            return;
    }
    if (!rows.isEmpty()) {
        // The first hit becomes m_found and is shown, as Find Next would show it.
        m_found = rows.first();
        showFound();
    }
    // Filling the list must not jump from hit to hit. The list takes its
    // entries at once: a long list's tens of thousands of hits are not made
    // into items one by one.
    const QSignalBlocker quiet(m_results->selectionModel());
    m_entries->setStringList(texts);
    m_listedRows = std::move(listed);
}

void CVes_FindReplaceDlg::chooseEntry(int index)
{
    if (index < 0 || index >= m_entries->rowCount())
        return;
    // m_found is replaced even by a null or deleted row, and showFound then shows nothing.
    m_found = listedRow(index);
    // A row deleted since it was listed is passed over.
    showFound();
}

// Marks the sheet changed, records one undo step for the replacement, and refreshes the view.
void CVes_FindReplaceDlg::recordReplacement(CVes_TableBase& sheet)
{
    sheet.setModified(1);
    sheet.AddUndo();
    showReplacement();
}

void CVes_FindReplaceDlg::showReplacement()
{
    m_view->setModify(true);
    m_view->repaintView();
    // The panes show the replaced values, as after any other edit.
    m_view->notifyFrame();
}

void CVes_FindReplaceDlg::OnReplace()
{
    // Replaces in the found row only, reports any refused row, and then searches on, so the next
    // Replace acts on the next hit. With no found row, it only searches.
    readControls();
    CVes_TableBase* sheet = table();
    CVes_TableBaseLine* row = currentFoundRow();
    QList<RefusedRow> refused;
    if (sheet && row && replaceIn(*sheet, row, refused))
        recordReplacement(*sheet);
    tellRefused(refused);
    OnFindNext();
}

void CVes_FindReplaceDlg::OnReplaceAll()
{
    readControls();
    CVes_TableBase* sheet = table();
    if (!sheet)
        return;
    // Only the rows 查找全部 listed are replaced: with none listed, the user
    // learns why nothing changed.
    if (m_listedRows.empty()) {
        platform::showMessage(QStringLiteral("没有替换：列表中没有“查找全部”找到的行。"),
                              platform::MessageIcon::Information);
        return;
    }
    // The rows are copied out, because followReplacedRows later rewrites m_listedRows.
    TableLineList rows(m_listedRows.cbegin(), m_listedRows.cend());
    // The bar that takes a row's place has the same shape variables.
    const std::pair<CVes_TableBaseLine*, std::size_t> marked = markedVariablePlace(*sheet);
    ReplaceAll replacing(*sheet, m_findText, m_replaceText, m_item);
    const bool finished = replacing.run(rows);
    // replaced() maps each old row to the row that took its place. The listed rows, m_found and
    // the marked variable move to the new rows, and the mark goes to the same variable index in
    // the new bar if that bar has that many variables.
    if (!replacing.replaced().isEmpty() && m_view) {
        followReplacedRows(replacing.replaced());
        CVes_TableBaseLine* row = replacing.replaced().value(marked.first);
        const CVes_BarCore* bar = row ? row->getSteel() : nullptr;
        if (bar && marked.second < bar->getVarArray().size())
            m_view->setMarkedVar(bar->getVarArray()[marked.second].get());
        // Replacing recorded the undo step.
        showReplacement();
    }
    // Nothing is edited after replacing them all: no value stays marked
    // but the one the next keys go to.
    sheet->keepEditMarkOnCurrentCell();
    if (m_view)
        m_view->repaintView();
    // Cancelled, no row changed: the user knows.
    if (finished)
        platform::showMessage(replacedText(replacing.replaced().size(), replacing.refused()),
                              replacing.refused().isEmpty() ? platform::MessageIcon::Information
                                                            : platform::MessageIcon::Stop);
}

// Searches every line's bar for the marked variable. Answers the row and the variable's index, or
// null and 0 when nothing is marked or no bar holds it.
std::pair<CVes_TableBaseLine*, std::size_t>
CVes_FindReplaceDlg::markedVariablePlace(const CVes_TableBase& sheet) const
{
    const CVes_Variable* marked = m_view ? m_view->getMarkedVar() : nullptr;
    if (!marked)
        return {nullptr, 0};
    for (CVes_TableBaseLine* row : sheet.lines()) {
        const CVes_BarCore* bar = row->getSteel();
        if (!bar)
            continue;
        const auto& variables = bar->getVarArray();
        for (std::size_t i = 0; i < variables.size(); ++i) {
            if (variables[i].get() == marked)
                return {row, i};
        }
    }
    return {nullptr, 0};
}

CVes_TableBaseLine* CVes_FindReplaceDlg::listedRow(int index) const
{
    return index >= 0 && std::size_t(index) < m_listedRows.size() ? m_listedRows[std::size_t(index)]
                                                                   : nullptr;
}

void CVes_FindReplaceDlg::followReplacedRows(
    const QHash<CVes_TableBaseLine*, CVes_TableBaseLine*>& replaced)
{
    // value(row, row) leaves a row that was not replaced as it is.
    for (CVes_TableBaseLine*& row : m_listedRows)
        row = replaced.value(row, row);
    m_found = replaced.value(m_found, m_found);
}

bool CVes_FindReplaceDlg::replaceIn(CVes_TableBase& sheet, CVes_TableBaseLine* row,
                                    QList<RefusedRow>& refused)
{
    QString words;
    // replaceInLine fills words for a row that refused the replacement. Such a row is kept with
    // its page and position for the message, whether or not anything else in it changed.
    const bool changed = replaceInLine(sheet, row, m_findText, m_replaceText, m_item, &words);
    if (!words.isEmpty()) {
        int page = 0, position = 0;
        sheet.getInfo(row, page, position);
        refused.append({page, position, words});
    }
    return changed;
}

void CVes_FindReplaceDlg::tellRefused(const QList<RefusedRow>& refused)
{
    if (!refused.isEmpty())
        platform::showMessage(refusedRowsText(refused), platform::MessageIcon::Stop);
}

void CVes_FindReplaceDlg::rememberSearchText()
{
    // The typed text passes through searchHistoryText, and an empty result is not kept. The combo
    // gets an item only when the history reports that it added the text, which keeps the two in
    // step.
    const QString text = searchHistoryText(m_findCombo->currentText());
    if (!text.isEmpty() && searchHistory().add(text))
        m_findCombo->addItem(text);
}

void CVes_FindReplaceDlg::rememberReplaceText()
{
    const QString text = m_replaceCombo->currentText();
    if (replaceHistory().add(text))
        m_replaceCombo->addItem(text);
}

bool CVes_FindReplaceDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A focus-out caused by opening the combo's own drop-down list is ignored. The event is always
    // passed on and never consumed.
    if (event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == m_findCombo || watched == m_findCombo->lineEdit())
            rememberSearchText();
        else if (watched == m_replaceCombo || watched == m_replaceCombo->lineEdit())
            rememberReplaceText();
    }
    return QDialog::eventFilter(watched, event);
}
