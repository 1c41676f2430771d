#pragma once
// What every reader of the data folder's files checks first: whether there
// is a file to read at all; and what every writer of them does before it
// writes over a file that it could not read.

#include <QString>

namespace platform {

// Why the file at `path` cannot be read as a file at all, in the user's
// words: it is not there, something else stands in its place (a folder, a
// pipe, a device), or it is empty, which no data file the program writes
// is. Empty when it is a plain file that holds something; whether that
// reads is the reader's to tell.
QString unusableFileText(const QString& path);

// A copy kept of a file before it is written over.
struct KeptCopy {
    QString path;  // where the copy went; empty when none was made
    QString error; // why no copy was made, when one was needed
    bool ok() const { return error.isEmpty(); }
};

// Copies the file at `path`, which the program could not read, into
// `folder` as `<name>_<yyyy_MM_dd_HH_mm_ss>.<suffix of path>` with the same
// bytes, so that writing the file over loses nothing. Nothing is copied,
// and that is no fault, when there is no plain file at `path` or it is
// empty. A copy of the same second is not written over: the next is
// numbered.
KeptCopy keepUnreadableFile(const QString& path, const QString& folder, const QString& name);

// What a writer of a data file does before it first writes over `path`,
// which it read damaged: keeps a copy in the user-data folder and tells the
// user where it went. False, with the user told, when the copy could not
// be made: then the file must not be written. `what` names the file for
// the user ("用户钢筋大样库文件").
bool keepUnreadableBeforeWriting(const QString& path, const QString& what);

} // namespace platform
