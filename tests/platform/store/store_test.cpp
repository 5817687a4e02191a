#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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
    const char* damaged[] = {"garbage\n", "irorov-store 1\nHasPlayed\t1x\n", "irorov-store 1\nno tab here\n",
                             "irorov-store 1\nBig\t99999999999\n"};
    for (const char* text : damaged) {
        fs::create_directories(fs::path(file).parent_path());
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
