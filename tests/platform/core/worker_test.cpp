// SPDX-License-Identifier: MIT
#include "platform/core/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace irorov {
namespace {

// Restores the default (threads) whatever a test chose.
class WorkerTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { Worker::setThreads(GetParam()); }
    void TearDown() override { Worker::setThreads(true); }
};

// A job of ten slices that writes down its steps.
struct Steps {
    std::vector<int> done;
    Worker::Slice slice() {
        return [this] {
            done.push_back(int(done.size()));
            return done.size() == 10;
        };
    }
};

TEST_P(WorkerTest, JoinFinishesTheSameSlicesInOrderOnAThreadOrBetweenFrames) {
    Steps a, b;
    Worker wa(a.slice()), wb(b.slice());
    if (!GetParam()) Worker::runSlices(0);  // no time: nothing runs yet
    wa.join();
    wb.join();
    std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(a.done, expected);
    EXPECT_EQ(b.done, expected);
}

TEST_P(WorkerTest, ReplacingOrDroppingAWorkerStopsItsWork) {
    std::atomic<int> slices{0};
    {
        Worker w([&slices] {
            ++slices;
            return false;  // never done by itself
        });
        if (GetParam())
            while (slices == 0) std::this_thread::yield();
        else
            Worker::runSlices(0.002);
        w = Worker();  // stopped between two slices
    }
    int after = slices;
    Worker::runSlices(0.002);
    EXPECT_EQ(slices, after);
    EXPECT_GT(after, 0);
}

INSTANTIATE_TEST_SUITE_P(ThreadsOrFrames, WorkerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "OnAThread" : "BetweenFrames"; });

TEST(WorkerBetweenFramesTest, FramesShareTheirTimeAmongTheWaitingWorkInTurn) {
    Worker::setThreads(false);
    std::vector<char> order;
    int a = 0, b = 0;
    Worker wa([&] {
        order.push_back('a');
        return ++a == 3;
    });
    Worker wb([&] {
        order.push_back('b');
        return ++b == 2;
    });
    Worker::runSlices(1.0);  // time enough for all of it
    Worker::setThreads(true);
    EXPECT_EQ(std::string(order.begin(), order.end()), "ababa");
}

}  // namespace
}  // namespace irorov
