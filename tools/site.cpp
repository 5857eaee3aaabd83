/*
 * Sorts the site verb's arguments into options and exactly two paths, in any order, and throws
 * UsageFailure for anything else.
 */
#include "site.h"

#include "km3tool.h"

namespace km3 {

int RunSite(const std::string&, const std::string&, bool) { return 1; }

int RunSiteCommand(const std::vector<std::string>& args) {
    bool pcLook = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        // Tested before the general dash rule, which would refuse it as unknown.
        if (arg == "--pc-look")
            pcLook = true;
        else if (arg.rfind("-", 0) == 0)
            throw UsageFailure{"site", "unknown option \"" + arg + "\""};
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2)
        throw UsageFailure{"site", "site takes ARCHIVE and OUTDIR"};
    return RunSite(paths[0], paths[1], pcLook);
}

}  // namespace km3
