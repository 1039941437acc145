#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include "ShellTestSupport.h"
#include "platform/AppPaths.h"

namespace {

// A kill during a write of the defaults left the save file's temporary behind.
TEST_F(ShellTest, TheStartRemovesATemporaryLeftByAKilledWrite) {
    const QString leftover = AppPaths::preferences() + "/lanqi.plist.Ab12Cd";
    {
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\"");
        file.flush();
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-300), QFileDevice::FileModificationTime);
    }
    launchRaw();
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(AppPaths::preferences() + "/lanqi.plist"));
}

}  // namespace
