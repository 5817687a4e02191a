// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/store.h"
#include "support/headless.h"

namespace irorov {
namespace {

namespace fs = std::filesystem;

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("irorov_store_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        file = (dir / "sub" / "store.txt").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read() {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
    std::string file;
};

TEST_F(StoreTest, RoundTripThroughTheFile) {
    {
        Store s(file);
        EXPECT_FALSE(s.has("HasPlayed"));
        EXPECT_EQ(s.get("HasPlayed", 7), 7);
        EXPECT_TRUE(s.set("HasPlayed", 1));
        EXPECT_TRUE(s.set("Negative", -2147483647 - 1));
    }
    Store again(file);
    EXPECT_EQ(again.get("HasPlayed"), 1);
    EXPECT_EQ(again.get("Negative"), -2147483647 - 1);
    EXPECT_FALSE(fs::exists(file + ".tmp"));  // written by replacing, nothing left behind
}

TEST_F(StoreTest, DamagedFileReadsAsEmptyAndIsKeptAside) {
    const char* damaged[] = {"garbage\n",
                             "irorov-store 1\nHasPlayed\t1x\n",
                             "irorov-store 1\nno tab here\n",
                             "irorov-store 1\nBig\t99999999999\n",
                             "irorov-store 1\nSpaced\t 1\n",
                             "irorov-store 1\nSigned\t+1\n",
                             "irorov-store 1\nDash\t-\n"};
    for (const char* text : damaged) {
        fs::create_directories(fs::path(file).parent_path());
        fs::remove(file + ".damaged");
        std::ofstream(file) << text;
        Store s(file);
        EXPECT_TRUE(s.wasDamaged()) << text;
        EXPECT_FALSE(s.has("HasPlayed"));
        EXPECT_TRUE(s.set("HasPlayed", 1));
        EXPECT_EQ(Store(file).get("HasPlayed"), 1);
        std::ifstream aside(file + ".damaged");
        std::stringstream ss;
        ss << aside.rdbuf();
        EXPECT_EQ(ss.str(), text);  // what was there is not lost
    }
}

TEST_F(StoreTest, UnwritableFolderIsReportedOnceAndTheGameGoesOn) {
    testing::Headless h(false);
    // A plain file where the folder should be: no one, not even root, can write below it.
    fs::create_directories(dir);
    std::ofstream(dir / "sub") << "in the way";
    Store s(file);
    EXPECT_FALSE(s.set("HasPlayed", 1));
    EXPECT_FALSE(s.set("HasPlayed", 2));
    EXPECT_EQ(s.get("HasPlayed"), 2);  // kept for this run
    int reports = 0;
    for (const std::string& l : h.log()) reports += l.rfind("store: cannot write", 0) == 0;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace irorov

namespace irorov {
namespace {

// A store file that exists but cannot be read is not a missing one: its keys are kept aside.
// Tests run as root, who reads a mode-000 file, so the unreadable file is a folder here, and a
// mode-000 file where the test can drop root in a child process.
TEST_F(StoreTest, UnreadableFileIsKeptAsideNotOverwritten) {
    testing::Headless h(false);
    fs::create_directories(fs::path(file) / "inner");
    {
        Store s(file);
        EXPECT_TRUE(s.wasDamaged());
        EXPECT_TRUE(s.set("HasPlayed", 1));
    }
    EXPECT_TRUE(fs::is_directory(fs::path(file + ".damaged") / "inner"));
    EXPECT_EQ(Store(file).get("HasPlayed"), 1);

    // A second damaged file does not replace the first copy.
    std::ofstream(file) << "garbage\n";
    EXPECT_TRUE(Store(file).set("HasPlayed", 2));
    EXPECT_TRUE(fs::is_directory(file + ".damaged"));
    EXPECT_EQ(read(), "irorov-store 1\nHasPlayed\t2\n");
    std::ifstream second(file + ".damaged.2");
    std::string kept;
    std::getline(second, kept);
    EXPECT_EQ(kept, "garbage");

    // A named pipe with nobody at the other end: refused at once rather than waited on.
    fs::remove_all(dir);
    fs::create_directories(fs::path(file).parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    {
        Store s(file);
        EXPECT_TRUE(s.wasDamaged());
        EXPECT_TRUE(s.set("HasPlayed", 3));
    }
    EXPECT_EQ(fs::status(file + ".damaged").type(), fs::file_type::fifo);
    EXPECT_EQ(Store(file).get("HasPlayed"), 3);

    fs::remove_all(dir);
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << "irorov-store 1\nCoins\t40\n";
    fs::permissions(file, fs::perms::none);
    fs::permissions(dir, fs::perms::all);
    fs::permissions(fs::path(file).parent_path(), fs::perms::all);
    pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        Store s(file);
        bool ok = s.wasDamaged() && s.set("HasPlayed", 1);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot drop root here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    fs::permissions(file + ".damaged", fs::perms::owner_read);
    std::ifstream aside(file + ".damaged");
    std::stringstream ss;
    ss << aside.rdbuf();
    EXPECT_EQ(ss.str(), "irorov-store 1\nCoins\t40\n");
}

// Two games that both started with a damaged store: the second to write finds the first one's
// good file in its place and keeps it, with its keys.
TEST_F(StoreTest, TwoGamesStartingWithADamagedStoreKeepEachOthersKeys) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << "garbage\n";
    Store first(file), second(file);
    ASSERT_TRUE(first.wasDamaged() && second.wasDamaged());
    EXPECT_TRUE(first.set("First", 1));
    EXPECT_TRUE(second.set("Second", 2));
    Store after(file);
    EXPECT_FALSE(after.wasDamaged());
    EXPECT_EQ(after.get("First"), 1);
    EXPECT_EQ(after.get("Second"), 2);
    EXPECT_TRUE(fs::exists(file + ".damaged"));
    EXPECT_FALSE(fs::exists(file + ".damaged.2"));  // only the damaged file was put aside
}

// A writer killed between its temporary file and the rename leaves the file behind; the next
// write cleans up such files of writers that are gone, and only theirs.
TEST_F(StoreTest, TemporaryFilesOfDeadWritersAreCleanedUp) {
    fs::create_directories(fs::path(file).parent_path());
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale[] = {file + ".tmp." + std::to_string(dead) + ".0", file + ".tmp.Ab12Cd"};
    const std::string live = file + ".tmp." + std::to_string(::getppid()) + ".0";
    for (const std::string& f : stale) std::ofstream(f) << "irorov-store 1\n";
    std::ofstream(live) << "irorov-store 1\n";
    EXPECT_TRUE(Store(file).set("HasPlayed", 1));
    for (const std::string& f : stale) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(live));
}

// The store file and its lock are made with the mode the umask leaves, like any file the user makes.
TEST_F(StoreTest, ModeFollowsTheUmask) {
    fs::create_directories(fs::path(file).parent_path());
    for (mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        fs::remove(file);
        fs::remove(file + ".lock");
        mode_t old = ::umask(mask);
        bool ok = Store(file).set("HasPlayed", 1);
        ::umask(old);
        ASSERT_TRUE(ok);
        for (const std::string& f : {file, file + ".lock"}) {
            struct stat st {};
            ASSERT_EQ(::stat(f.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << f << " with umask " << std::oct << mask;
        }
    }
}

// Two games writing the same store at once, a thousand keys each: none is lost, and a reader in
// between never sees a torn or empty file.
TEST_F(StoreTest, TwoWritersLoseNoKey) {
    constexpr int kRounds = 1000;
    fs::create_directories(fs::path(file).parent_path());
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        if (writers[w] == 0) {
            Store s(file);
            bool ok = true;
            for (int i = 0; i < kRounds; ++i) {
                ok = s.set("w" + std::to_string(w) + "_" + std::to_string(i), i) && ok;
                ok = Store(file).has("w" + std::to_string(w) + "_" + std::to_string(i)) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
    }
    for (pid_t p : writers) {
        int status = 0;
        ::waitpid(p, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Store all(file);
    EXPECT_FALSE(all.wasDamaged());
    int missing = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kRounds; ++i)
            missing += all.get("w" + std::to_string(w) + "_" + std::to_string(i), -1) != i;
    EXPECT_EQ(missing, 0);
    for (const auto& e : fs::directory_iterator(fs::path(file).parent_path()))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();  // nothing left behind
}

}  // namespace
}  // namespace irorov
