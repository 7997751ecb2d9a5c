// The end of every run: the exit tile, a failed start, a refused login, the error handler's end,
// and the desktop session ending (SIGTERM, SIGHUP).
#pragma once

namespace zarn::startup {

// The end procedure: closes the run's usage-journal record under a record lock, closes every
// table, releases the workspace occupancy, puts the drive and directory back, and leaves the
// publics and the run's settings as a new run finds them. Reports nothing.
void zarnkon();

// The start's own end: zarn(2) = 0, the start returns to the main procedure.
void zarnkon_start();

// SIGTERM and SIGHUP end the run as the exit tile does: the main procedure's frame is reached
// from the event loop and the end procedure runs. Installed once per process.
void install_termination_signals();
// Whether one arrived during this run (reset by each run's start).
bool terminated_by_signal();
void set_run_active(bool active);
void reset_termination();

}  // namespace zarn::startup
