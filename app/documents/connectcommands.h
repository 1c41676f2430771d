#pragma once
// The bar list's end-connection commands, in the order of their toolbar:
// which connection type each sets on the chosen ends. The toolbar's texts
// are the sheets' names of those types (core/model/connecttext), so that a
// button says what the sheets then show; only the command that takes a
// connection off and the one that turns a coupler's thread have names of
// their own.

#include <QString>

#include <span>

struct ConnectCommand {
    int id;
    int type;              // the connection type set; kTurnThread for the thread turn
    const char* name;      // nullptr: the type's own names
    const char* shortName;
};

// The type of the command that turns the thread of the chosen ends'
// couplers rather than setting a connection.
constexpr int kTurnThread = -1;

std::span<const ConnectCommand> connectCommands();

// The connection type command `id` sets; -1 for a command that sets none
// (the thread turn, or no connection command at all).
int connectTypeOfCommand(int id);

// A command's tooltip text and the label its icon shows.
QString connectCommandName(const ConnectCommand& command);
QString connectCommandShortName(const ConnectCommand& command);
