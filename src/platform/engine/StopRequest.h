#pragma once
// A request from outside the game to stop (SIGTERM from a service manager or `timeout`, SIGINT
// from Ctrl-C). The signal only sets a flag; the loops that run frames without a window (the
// autoplay bot, the headless driver, Engine::RunFor and RunFrames) read it between frames and
// end there, so the process exits through its normal path: nothing is cut off mid-write, the
// save stays as the last save moment left it and scratch directories are removed. The window
// hears the same signals through SDL as a quit event.
namespace sprout::StopRequest {

// SIGTERM and SIGINT set the request from now on. Installed without SA_RESTART, so a read
// blocked on standard input returns at the signal. Call before SDL starts: SDL leaves handlers
// that are already installed in place.
void InstallSignalHandlers();

// Whether a stop was asked for, and the signal that asked (0: none).
bool Requested();
int Signal();

// The process exit code of a run ended by the request: 128 + the signal, as a shell reports it.
int ExitCode();

// Asks for a stop as the signal would (tests; a host that stops the game itself).
void Request(int signal_number);

}  // namespace sprout::StopRequest
