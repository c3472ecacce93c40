// A cleanup signal that comes while a temporary file is being made and registered waits until
// the file is registered, and so removes it; one that comes after a completed step can be dropped.
#include "common/temporary_files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace toolchain {
namespace {

// The same in the death test's own process, which runs the test again from its start.
std::string scratch_name(const char* what) { return ::testing::TempDir() + "/temporary-files-" + what; }

void make(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_CREAT | O_WRONLY | O_EXCL, 0600);
    if (descriptor >= 0) ::close(descriptor);
}

TEST(TemporaryFilesTest, ASignalBeforeTheRegistrationStillRemovesTheFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = scratch_name("window");
    std::filesystem::remove(path);
    EXPECT_EXIT(
        {
            install_temporary_file_cleanup();
            {
                const CleanupSignalsHeld held;
                make(path);
                std::raise(SIGTERM);  // between making the file and registering it
                register_temporary_file(path);
            }
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TemporaryFilesTest, ASignalAfterACompletedStepCanBeDropped) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = scratch_name("completed");
    std::filesystem::remove(path);
    EXPECT_EXIT(
        {
            install_temporary_file_cleanup();
            CleanupSignalsHeld held;
            make(path);
            register_temporary_file(path);
            std::raise(SIGTERM);
            std::raise(SIGINT);
            held.drop_pending();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace toolchain
