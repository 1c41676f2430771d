#pragma once
// The document of a bar list (钢筋配料单, ".pld"): the main bar list, the only
// table stored in the file, and the seven sheets derived from it (quantity
// summary, joint summary, sorted sheet, purchase summary, bar tags,
// optimised cutting list, table of contents), rebuilt from the bar list when
// their tab is chosen or a command asks for it. Around the file it keeps a
// ".bak" backup, auto-saves (into the file, into a recovery file beside it,
// or for an untitled document into the auto-save folder) and offers to
// recover a recovery file when the bar list is opened.
//
// Commands besides the shared ones (SheetDocument): 32990-33006 further
// grades, 32903-32907 hooks, 32928-32937 end connections, 32856-32864 start
// points, 32970/32971 mirroring, 32972 cutting length mode; the end commands
// work on the left end with Ctrl held, the right end with Shift held, both
// ends otherwise.

#include "app/documents/sheetdocument.h"

#include <QString>

#include <functional>
#include <memory>

class CVes_LiaoPaiTable;
class CVes_SLSumaryJTtable;
class CVes_SLSumaryTable;
class CVes_SetupTable;
class CVes_SortBarSheet;
class CVes_SteelJinHuoSumaryTable;
class CVes_TableContents;
class CVes_YouhuaDuanLiaoTable;
class SheetContainerView;

class CRODOSetUpDoc : public SheetDocument {
    Q_OBJECT
public:
    CRODOSetUpDoc();
    ~CRODOSetUpDoc() override;

    CVes_SetupTable* setupTable() const { return m_pSetupTable.get(); }
    CVes_SLSumaryTable* summaryTable() const { return m_pSummaryTable.get(); }
    CVes_SLSumaryJTtable* summaryJTTable() const { return m_pSummaryJTTable.get(); }
    CVes_SortBarSheet* sortTable() const { return m_pSortTable.get(); }
    CVes_SteelJinHuoSumaryTable* jinHuoTable() const { return m_pJinHuoTable.get(); }
    CVes_LiaoPaiTable* liaoPaiTable() const { return m_pLiaoPaiTable.get(); }
    CVes_YouhuaDuanLiaoTable* duanLiaoTable() const { return m_pDuanLiaoTable.get(); }
    CVes_TableContents* contentsTable() const { return m_pContentsTable.get(); }
    QString autoSavePath() const { return m_strAutoSavePath; }

    CVes_TableBase* mainTable() const override;
    std::vector<docfiles::TemplatePart> templateParts() const override;
    QString templateFolder() const override;

    // Opening: the file, then, when a recovery file lies beside it, the
    // question whether to recover it. A recovery read whole replaces what the
    // file held and the document is modified; the recovery file stays until
    // the document is saved. Declined, or unreadable (the file's contents
    // stay), the recovery file is renamed so that it is not offered again,
    // and goes when the document is saved or closed. A file that cannot be read
    // (damaged, newer, or not there) beside a recovery file that can is
    // offered in its place: the user is told why the file itself was not
    // opened and asked whether to open the recovery file under the file's
    // path, modified; declined, the open fails and the recovery file stays.
    // Recovered edits are saved over the file as over the one the run that
    // kept them had read (noted with the recovery file), or, opened in place
    // of a file that does not read, as over that file as it was found: when
    // someone changed it since, Save asks first, the timer's save writes
    // nothing over it, and what a save replaces becomes the backup.
    bool OnOpenDocument(const QString& path) override;
    // The document's auto-save or recovery file goes with it, unless it
    // holds what an earlier run left and was not saved; so do the recovery
    // files of its path that were offered and declined.
    void OnCloseDocument() override;
    // With "settings"/"autoBak" set and the bar list changed, the file on
    // disk is first copied to its ".bak" when it reads (a damaged file
    // leaves the backup there is); a backup that cannot be written is told
    // and the save goes on. The timer's saves into the file copy it only
    // the first time after the user's own save, so that the backup keeps
    // the version the user saved.
    bool DoFileSave() override;
    // Takes up an untitled document's auto-save file that a program left
    // when it ended without closing the document: the document holds what
    // was auto-saved, modified, and auto-saves into that file until it is
    // saved or closed. False (nothing taken) when the file cannot be read.
    bool recoverUntitled(const QString& file);
    // The same for the auto-save file in the data folder that holds the
    // edits of the titled list at `listPath` (its folder could not be
    // written): the document takes the list's path, modified, and its Save
    // writes there, asking first when someone changed the list since the
    // run that kept the edits read it.
    bool recoverNamed(const QString& file, const QString& listPath);
    // At start-up: the auto-save files in the data folder an earlier run
    // left are offered, each titled list's by its name, folder and where
    // its recovered edits will be saved, the untitled lists' together. Yes
    // opens each in a new bar list through `setupTemplate` (one that cannot
    // be read stays where it is, and the user is told); No deletes them.
    // Files whose list cannot be told are never deleted on an answer.
    static void offerLeftAutoSaves(platform::DocTemplate& setupTemplate);
    // The timer's save of a modified document: "settings"/"autoSaveType" 0
    // saves as the Save command does; 1 writes the recovery file (path +
    // "$$$") and leaves the document modified; an untitled document writes
    // its own file in the auto-save folder and stays modified. It never asks
    // for a file: one it cannot write (a read-only folder, a full disk) is
    // told once and the edits go into the data folder's auto-save folder.
    void AutoSave();

