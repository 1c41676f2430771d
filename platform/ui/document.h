#pragma once
// A document: the data behind one or more views, with its file (path and
// title), its modified flag and its file life cycle. A document reads and
// writes itself through the archive (Serialize); opening reads the whole
// file first and fails cleanly on a damaged or newer file, saving replaces
// the file atomically. The framework creates documents through their
// template (DocTemplate) and deletes them when they close.
//
// Commands it handles: Save (57603), Save As (57604), Close (57602).

#include "platform/hostservices.h"
#include "platform/ui/commandtarget.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Archive;
class ChildFrame;
class DocTemplate;
class View;

// The question a save asks when the document's file was changed on disk
// by someone else since the document read or last saved it: keep the
// document's contents (write over the file), reload the file (the
// document's edits are given up), or save the document under another name.
struct ChangedOnDiskRequest : DialogRequest {
    enum class Choice { KeepMine, ReloadTheirs, SaveAs };
    QString path;
    Choice choice = Choice::KeepMine;
};
// The program's window for that question (the program serves it at start).
void serveDocumentDialogs();

class Document : public QObject, public CommandTarget {
    Q_OBJECT
public:
    Document();
    ~Document() override;

    DocTemplate* GetDocTemplate() const { return m_template; }

    QString GetPathName() const { return m_strPathName; }
    // Takes `path` as the document's file: the title becomes its file name,
    // and the path goes to the recent files when asked.
    virtual void SetPathName(const QString& path, bool bAddToMRU = true);
    QString GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& title);
    bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool bModified = true);

    // A new, empty document: clears the contents and the modified flag.
    virtual bool OnNewDocument();
    // Reads the file through Serialize. A file that cannot be read, is
    // damaged or is of a newer schema is reported and the answer is false.
    virtual bool OnOpenDocument(const QString& path);
    // What reading a file into the document came to: read whole, not
    // opened at all, damaged, or written by a newer program (its schema
    // number says so; see SchemaError::isNewer).
    enum class ReadOutcome { Read, NotOpened, Damaged, Newer };
    // What tells whether a file was changed on disk since the document read
    // or wrote it: its identity, size and times as the system keeps them,
    // and the digest of what it held (when known), which decides when the
    // cheap ones differ. Kept with edits that outlive the program's run (a
    // recovery file), so that a later run can tell too.
    struct FileState {
        bool exists = false;
        bool isFile = false;
        quint64 device = 0, inode = 0;
        qint64 size = 0, mtimeNs = 0, ctimeNs = 0;
        bool hasDigest = false;
        quint64 digest = 0;
        // A state that matches no file: a file whose state was not kept
        // counts as changed.
        static FileState unknown();
        // The state as one line of text, and back (nothing for a text that
        // is no state).
        QByteArray toText() const;
        static std::optional<FileState> fromText(const QByteArray& text);
    };
    // The state of `path` on disk now (no digest).
    static FileState fileStateNow(const QString& path);
    // The state in which the document last read or wrote `path`; one that
    // does not exist when it never did.
    FileState fileState(const QString& path) const;
    // Writes the document through Serialize into the file, atomically; a
    // failure is reported, leaves the previous file and answers false.
    // Before writing over the document's own file when someone else changed
    // it on disk since the document read or last saved it, the user is
    // asked (ChangedOnDiskRequest); an automatic save writes nothing then
    // (autoSaveMetChangedFile). Only a change of what the file holds counts:
    // new permissions, another link to it or the same bytes written again
    // do not. The Save command and an automatic save of the document's own
    // file write on a worker thread when writes in the background are on:
    // the contents are taken on this thread, the answer is true once the
    // write started, and the document is marked saved only when the write
    // succeeded. Such a save asked for while a write of the file runs is
    // taken in turn once that write ended (saveInTurn), without waiting.
    virtual bool OnSaveDocument(const QString& path);
    // Whether saves may write on a worker (the program turns it on at
    // start; off, every save has ended when it returns).
    static void setWritesInBackground(bool on);
    static bool writesInBackground();
    // Whether a write of the document runs on a worker now.
    bool isWriting() const;
    // Waits for a write that runs and delivers its end now (its message,
    // the document marked saved); nothing when none runs.
    void finishWrite();
    // A save or a close asked for while a write ran, waiting for its turn.
    bool hasWorkInTurn() const
    {
        return m_saveInTurn != SaveInTurn::None || m_closeInTurn || !m_framesToClose.empty();
    }
    // Closes every frame of the document without asking, then the document
    // goes away.
    virtual void OnCloseDocument();
    virtual void Serialize(Archive& ar);
    virtual void DeleteContents() {}

    // Asks whether a modified document is saved: Yes saves, No discards,
    // Cancel answers false (the caller does not close).
    virtual bool SaveModified();
    // Whether `frame` may close: always when another frame shows the
    // document, otherwise as SaveModified answers. While a write of the
    // document runs, the last frame does not close yet: it is closed again
    // (and asks then) once the write ended, and the window does not wait.
    virtual bool CanCloseFrame(ChildFrame* frame);
    // Saves under the present path; an untitled document asks for one, and
    // so does one whose file or folder may not be written or whose folder
    // is gone, after telling the user why.
    virtual bool DoFileSave();
    // Saves to `path`, asking the user for one when it is empty; with
    // bReplace the document takes the new path. False when cancelled or
    // when the save failed.
    bool DoSave(const QString& path, bool bReplace = true);
    // The Save command: it may write in the background.
    void OnFileSave();
    // Saves a document that has no file yet under `path`, a name the
    // program chose, as the Save command saves: where writes go to the
    // background, a long one is written beside the window's events. The
    // document takes the path first. False when the save failed.
    bool saveNewUnder(const QString& path);
    void OnFileSaveAs() { DoSave(QString()); }
    // The Close command: asks to save, then closes; while a write runs,
    // once it ended.
    void OnFileClose();
    bool isClosing() const { return m_bClosing; }

    void AddView(View* view);
    void RemoveView(View* view);
    const std::vector<View*>& views() const { return m_views; }
    // The distinct frames of the document's views.
    std::vector<ChildFrame*> frames() const;
    // Tells every view but `sender` that the document changed.
    void UpdateAllViews(View* sender, long lHint = 0);

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void titleChanged(const QString& title);

