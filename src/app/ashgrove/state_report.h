#pragma once
#include <string>

#include "app/ashgrove/frame_report.h"
#include "app/ashgrove/loading_frames.h"

// After the last frame of a run: the state of the game as one JSON object, for tests and tools, with
// the time and drawing of the last frames and the frames of the last world loading. Returns why the file could not be written, or nothing. A
// temporary folder the write made beside the file goes with it.
std::string writeStateReport(const std::string& path, int frames, double seconds, const FrameReport& drawing,
                             const LoadingFrames& loading);
