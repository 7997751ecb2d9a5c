// Workspace occupancy: the flag file "obsadene.tmp" in the workspace says that a run works
// there. Other programs of the suite look for the file by that name. The run that holds the
// flag keeps an open-file-description lock on it for the whole run, so a flag left by a run that
// died (nobody holds it locked) is stale and taken over by the next start; creating the file
// only when it is absent and deciding by the lock leaves no race between two starts.
#pragma once

#include <string>

namespace zarn::startup {

inline constexpr std::string_view kOccupancyFile = "obsadene.tmp";

enum class Occupancy { kHeldHere, kHeldElsewhere, kCannotCreate };

// Takes the flag of the workspace directory (a host path). held_here when this run now holds it
// (a new flag or a stale one taken over).
Occupancy take_occupancy(const std::string& host_dir);
// Deletes the flag when this run holds it and lets the lock go; nothing otherwise.
void release_occupancy();
bool holds_occupancy();

// wo_obsad: on a network installation whose occupancy mode is not "I", sets zarn(7) position 2
// and shows the messages.
void wo_obsad();

}  // namespace zarn::startup
