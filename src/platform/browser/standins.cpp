// What a page lacks of a desktop system, standing in for the files that the page's
// build leaves out: no signals reach a page (closing the tab simply ends it), there
// is no spooler to hand a printout to, and no file for the --logo picture (the page
// shows the picture itself and gives none of the desktop's options).

#include <string>

#include "platform/pc/signals.h"
#include "platform/pc/spooler.h"
#include "platform/start/commandline.h"
#include "platform/start/logofile.h"
#include "platform/pc/graphics.h"

namespace km3 {

int PendingSignal() { return 0; }
void InstallSignalHandlers() {}

std::string HandToSpooler(const std::string&, const std::string&, bool, const SpoolerNote&) {
    return "a page has no spooler";
}
void TakeEndedRuns(const SpoolerNote&) {}
int LeaveSpoolerRuns() { return 0; }

void KeepPictureIn(const std::optional<std::string>&) { KeepPictureWith({}); }
void NoteMonochromePicture(const PlatformSettings&) {}

}  // namespace km3
