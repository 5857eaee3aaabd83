#pragma once
// Output files written whole and safely: the bytes go to a temporary file beside the
// target and replace it by a rename only once every one of them is written, so a
// failure leaves the old file as it was. A symlink is followed and the file it leads to
// is replaced; an existing target that is not a regular file (a device, a FIFO, a
// directory) is refused, never replaced. A replaced file keeps its mode.

#include <string>
#include <string_view>

namespace km3 {

// Why a file of this kind (a directory, a FIFO, a device...) is not one to read or
// replace, in words: "it is a FIFO, not a regular file".
std::string NotRegularReason(unsigned mode);

// The file that writing path replaces: path itself, or where its symlinks lead.
// Empty, with reason set, when that exists and is not a regular file or the links
// cannot be followed.
std::string OutputTarget(const std::string& path, std::string& reason);

// Writes every one of bytes to the open file fd, again after an interrupted write.
// Returns 0, or the errno of the failure (ENOSPC for a write that takes nothing).
int WriteAll(int fd, std::string_view bytes);

// Writes bytes as the file path. Returns the empty string, or the reason it failed.
std::string WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace km3
