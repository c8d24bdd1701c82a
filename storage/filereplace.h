// Replacing a file in one step. The new contents go to a temporary file
// beside it (so the rename never crosses a file system), are flushed and
// synced, and the temporary is renamed over the file: a reader sees the
// old file or the whole new one, never half a file. On any failure the
// temporary is removed and the file keeps what it held.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <string>

// The mode the user's umask allows a new file. The process's umask is read,
// never set, so a file another thread creates meanwhile gets what it should.
mode_t newFileMode();

// Writes `path` anew, with `mode`, through `write`, which returns 0 or the
// errno of its failure. `folder` names the folder in the message when no
// temporary file can be made there. 0 when the complete file stands at
// `path`; -1 when a step failed, and then `error` (when given) says why.
int replaceFileContents(const std::string &path, mode_t mode, const std::string &folder, std::string *error,
                        const std::function<int(std::FILE *)> &write);

// A file the planner chose, replaced by the same rule: a link is followed
// and the file it points at replaced, a file the user may not write stays
// as it is (although the folder would let a new one take its place), the
// replaced file keeps its permissions (a new one gets what the umask
// allows), and the rename is made durable. `write` as above.
int replaceChosenFile(const std::string &path, std::string *error, const std::function<int(std::FILE *)> &write);
