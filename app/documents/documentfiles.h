#pragma once
// The files around a document's own file: the backup copy, the recovery
// file of an auto-save, the auto-save files of untitled documents, and the
// table templates with their companion files for the derived sheets; the
// folders they go into.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class CVes_Template;

// True when a file (or folder) exists at the path.
bool FileExists(const QString& path);
// Makes the folder (one trailing separator dropped) when it does not exist.
// False, after "不能创建目录%s" was shown, when it could not be made.
bool EnsureFolder(const QString& path);
// Makes the folder with every missing parent; a failure shows
// "不能创建目录%s". A file in the way is left alone (and is a failure).
bool CreateFolderTree(const QString& path);

namespace docfiles {

// The path up to and including the last "." of the file name, to which a
// companion's extension is added ("D:/t/a.jtm" → "D:/t/a."); empty when the
// file name has no "." after the path's first character.
QString companionBase(const QString& path);
// The backup copy: the extension replaced by ".bak" (a.pld → a.bak). Each
// name below that is longer than the file's own is cut short (by whole
// characters at the end of the file's name) where the file system would
// not take it, so that every file that opens has them.
QString backupPath(const QString& path);
// The recovery file an auto-save of a titled document writes: path + "$$$".
QString recoveryPath(const QString& path);
// What a recovery file is renamed to once it was offered, so that it is not
// offered again: path + "$$$" + "%Y-%m-%d-%H-%M" of `when` (with "-2", "-3",
// … when that name is taken).
QString usedRecoveryPath(const QString& path, const QDateTime& when);
// The recovery files of `path` renamed so far (path + "$$$" + a time stamp
// as usedRecoveryPath gives it), in the order of their names.
QStringList usedRecoveryFiles(const QString& path);
// The folder of the auto-save files of untitled documents.
QString autoSaveFolder();
// The auto-save interval the user set (profile "settings", "autoSaveTime",
// 5 when unset) in minutes, at least 1 (a smaller stored value would make
// the document windows save without pause).
int autoSaveMinutes();
// A new auto-save file for an untitled document: "%Y年%m月%d日%H时%M分%S秒"
// of `when` + "autoSave.$pld" in the auto-save folder; a name that exists or
// was handed out before in this run gets "_2", "_3", … before "autoSave".
QString untitledAutoSavePath(const QDateTime& when);
// The auto-save files of untitled documents in the auto-save folder, oldest
// name first; also those that keep the edits of a titled list that could
// not be saved where it lies (autoSaveOwner names it).
QStringList untitledAutoSaves();
// Whose edits an auto-save file in the auto-save folder holds: the list's
// path, kept in a small note beside the file ("file.list", the path in
// UTF-8; empty for an untitled list). Written with the file; a failure to
// write the note is answered false.
bool noteAutoSaveOwner(const QString& file, const QString& listPath);
// What the note says: the list's path, empty for an untitled list; and
// `known` false when the file has no note (it was left by a program that
// wrote none, and whose it is cannot be told).
QString autoSaveOwner(const QString& file, bool* known);
// The state of the list's file that the edits in an auto-save or recovery
// file were made on (the document's FileState as text), kept in a note in
// the data folder's auto-save folder, so that a later run saves them over
// the list only after asking when someone changed the list since. False
// when the note could not be written.
bool noteListState(const QString& file, const QByteArray& state);
// What that note says; empty when the file has none.
QByteArray notedListState(const QString& file);
// Removes an auto-save or recovery file and its notes.
void removeAutoSave(const QString& file);

// One sheet of a template set and the extension of its file: the main
// table's file (the chosen path itself, empty extension) or a companion
// (base + extension, e.g. "jtm2").
struct TemplatePart {
    CVes_Template* sheet;
    QString extension;
};

// The file of a part for the set chosen at `path`; empty for a companion
// when the path gives no companion base.
QString templatePartPath(const QString& path, const TemplatePart& part);
// Loads every part's file into its sheet. A companion file that is missing
// is left out; the answer names each file that could not be read and why
// ("file\nwhy"): the main file missing or no plain file, or a file damaged
// or written by a newer program (the main file also when the sheet it
// holds after its template part is); its sheet stays as it was.
QStringList loadTemplateSet(const QString& path, const std::vector<TemplatePart>& parts);
// Writes every part's template file; the answer names each file that could
// not be written and why, a line each ("file：why", the file in the
// system's way of writing paths).
QStringList saveTemplateSet(const QString& path, const std::vector<TemplatePart>& parts);

} // namespace docfiles