    // Builders of the derived sheets from the bar list, on this thread.
    void BuildSummary();
    void BuildSummaryJT();
    void BuildSortSheet();
    void BuildJinHuo();
    void BuildLiaoPai();
    // Asks for the size to cut and cuts it behind a progress window.
    void BuildDuanLiao();
    // The cutting list cut again for the size it was cut for (asked when it
    // never was).
    void CutAgain();
    void BuildContents();
    // The derived sheet of a chosen tab (quantity summary, joint summary,
    // purchase summary, bar tags, contents) made current: built again, on a
    // worker from a copy of the bar list and with the busy window over
    // `busyParent`, only when the bar list, its settings, the raw-stock file
    // or what else the documents share (libraries, settings) changed since
    // it was last built; otherwise it stays as it is, and the user does not
    // wait.
    void BuildOnChoice(CVes_TableBase* sheet, QWidget* busyParent = nullptr);
    // A row of the list as the table of contents' build reads it: an
    // element line whole, any other row as a plain row of its kind that
    // takes as many printed rows.
    static std::unique_ptr<CVes_TableBaseLine> contentsRowCopy(const CVes_TableBaseLine& row);

    // The sorted sheet rebuilt on a worker from a copy of the bar list; a
    // request while one runs makes one more after it.
    void StartSortBuild(QWidget* busyParent = nullptr);

    // The delivery-note dialog on the eight texts of the purchase sheet: on
    // OK the texts are kept, the purchase summary is rebuilt and the document
    // is modified; the views are updated anyway.
    void EditDeliveryNote(QWidget* parent = nullptr);

