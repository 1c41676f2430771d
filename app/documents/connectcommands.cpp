/*
 * Holds the fixed table of end-connection commands in toolbar order and answers lookups on it: the
 * whole table for building the toolbar, the type a command id sets, and a button's texts. A
 * button's texts come from the entry's own strings when it has them, and otherwise from the core's
 * names for its type.
 */
#include "app/documents/connectcommands.h"

#include "app/documents/documentids.h"
#include "core/model/connecttext.h"

#include <array>

namespace {

// Entries follow the toolbar, not the ids. Offsets +6 and +7 stand swapped, and so do types 4 and
// 5, so every lookup must go by the `id` field, never by position.
constexpr std::array<ConnectCommand, 10> kCommands{{
    {ID_CONNECT_FIRST, 1, nullptr, nullptr},     // 绑扎搭接
    {ID_CONNECT_FIRST + 1, 2, nullptr, nullptr}, // 闪光对焊
    {ID_CONNECT_FIRST + 2, 3, nullptr, nullptr}, // 电渣压力焊
    {ID_CONNECT_FIRST + 3, 5, nullptr, nullptr}, // 双面搭接焊
    {ID_CONNECT_FIRST + 4, 4, nullptr, nullptr}, // 单面搭接焊
    {ID_CONNECT_FIRST + 5, 6, nullptr, nullptr}, // 挤压套筒
    {ID_CONNECT_FIRST + 7, 7, nullptr, nullptr}, // 锥螺纹套筒
    {ID_CONNECT_FIRST + 6, 8, nullptr, nullptr}, // 直螺纹套筒
    {ID_CONNECT_REVERSE, kTurnThread, "反丝直螺纹套筒", "反"},
    {ID_CONNECT_LAST, 0, "无端头连接", "无"},
}};

} // namespace

std::span<const ConnectCommand> connectCommands() { return kCommands; }

int connectTypeOfCommand(int id)
{
    for (const ConnectCommand& command : kCommands)
        if (command.id == id)
            return command.type;
    // The same -1 answers an unknown id and the thread-turn entry, whose type kTurnThread is also
    // -1.
    return -1;
}

QString connectCommandName(const ConnectCommand& command)
{
    return command.name ? QString::fromUtf8(command.name) : barcore_getConnectString(command.type);
}

QString connectCommandShortName(const ConnectCommand& command)
{
    return command.shortName ? QString::fromUtf8(command.shortName)
                             : barcore_getConnectString2(command.type);
}
