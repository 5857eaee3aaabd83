// The site verb: the catalogue read as the checker reads it, made into pages, and
// written into its folder with the logo and, for --pc-look, the PC font.

#include "tools/web/site.h"

#include "catalog/logocodes.h"
#include "catalog/marks.h"
#include "platform/cp437.h"
#include "tools/archive/logocodec.h"
#include "tools/km3tool.h"
#include "tools/web/siteassets.h"
#include "tools/web/sitefolder.h"
#include "tools/web/sitepages.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace km3 {

namespace {

namespace fs = std::filesystem;
using namespace Web;

constexpr std::string_view PcFontFile = "/usr/share/fonts/pc/Px_IBM_VGA8.ttf";
constexpr std::string_view PcFontNotice = "/usr/share/doc/fonts-pc/copyright";

void CopyPcFont(const fs::path& dir) {
    fs::create_directory(dir / "fonts");
    std::error_code error;
    fs::copy_file(std::string(PcFontFile), dir / "fonts" / "Px_IBM_VGA8.ttf", error);
    if (!error)
        fs::copy_file(std::string(PcFontNotice), dir / "fonts" / "COPYRIGHT", error);
    if (error)
        ToolFail("--pc-look: cannot copy the PC font from fonts-pc (" + std::string(PcFontFile) +
                 "): " + error.message());
}

void MakeSite(Site& site) {
    const Catalogue& c = site.C;
    std::string title = Shown(MessageText(c, Msg::CatalogueTitle));
    std::string index;
    if (site.HasLogo)
        index += "<p><img class=\"logo\" src=\"logo.png\" width=\"640\" height=\"400\" alt=\"" +
                 Shown(MessageText(c, Msg::HeaderLine1)) + "\"></p>\n";
    index += MenuHtml(MenuOf(c, "main")) + MenuHtml(MenuOf(c, "services"));
    AddPage(site, "index.html", title, index);
    for (std::string_view id : {"categories", "sales-offices", "families"})
        AddPage(site, PageFile(id), Escape(MenuOf(c, id).Title), MenuHtml(MenuOf(c, id)));
    for (const ShownDocument& document : c.Documents)
        AddDocument(site, document);
    // A family document that nothing leads to is left out, as km3 can never show it.
    for (size_t f = 0; f < c.Families.size(); ++f)
        if (c.FamilyReached[f])
            AddDocument(site, c.Families[f]);
    for (size_t e = 0; e < c.FamilyEntries.size(); ++e) {
        ShownMenu menu{"family-entry", PlainUtf8(c.FamilyEntries[e].Text), {}};
        for (size_t i = 0; i < c.FamilyEntries[e].Documents.size(); ++i) {
            size_t f = c.FamilyEntries[e].Documents[i];
            menu.Items.push_back({static_cast<char>('A' + i), PlainUtf8(MessageText(c, FamilyDocuments[f].MsgNo)),
                                  c.Families[f].Slug});
        }
        AddPage(site, "family-entry-" + std::to_string(e + 1) + ".html", Escape(menu.Title), MenuHtml(menu));
    }
    for (int category = 1; category <= CategoryCount; ++category)
        AddCategory(site, category);
    for (const CatalogDevice& device : c.Devices)
        AddDevice(site, device);
    AddSearch(site, "device-search.html", Shown(MessageText(c, Msg::DeviceSearch)), "exact");
    AddSearch(site, "partial-search.html", Shown(MessageText(c, Msg::PartialSearch)), "partial");
    AddSearch(site, "search.html", "Search", "any");
    AddCompare(site);
    AddKeysPage(site);
    std::vector<std::string> searchIndex = SearchIndex(c);
    site.Files["search-index.js"] = searchIndex[0];
    for (size_t i = 1; i < searchIndex.size(); ++i)
        site.Files["search-texts-" + std::to_string(i) + ".js"] = searchIndex[i];
    site.Files["site.js"] = std::string(SiteScript);
    site.Files["style.css"] = StyleSheet();
    if (site.PcLook)
        site.Files["pc-look.css"] = PcLookStyle();
}

}  // namespace

int RunSite(const std::string& archivePath, const std::string& outDir, bool pcLook) {
    Catalogue c = ReadCatalogue(archivePath);
    // A logo without its head or signature leaves the PC's screen dark: no picture.
    std::vector<uint8_t> logo;
    if (HasLogoSignature(c.Logo))
        logo = WritePng(DecodeLogo(c.Logo));
    Site site{c, {}, pcLook, !logo.empty()};
    MakeSite(site);
    site.Files["favicon.ico"] = FaviconIco(HasLogoSignature(c.Logo) ? DecodeLogo(c.Logo) : LogoPicture());

    WriteSiteFolder(outDir, [&](const fs::path& folder) {
        for (const auto& [name, bytes] : site.Files)
            WriteSiteFile(folder / name, bytes);
        if (!logo.empty())
            WriteSiteFile(folder / "logo.png", std::string_view(reinterpret_cast<const char*>(logo.data()), logo.size()));
        if (pcLook)
            CopyPcFont(folder);
    });
    std::cout << QuotedPath(outDir) << ": " << site.Files.size() + (logo.empty() ? 0 : 1) << " files\n";
    return 0;
}

int RunSiteCommand(const std::vector<std::string>& args) {
    bool pcLook = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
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
