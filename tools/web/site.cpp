// The site verb: the catalogue read as the checker reads it, made into pages, and
// written into its folder with the logo, for --pc-look the PC font, and with a web
// build of km3 (--program, or the one installed beside the catalogue) the program page.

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
#include <fstream>
#include <iostream>
#include <iterator>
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

// The program page's files, as the web build (scripts/build-web) makes them.
constexpr std::string_view ProgramFiles[] = {"page.js", "km3.js", "km3.wasm", "km3-wasm.js"};
constexpr std::string_view ProgramPageFile = "km3.html";
constexpr std::string_view DiskMark = "<!-- the data disk of a site's program page goes here -->";

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        ToolFail("--program: cannot read " + QuotedPath(path.string()));
    return bytes;
}

std::string Base64(std::string_view bytes) {
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<uint8_t>(bytes[i + 2]);
        out += Digits[group >> 18 & 63];
        out += Digits[group >> 12 & 63];
        out += i + 1 < bytes.size() ? Digits[group >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? Digits[group & 63] : '=';
    }
    return out;
}

// program.html: km3 itself in the page, started on the site's own archive, which comes
// as a script so that the page works from the file system as from a web server.
void AddProgram(Site& site, const fs::path& programDir, const std::string& archivePath) {
    std::string page = ReadWholeFile(programDir / ProgramPageFile);
    size_t mark = page.find(DiskMark);
    if (mark == std::string::npos)
        ToolFail("--program: " + QuotedPath((programDir / ProgramPageFile).string()) +
                 " is not the program page of km3's web build");
    page.replace(mark, DiskMark.size(), "<script src=\"program-data.js\"></script>");
    site.Files["program.html"] = page;
    for (std::string_view file : ProgramFiles)
        site.Files[std::string(file)] = ReadWholeFile(programDir / file);
    site.Files["program-data.js"] = "window.km3Disk = {name: \"KM3.DAT\", data: \"" +
                                    Base64(ReadWholeFile(archivePath)) + "\"};\n";
}

// The web build that an installed km3 brings, found as the installed program finds
// its catalogue: by the path the build reckoned from the binary folder to it, so that
// an installation moved elsewhere still finds its own. Empty when there is none.
std::string InstalledProgramDir() {
#ifdef KM3_WEB_FROM_BIN
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return std::string();
    fs::path dir = (self.parent_path() / KM3_WEB_FROM_BIN).lexically_normal();
    if (!fs::exists(dir / ProgramPageFile, error))
        return std::string();
    return dir.string();
#else
    return std::string();
#endif
}

void MakeSite(Site& site, bool withProgram) {
    const Catalogue& c = site.C;
    std::string title = Shown(MessageText(c, Msg::CatalogueTitle));
    std::string index;
    if (withProgram)
        index += "<p class=\"program\"><a href=\"program.html\">" + title + ": the catalogue program itself, in "
                 "the browser</a></p>\n";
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

int RunSite(const std::string& archivePath, const std::string& outDir, bool pcLook, std::string programDir) {
    Catalogue c = ReadCatalogue(archivePath);
    // A logo without its head or signature leaves the PC's screen dark: no picture.
    std::vector<uint8_t> logo;
    if (HasLogoSignature(c.Logo))
        logo = WritePng(DecodeLogo(c.Logo));
    Site site{c, {}, pcLook, !logo.empty()};
    if (programDir.empty())
        programDir = InstalledProgramDir();
    MakeSite(site, !programDir.empty());
    site.Files["favicon.ico"] = FaviconIco(HasLogoSignature(c.Logo) ? DecodeLogo(c.Logo) : LogoPicture());
    if (!programDir.empty())
        AddProgram(site, programDir, archivePath);

    WriteSiteFolder(outDir, archivePath, [&](const fs::path& folder) {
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
    std::string programDir;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--pc-look")
            pcLook = true;
        else if (arg.rfind("--program=", 0) == 0 && arg.size() > 10)
            programDir = arg.substr(10);
        else if (arg.rfind("-", 0) == 0)
            throw UsageFailure{"site", "unknown option \"" + arg + "\""};
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2)
        throw UsageFailure{"site", "site takes ARCHIVE and OUTDIR"};
    return RunSite(paths[0], paths[1], pcLook, programDir);
}

}  // namespace km3