protected:
    // What a save writes, taken on this thread as the save starts: `take`
    // (when set) writes a part of it for about the time it is given (a
    // negative one: all that is left) and answers whether all is written,
    // on this thread, between turns of the event loop while the write is
    // in the background; `bytes` then gives the file's bytes, on any
    // thread, and the contents are freed on that thread. Both may throw. The default writes the document through
    // Serialize at once.
    struct Contents {
        std::function<bool(std::chrono::milliseconds)> take;
        std::function<QByteArray()> bytes;
    };
    virtual Contents contentsToWrite();
    // The time a part of a background save's contents is taken in.
    static constexpr std::chrono::milliseconds kTakeSlice{8};

    // Called on this thread when the document's contents for a write to
    // `path` were taken, before the write.
    virtual void aboutToWrite(const QString& /*path*/) {}
    // Called on this thread once the write to `path` succeeded, before the
    // modified flag is cleared.
    virtual void afterWrite(const QString& /*path*/) {}
    // Whether the document changed since aboutToWrite (it stays modified
    // after the write then).
    virtual bool changedSinceWrite() const { return false; }
    // An automatic save to `path` found the file changed on disk by
    // someone else and wrote nothing over it.
    virtual void autoSaveMetChangedFile(const QString& /*path*/) {}
    // A save asked for while a write ran, now that the write ended: the
    // Save command (`automatic` false) or an automatic save. The default
    // saves the document's own file as that save would have.
    virtual void saveInTurn(bool automatic);
    // Whether `path` holds what the document last read or wrote there (no
    // one changed what it holds since; new permissions, another link or
    // the same bytes written again are no change); false for a file the
    // document never read or wrote.
    bool fileUnchangedOnDisk(const QString& path) const;
    // Takes `state` as the state in which the document last read `path`:
    // edits taken up from a recovery file are saved over `path` as over the
    // file that run read, asking first when someone changed it since.
    void keepFileState(const QString& path, const FileState& state);
    // A digest of a file's bytes, to tell whether a file still holds them.
    static quint64 contentDigest(const QByteArray& bytes);
    // The digest of the file's bytes; false when it cannot be read. A big
    // file is read on a worker, behind the progress window.
    static bool digestOfFile(const QString& path, quint64* digest);
    // A reading of the document's contents (readContents) notes the digest
    // of the bytes it read.
    void noteContentRead(quint64 digest) { m_readDigest = digest; m_hasReadDigest = true; }
    // Set while the program saves on its own (an automatic save).
    bool m_savingAutomatically = false;
    // When set, the next write over the document's own file first copies
    // the file as it is to this path (with the write, off this thread); a
    // failed copy does not stop the save (reportBackupFailure tells it).
    // Any save takes it.
    QString m_backupBeforeWrite;

    // The message shown when a file holds a record of a newer, unknown
    // schema; documents with a message of their own override it.
    virtual QString schemaErrorMessage(const QString& path) const;
    // Reads the file through Serialize without telling the user anything;
    // `error` gets why a file that was not opened could not be.
    ReadOutcome readFrom(const QString& path, QString* error = nullptr);
    // The reading of readFrom: the file's bytes (false, with `error`, when
    // they cannot be read), then the contents cleared and read from them
    // through Serialize, throwing what it throws. A document whose files
    // may be long may read them away from the window's thread.
    virtual bool readContents(const QString& path, QString* error);
    // Tells the user that `path` could not be saved, and `reason`; a
    // document that saves on its own (an auto-save) may tell it otherwise.
    virtual void reportSaveFailure(const QString& path, const QString& reason);
    // Tells the user that the file was saved but its backup `backup` could
    // not be written, and why.
    virtual void reportBackupFailure(const QString& backup, const QString& reason);
    // The question closing asks of a modified document.
    virtual QString saveChangesQuestion() const;
    // What the user is told when a file was not read, and telling it.
    QString unreadText(const QString& path, ReadOutcome outcome, const QString& error) const;
    void reportUnread(const QString& path, ReadOutcome outcome, const QString& error) const;

