/*
 * Turns the --logo path into a callback that writes the picture, and explains under monochrome why
 * none comes.
 */
#include "platform/start/logofile.h"

#include "platform/cp437.h"
#include "platform/pc/graphics.h"
#include "platform/pc/programend.h"
#include "platform/png.h"
#include "platform/start/commandline.h"

namespace km3 {

void KeepPictureIn(const std::optional<std::string>& file) {
    if (!file) {
        KeepPictureWith({});
        return;
    }
    // The path is copied because the callback may outlive the caller's settings. A failed write is
    // only noted here; StopPlatform later turns status 0 or 3 into 1.
    KeepPictureWith([path = *file](const uint8_t* graphics) {
        std::string error;
        if (!WritePicturePng(graphics, path, error))
            NoteOutputFailure("km3: cannot write the picture to " + QuotedPath(path) + ": " + error);
    });
}

void NoteMonochromePicture(const PlatformSettings& settings) {
    if (settings.Mono && settings.LogoFile)
        HoldDetail("km3: a monochrome display shows no picture; nothing is written to " +
                   QuotedPath(*settings.LogoFile));
}

}  // namespace km3
