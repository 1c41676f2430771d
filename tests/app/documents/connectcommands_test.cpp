// The end-connection commands of the bar list: each sets the connection
// type its button names, as the sheets name it.

#include "app/documents/connectcommands.h"
#include "app/documents/documentresources.h"
#include "app/documents/setupdoc.h"
#include "core/model/connecttext.h"
#include "tables/barlist/setuptable.h"
#include "tests/tables/barlist/barlist_pages.h"
#include "widgara/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class ConnectButtons : public ::testing::TestWithParam<ConnectCommand> {};

// The button's tooltip names the type the command then gives both ends of
// the selected bars, in the sheets' words.
TEST_P(ConnectButtons, SetTheTypeTheirButtonNames)
{
    const ConnectCommand& command = GetParam();
    registerDocumentResources();
    const QString tip = widgara::resources().string(command.id).section(u'\n', 0, 0);
    EXPECT_EQ(tip, connectCommandName(command));

    CRODOSetUpDoc doc;
    CVes_SetupTable& list = *doc.setupTable();
    list.clearnAllLine();
    test::addBar(list, "1", 3, 20, test::kListStraight, {{"L", 3000}}, 2);
    list.setPageTo(1, 1);
    list.clearSelect();
    list.AddSelect(1, 0);
    doc.OnCmdMsg(command.id, nullptr);
    EXPECT_EQ(list.isSameConnect_Style_LeftOfSelLine(), command.type);
    EXPECT_EQ(list.isSameConnect_Style_RightOfSelLine(), command.type);
    if (!command.name) {
        EXPECT_EQ(tip, barcore_getConnectString(command.type));
    }
}

std::vector<ConnectCommand> settingCommands()
{
    std::vector<ConnectCommand> setting;
    for (const ConnectCommand& command : connectCommands())
        if (command.type != kTurnThread)
            setting.push_back(command);
    return setting;
}

INSTANTIATE_TEST_SUITE_P(Commands, ConnectButtons, ::testing::ValuesIn(settingCommands()),
                         [](const auto& info) { return std::to_string(info.param.id); });

// Each connection type is set by one command, and the numbers of the
// commands that set one are what the command map routes to them.
TEST(ConnectCommandTable, EachTypeOnceAndEveryCommandRouted)
{
    std::set<int> types;
    for (const ConnectCommand& command : connectCommands()) {
        EXPECT_TRUE(types.insert(command.type).second) << "type " << command.type << " twice";
        EXPECT_EQ(connectTypeOfCommand(command.id), command.type);
        EXPECT_FALSE(connectCommandShortName(command).isEmpty());
    }
    EXPECT_EQ(types.size(), std::size_t(kConnectTypeCount) + 1) << "every type and the thread turn";
    EXPECT_EQ(connectTypeOfCommand(0), -1);
}

} // namespace
