#pragma once
// What every reader of the data folder's files checks first: whether there
// is a file to read at all.

#include <QString>

namespace platform {

// Why the file at `path` cannot be read as a file at all, in the user's
// words: it is not there, something else stands in its place (a folder, a
// pipe, a device), or it is empty, which no data file the program writes
// is. Empty when it is a plain file that holds something; whether that
// reads is the reader's to tell.
QString unusableFileText(const QString& path);

} // namespace platform
