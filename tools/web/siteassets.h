#pragma once
// The site's own files as km3tool carries them: tools/web/site.css, pc-look.css and
// site.js, made part of the program at build time (cmake/embedtexts.cmake writes
// their bytes, unchanged, into a source in the build folder). Edit the files, not
// the source made from them. Nothing here fails.

#include <string_view>

namespace km3 {

// Shared state
// site.css, each colour written {{fg SLOT}} or {{bg SLOT}} for a slot of the
// default colour scheme (the site's style fills them in).
extern const std::string_view SiteStyleTemplate;
extern const std::string_view PcLookStyleText;   // pc-look.css, the --pc-look sheet
// site.js: the searches, sorting and filtering of the pages. Its deviceName, exact
// and partial follow the device searches' rule (catalog/search.h), as km3 runs it:
// the key is what the program's search box takes, letters upper-cased, at most
// Limit::SearchKeyLength characters of codes 32 to 126.
extern const std::string_view SiteScript;

}   // namespace km3