    // The end commands (hooks, connections) for the chosen ends.
    void OnEndCommand(int nID, Qt::KeyboardModifiers modifiers);
    // The cutting-length mode command (32972), on the selected bars while
    // the bar list is shown: bars whose length is computed get a typed
    // length, each the length it showed, and the bar-list view's cell
    // editor opens on the current bar's (Escape takes the switch back);
    // otherwise they are computed again.
    void OnCutLengthMode();

Q_SIGNALS:
    // A text the document shows in the main window's status bar.
    void statusTextShown(const QString& text);

protected:
    // After a real save the last auto-save or recovery file goes (never
    // before the save succeeded), and so do the renamed recovery files of
    // the saved path.
    void aboutToWrite(const QString& path) override;
    void afterWrite(const QString& path) override;
    // The timer's save found the file changed on disk by someone else: the
    // edits go into the recovery file (path + "$$$") instead, the status
    // bar says so once, and the user's next Save asks.
    void autoSaveMetChangedFile(const QString& path) override;
    // A read of the list's own file (loaded again over the edits, too)
    // leaves the document holding what the file holds.
    bool readContents(const QString& path, QString* error) override;
    // The timer's save that waited for a write to end is an auto-save
    // again, as the timer would make it.
    void saveInTurn(bool automatic) override;
    void markTableSaved(std::uint64_t mark) override;
    std::uint64_t tableSavedMark() const override;
    void markTableSavedAt(std::uint64_t mark) override;
    bool tableAtSavedState() const override;
    QByteArray tableStoredWithoutRows() const override;
    std::unique_ptr<StoredRows> tableStoredNow() override;
    // After an auto-save into the file, the question says that the file
    // holds what was auto-saved and where the version before it is.
    QString saveChangesQuestion() const override;
    // A failure of the timer's save is kept to be told once, with the
    // edits kept in the data folder.
    void reportSaveFailure(const QString& path, const QString& reason) override;
    // A backup the timer's save could not make is told once.
    void reportBackupFailure(const QString& backup, const QString& reason) override;
    QByteArray derivedSettings() const override;
    int scaledBarValue() override;

private:
    void addCommands();
    // Shows `text` in the status bar of the window the document is shown
    // in, without stopping the user.
    void showStatusText(const QString& text);
    // Writes the document into `path` without touching its state (an
    // auto-save), and beside it the state of the list's file the edits were
    // made on; false, with the reason in `error`, when it could not.
    bool writeCopy(const QString& path, QString* error);
    // Whether the file at `path` reads as a bar list (or one of a newer
    // program), so that it may replace the backup: a damaged file never
    // does. The file as it was last read or saved whole is not read again.
    bool mayBackUp(const QString& path) const;
    // An auto-save that could not write `target` for `reason`: the edits go
    // into a file of the data folder's auto-save folder instead (offered at
    // the next start, should the program end first), and the user is told
    // once, where and why, until an auto-save or a save succeeds again.
    void autoSaveElsewhere(const QString& target, const QString& reason);
    // Tells the user once of a failed auto-save or backup.
    void tellOnce(const QString& text);
    // The auto-save succeeded: a later failure is told again.
    void autoSaveSucceeded();
    void removeAutoSaveFile(const QString& keep);
    void offerRecovery(const QString& path);
    bool offerRecoveryInstead(const QString& path, const QString& why);
    // The document holds what `file` (a recovery or auto-save file of an
    // earlier run) held: modified, auto-saving into that file, which is
    // removed only once the document is saved.
    void adoptRecoveryFile(const QString& file);
    // Renames the recovery file of `path` so that it is not offered again;
    // the next save of `path` removes it.
    void setRecoveryFileAside(const QString& path);

    // How a derived sheet (not the sorted sheet nor the cutting list) is
    // built from a bar list; none for another table.
    using Builder = std::function<void(CVes_SetupTable&)>;
    Builder builderOf(const CVes_TableBase* sheet) const;
    // Builds `sheet` from the bar list on this thread.
    void buildNow(CVes_TableBase* sheet);
    void selectAllForSummary(const CVes_TableBase* sheet);
    void adoptPurchaseTexts(const CVes_SetupTable& copy);
    QString failureText(const CVes_TableBase* sheet) const;

    std::unique_ptr<CVes_SetupTable> m_pSetupTable;
    std::unique_ptr<CVes_SLSumaryTable> m_pSummaryTable;
    std::unique_ptr<CVes_SLSumaryJTtable> m_pSummaryJTTable;
    std::unique_ptr<CVes_SortBarSheet> m_pSortTable;
    std::unique_ptr<CVes_SteelJinHuoSumaryTable> m_pJinHuoTable;
    std::unique_ptr<CVes_LiaoPaiTable> m_pLiaoPaiTable;
    std::unique_ptr<CVes_YouhuaDuanLiaoTable> m_pDuanLiaoTable;
    std::unique_ptr<CVes_TableContents> m_pContentsTable;
    QString m_strAutoSavePath;
    // The write that runs is the timer's save into the document's own file.
    bool m_writeIsAutomatic = false;
    // The status bar said that the file changed on disk (once a file).
    QString m_toldChangedOnDisk;
    // Why the timer's save into the file failed, as it was reported.
    QString m_autoSaveFailure;
    // The timer's save into the file met the file changed on disk.
    bool m_metChangedFile = false;
    // A failed auto-save or backup was told, and the user not asked again.
    bool m_autoSaveFailureTold = false;
    // The timer saved into the file since the user last saved or opened it;
    // the backup then made (the version before), empty when none was.
    bool m_fileAutoSaved = false;
    QString m_versionBefore;
    // The file as it was when last read whole or saved (path, size, time):
    // a backup of it need not read it again to know that it reads.
    struct FileStamp {
        QString path;
        qint64 size = -1;
        qint64 modified = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp stampOf(const QString& path);
    FileStamp m_readWhole;
    // What an earlier run's recovery or auto-save file held is shown and not
    // saved yet: closing unsaved leaves that file to be offered again.
    bool m_holdsRecovered = false;
};
