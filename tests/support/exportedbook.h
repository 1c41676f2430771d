#pragma once
// A workbook the spreadsheet export wrote, read back member by member with
// the unzip tool: the workbook's sheet list, a worksheet's cells with their
// texts and borders, and where its pictures are anchored.

#include "tests/support/recordinghost.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace test {

// One member of a saved workbook, through the unzip tool.
QString member(const QString& zip, const QString& name);

// The bytes of every member of a saved workbook, in the package's order, as
// they were before compression (so another zlib reads the same), with the
// time stamp of the document's properties masked: what tells one workbook
// from another but the moment it was written.
std::vector<std::pair<QByteArray, QByteArray>> workbookMembers(const QString& zip);

// "member sha1" a line for every member of a saved workbook (workbookMembers),
// a picture by its pixels (another zlib packs the same pixels in other
// bytes): what a fixture records of a workbook.
QStringList workbookDigests(const QString& zip);

// The lines the fixture file holds, to compare with `written`. With the
// environment variable `recordInto` set to a path, `written` is first
// written there: the fixture is written anew that way after an intended
// change.
QStringList recordedLines(const QString& fixture, const char* recordInto, const QStringList& written);

// What the export wrote, read back from the file it opened.
class ExportedBook {
public:
    ExportedBook(const QString& path, int sheetIndex);

    const QString& workbook() const { return m_workbook; }
    const QString& sheet() const { return m_sheet; }

    // The names of the workbook's sheets, in order.
    QStringList sheetNames() const;

    QString cell(const QString& name) const;
    // The text of a string cell; empty for a missing or blank one.
    QString text(const QString& name) const;
    bool bordered(const QString& name) const;

    // The cell format of the cell ("<xf …>…</xf>", its alignment and
    // protection too); empty for one without.
    QString look(const QString& name) const;

    // The value of a number cell ("E8" with no type, or the type "n");
    // nothing for a text, blank or missing one.
    std::optional<double> number(const QString& name) const;
    // The number format the cell is shown with ("0.000"; "General" when it
    // has none).
    QString numberFormat(const QString& name) const;
    // The cell as a spreadsheet shows it: its text, or its number in its
    // number format ("0.000" shows three decimals; a quoted text shows as
    // it is, "\"" a quote; a format of texts alone shows them alone).
    QString shown(const QString& name) const;

    // Every string cell of the sheet ("B6") with its text.
    std::map<QString, QString> strings() const;
    // Every number cell of the sheet ("B6") with its value.
    std::map<QString, double> numbers() const;
    // The heights the sheet sets its rows to, in points, by row number.
    std::map<int, double> rowHeights() const;
    // The merged ranges ("B7:F7"), in order.
    QStringList merges() const;

    // The cells the sheet's pictures are anchored at ("D6"), in order.
    QStringList pictureCells() const;

    // The cells ("E21") whose picture reaches onto a line of its cell as a
    // spreadsheet program shows the sheet: it draws every row and column a
    // whole number of pixels wide, the lines on the cells' edge pixels, and
    // places a picture by its cell's exact place plus the picture's offset.
    QStringList picturesOverTheirLines() const;

private:
    // The drawing of the sheet's pictures; empty without.
    QString drawing() const;

    int m_sheetIndex = 1;
    QString m_path;
    QString m_workbook;
    QString m_sheet;
    QString m_styles;
    QStringList m_strings;
};

// A folder of its own for the exports made during its lifetime: the
// recording host saves the workbooks there (as a user who keeps the
// proposed name), and the temporary folder the export works in is there
// too, so that nothing is shared with other test processes.
class ExportFolder {
public:
    ExportFolder();
    ~ExportFolder();
    ExportFolder(const ExportFolder&) = delete;
    ExportFolder& operator=(const ExportFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    QString m_oldSaveFolder;
};

// Answers the save question with `path`, every message with its safe
// answer, and counts the messages and the files opened.
class SavingHost : public platform::HostServices {
public:
    explicit SavingHost(QString path) : m_path(std::move(path)) {}
    platform::Answer message(const QString&, platform::MessageIcon, platform::Buttons buttons,
                             const QString&) override;
    void beginWait() override;
    void endWait() override;
    bool openWithDesktop(const QString&) override;
    QString askSaveFileName(const QString&, const QString&, const QString&) override;

    int messages = 0;
    int opened = 0;

private:
    QString m_path;
};

// Plays a user who cancels just as the work ends: what the work reads is
// taken, the work runs whole, but the window reports it cancelled. It notes
// whether the work was given a step that takes what it reads (slices on the
// user-interface thread).
class CancelAtEndHost final : public SavingHost {
public:
    using SavingHost::SavingHost;
    bool runWithProgress(const QString&, bool cancellable, const platform::BackgroundWork& work) override;
    bool runWithProgress(const QString& text, bool cancellable, const platform::ProgressJob& job) override;

    bool ran = false;
    bool taken = false;
};

// Whether the unzip tool that reads workbooks back is installed.
bool canReadWorkbooks();

} // namespace test
