#include "app/CommandLine.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(CommandLine, ArgumentsChooseDataDirectoryAndRepair) {
    struct Case {
        QStringList args;
        QString dir;
        bool repair;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{u"D:\\Books"_s}, u"D:\\Books"_s, false},
        {{u"-r"_s}, {}, true},
        // The switch is exact: anything else is a directory.
        {{u"-R"_s}, u"-R"_s, false},
        {{u"/data"_s, u"-r"_s}, u"/data"_s, true},
        {{u"/data"_s, u"-R"_s}, u"/data"_s, false},
        {{u"-r"_s, u"/data"_s}, u"/data"_s, true},
        {{u"-r"_s, u"-r"_s}, u"-r"_s, true},
        {{u"/a"_s, u"/b"_s, u"-r"_s}, {}, false},
    };
    for (const Case& c : cases) {
        const CommandLine got = CommandLine::parse(c.args);
        EXPECT_EQ(got.dataDirectory, c.dir) << c.args.join(u' ').toStdString();
        EXPECT_EQ(got.repair, c.repair) << c.args.join(u' ').toStdString();
    }
}
