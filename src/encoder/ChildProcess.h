#pragma once
// How evc starts ffmpeg and ffprobe: children that cannot outlive evc and see only the
// descriptors they need. The starting itself is foundation/Spawn.h's SpawnChild.

#include "foundation/Spawn.h"

#include <string>
#include <vector>

namespace clavenor {

// The request for argv = {program, args...}: SIGKILL when evc dies (and an immediate end if
// it already has), evc's session and process group (a terminal's Ctrl+C reaches both),
// standard input from /dev/null, standard error evc's, stdoutFd as descriptor 1 (-1 keeps
// evc's) and progressFd as descriptor 3 (-1: none), every other descriptor closed.
// SpawnChild also gives the child default signal handling and no blocked signals: evc blocks
// the ending signals for its own signalfd, and none of that is ffmpeg's business.
TSpawnRequest ChildRequest(const std::string& program, const std::vector<std::string>& args,
                           int stdoutFd = -1, int progressFd = -1);

// Makes sure descriptors 0, 1 and 2 are open (on /dev/null when they were closed), so
// that no pipe made later can land on them.
void EnsureStandardDescriptors();

} // namespace clavenor