private:
    friend class DocTemplate;

    static QString openFailureText(const QString& path, const QString& reason);

    static FileState stampOf(const QString& path);
    // The write on a worker.
    struct Write;
    // Asks what to do about a file changed on disk before a save over it;
    // answers whether to go on writing, or `result` as the save's answer.
    bool goOnOverChangedFile(const QString& path, bool* result);
    // Ends a write: the stamp kept, the document marked saved, or the
    // failure reported.
    bool completeWrite(const Write& write);
    // The background write takes the next part of its contents; once all
    // is taken its worker starts.
    void takeMore(std::uint64_t serial);
    // Takes what is left at once; false (the write ended and was told)
    // when taking failed.
    bool takeAll();
    void startWriter();
    // Ends the write that runs with `error`, before its worker started.
    void abandonWrite(const QString& error);
    void saveFailed(const QString& path, const QString& error);

    // Runs the save that waited for its turn, or closes what waited for the
    // write to end.
    void takeTurns(bool writeSucceeded, bool wroteAutomatically);

    // The files read or written by the document, as they were then (a
    // file found to hold the same bytes under new times is noted anew).
    mutable QHash<QString, FileState> m_diskStamps;
    quint64 m_readDigest = 0;
    bool m_hasReadDigest = false;
    std::unique_ptr<Write> m_write;
    // A save asked for while a write ran; a Save command outranks an
    // automatic one.
    enum class SaveInTurn { None, Automatic, Command };
    SaveInTurn m_saveInTurn = SaveInTurn::None;
    // The Close command, or the frames' windows to close, once the write
    // that runs ended.
    bool m_closeInTurn = false;
    std::vector<QPointer<QWidget>> m_framesToClose;
    // The document was marked modified while a write ran.
    bool m_modifiedDuringWrite = false;
    bool m_saveCommand = false;
    static bool s_writesInBackground;

    DocTemplate* m_template = nullptr;
    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    bool m_bClosing = false;
    std::vector<View*> m_views;
};

} // namespace platform
