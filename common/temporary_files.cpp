/*
 * Keeps up to eight copies of temporary file names in atomic slots that a signal handler may read,
 * and unlinks them before the process ends by the signal that arrived. CleanupSignalsHeld blocks
 * the cleanup signals over a step so the handler cannot run partway through it.
 * hold_interrupting_signals blocks only the four interrupting signals and restores the earlier
 * mask from a static.
 */
#include "common/temporary_files.hpp"

#include <pthread.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace toolchain {
namespace {

// A handler may only read what is published atomically; the names are copies it owns.
constexpr std::size_t slot_count = 8;
// Each slot holds a malloc'd name or null; the handler swaps a slot to null before unlinking its
// file, and unregister frees whatever the slot still holds.
std::array<std::atomic<char*>, slot_count> registered{};

constexpr int interrupting_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

// Restoring the default action and raising the signal again ends the process by that same signal
// once the files are gone.
extern "C" void remove_and_die(int signal_number) {
    for (std::atomic<char*>& slot : registered)
        if (char* path = slot.exchange(nullptr)) ::unlink(path);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

sigset_t cleanup_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : cleanup_signals) sigaddset(&set, signal_number);
    return set;
}

}  // namespace

void install_temporary_file_cleanup() {
    for (const int signal_number : cleanup_signals) {
        struct sigaction previous {};
        // A signal that is already ignored keeps SIG_IGN, and one whose current action cannot be
        // read is left alone.
        if (::sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = remove_and_die;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal_number, &action, nullptr);
    }
}

// A slot taken between the load and the compare-exchange loses the race, so its copy is freed and
// the scan goes on; the result is -1 when malloc fails or all eight slots are full.
int register_temporary_file(const std::string& path) noexcept {
    for (std::size_t i = 0; i < slot_count; ++i) {
        if (registered[i].load() != nullptr) continue;
        auto* copy = static_cast<char*>(std::malloc(path.size() + 1));
        if (copy == nullptr) return -1;
        std::memcpy(copy, path.c_str(), path.size() + 1);
        char* expected = nullptr;
        if (registered[i].compare_exchange_strong(expected, copy)) return static_cast<int>(i);
        std::free(copy);
    }
    return -1;
}

void unregister_temporary_file(int slot) noexcept {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slot_count) return;
    std::free(registered[static_cast<std::size_t>(slot)].exchange(nullptr));
}

CleanupSignalsHeld::CleanupSignalsHeld() {
    const sigset_t held = cleanup_signal_set();
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

void CleanupSignalsHeld::drop_pending() {
    const sigset_t held = cleanup_signal_set();
    const struct timespec no_wait {};
    // The zero timeout makes each call return at once, taking one pending cleanup signal, until
    // none is left and it returns -1.
    while (::sigtimedwait(&held, nullptr, &no_wait) > 0) {
    }
}

CleanupSignalsHeld::~CleanupSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void hold_interrupting_signals(bool hold) noexcept {
    // The mask before the hold comes back after it: a signal the process was started with blocked
    // stays blocked.
    static sigset_t mask_before_hold;
    if (!hold) {
        ::pthread_sigmask(SIG_SETMASK, &mask_before_hold, nullptr);
        return;
    }
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal_number : interrupting_signals) sigaddset(&signals, signal_number);
    ::pthread_sigmask(SIG_BLOCK, &signals, &mask_before_hold);
}

}  // namespace toolchain
