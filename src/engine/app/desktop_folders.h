#pragma once

namespace engine {

// Earlier versions kept the preferences, the logs and the cache in the data folder too. When the desktop's
// folders are in use, whatever is still there moves once to its folder, with a log line. A move that cannot
// finish (another filesystem that fills up, say) leaves the old place as it was.
void moveToDesktopFolders();

}  // namespace engine
