// The temporary files a run has not moved into place yet, removed when the process is ended by
// a signal, so that an interrupted run leaves every destination as it was.
#pragma once

#include <csignal>
#include <string>

namespace toolchain {

// Removes the registered files on SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE and SIGXFSZ, then
// ends the process by the same signal. A signal the caller's parent ignores stays ignored.
void install_temporary_file_cleanup();

// A registration lives as long as the file may exist. The slot number is -1 when every slot is
// taken, in which case only the file's owner removes it.
int register_temporary_file(const std::string& path) noexcept;
void unregister_temporary_file(int slot) noexcept;

// Holds the cleanup signals back for as long as it lives, so that a step it spans (making a file
// and registering it, moving outputs into place) is either done whole or not begun when one comes.
class CleanupSignalsHeld {
public:
    CleanupSignalsHeld();
    ~CleanupSignalsHeld();
    CleanupSignalsHeld(const CleanupSignalsHeld&) = delete;
    CleanupSignalsHeld& operator=(const CleanupSignalsHeld&) = delete;

    // Takes back the cleanup signals that came meanwhile, for a step that has completed: they
    // came too late to stop it, and ending the process by them would report it as failed.
    void drop_pending();

private:
    sigset_t previous_{};
};

// While held, SIGINT, SIGTERM, SIGHUP and SIGQUIT wait until the hold ends, so that text a run
// keeps for the console goes out before such a signal ends the process. The signals a run's own
// writes raise, SIGPIPE and SIGXFSZ, are never held: they end it where they did.
void hold_interrupting_signals(bool hold) noexcept;

}  // namespace toolchain
