// The saved progress when the disk is in the way: a folder that cannot be written, a full disk,
// another copy of the game holding the file, a data folder named like an SQLite URI. In each the
// saved values are still read (the cash is the saved cash, not the new player's), the log says
// once what is going on, and the changes made meanwhile reach the file once it can be written.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>

#include "faulty_vfs.hpp"
#include "log_capture.hpp"
#include "platform/sqlite/sqlite_key_value_store.hpp"
#include "store_clock.hpp"
#include "temp_dir.hpp"

namespace dravio::platform {
namespace {

using dravio::testing::DiskFault;
using dravio::testing::LogCapture;
using dravio::testing::TempDir;
using ::testing::HasSubstr;

// A player's progress saved by an earlier launch.
void saveProgress(const std::filesystem::path& file) {
    SqliteKeyValueStore s(file);
    ASSERT_TRUE(s.onDisk());
    s.setInt("cash", 1234);
    s.setString("car", "muscle");
    ASSERT_TRUE(s.save());
}

class DiskFaults : public ::testing::TestWithParam<DiskFault> {
protected:
    void TearDown() override { dravio::testing::setDiskFault(DiskFault::None); }
    TempDir dir;
    dravio::testing::StoreClock clock;
    std::filesystem::path file() const { return dir.path() / "progress.db"; }
};

TEST_P(DiskFaults, SavedProgressIsReadAndChangesWaitForTheDisk) {
    saveProgress(file());
    dravio::testing::setDiskFault(GetParam());
    {
        LogCapture log;
        SqliteKeyValueStore s(file(), dravio::testing::faultyVfsName());
        EXPECT_TRUE(s.readOnly());
        EXPECT_EQ(s.getInt("cash"), 1234) << "the saved cash, not a fresh player's";
        EXPECT_EQ(s.getString("car"), "muscle");
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_THAT(log.errors()[0], HasSubstr("read-only"));
        EXPECT_THAT(log.errors()[0], HasSubstr(file().string()));

        s.setInt("cash", 1300);
        EXPECT_FALSE(s.save());
        clock.passReopenInterval();
        EXPECT_FALSE(s.save());
        EXPECT_EQ(log.errors().size(), 2u) << "one more message for the failed saves, not one per save";

        dravio::testing::setDiskFault(DiskFault::None);
        clock.passReopenInterval();
        EXPECT_TRUE(s.save());
        EXPECT_FALSE(s.readOnly());
    }
    SqliteKeyValueStore again(file());
    EXPECT_EQ(again.getInt("cash"), 1300);
    EXPECT_EQ(again.getString("car"), "muscle");
}

TEST_P(DiskFaults, ChangesMadeWhileReadOnlyAreWrittenAtClosingWhenTheDiskAllows) {
    saveProgress(file());
    dravio::testing::setDiskFault(GetParam());
    {
        SqliteKeyValueStore s(file(), dravio::testing::faultyVfsName());
        ASSERT_TRUE(s.readOnly());
        s.setString("car", "truck");
        dravio::testing::setDiskFault(DiskFault::None);
    }
    EXPECT_EQ(SqliteKeyValueStore(file()).getString("car"), "truck");
}

INSTANTIATE_TEST_SUITE_P(Faults, DiskFaults, ::testing::Values(DiskFault::ReadOnlyFolder, DiskFault::DiskFull),
                         [](const auto& info) {
                             return info.param == DiskFault::DiskFull ? std::string("DiskFull")
                                                                      : std::string("ReadOnlyFolder");
                         });

TEST(StoreLock, ASecondCopyReadsTheProgressSaysWhoHoldsItAndSavesOnceItIsFree) {
    TempDir dir;
    dravio::testing::StoreClock clock;
    const auto file = dir.path() / "progress.db";
    saveProgress(file);
    {
        auto first = std::make_unique<SqliteKeyValueStore>(file);
        ASSERT_TRUE(first->onDisk());

        LogCapture log;
        SqliteKeyValueStore second(file);
        EXPECT_TRUE(second.readOnly());
        EXPECT_TRUE(second.heldByAnotherCopy());
        EXPECT_EQ(second.getInt("cash"), 1234);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_THAT(log.errors()[0], HasSubstr("another copy of the game holds the saved progress"));

        second.setInt("cash", 1500);
        EXPECT_FALSE(second.save()) << "the first copy still holds it";
        first->setString("car", "van");
        ASSERT_TRUE(first->save());
        first.reset();  // the first copy closes
        clock.passReopenInterval();
        EXPECT_TRUE(second.save());
        EXPECT_FALSE(second.heldByAnotherCopy());
    }
    SqliteKeyValueStore again(file);
    EXPECT_EQ(again.getInt("cash"), 1500);
    EXPECT_EQ(again.getString("car"), "van") << "the first copy's own save is kept";
}

// A relative data folder whose name starts with "file:" is a folder like any other.
TEST(StorePath, AFolderNamedLikeAnSqliteUriIsAPlainFolder) {
    TempDir dir;
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        auto s = openProgressStore("file:saves?mode=memory");
        s->setInt("cash", 777);
        EXPECT_TRUE(s->save());
    }
    auto again = openProgressStore("file:saves?mode=memory");
    const int cash = again->getInt("cash");
    again.reset();
    std::filesystem::current_path(cwd);
    EXPECT_EQ(cash, 777);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "file:saves?mode=memory" / "progress.db"));
}

}  // namespace
}  // namespace dravio::platform
