#pragma once
// --logo: the start-up picture written as a PNG file when the program leaves the
// two-colour mode. A picture that cannot be written is reported on standard error
// at the end and makes the run a failure; the program goes on.

#include <optional>
#include <string>

namespace km3 {

struct PlatformSettings;

// file: the path of --logo; none writes no picture.
void KeepPictureIn(const std::optional<std::string>& file);
// A monochrome display never enters the two-colour mode, so --logo with --mono
// gets a line on standard error saying that no picture is written.
void NoteMonochromePicture(const PlatformSettings& settings);

}
