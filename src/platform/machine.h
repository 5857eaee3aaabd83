#pragma once
// The PC as the program sees it: text screen memory and the video BIOS, the
// keyboard, the speaker, waits, the printer port, DOS-like files, the date, the
// memory budget and the end of the program. Behind these calls sits the console
// chosen at start-up (terminal or headless); the modules never know which one.
//
// Positions given to and returned by these calls count from 1 (column 1 to 80,
// row 1 to 25), as the program's own texts count them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace km3 {

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;
constexpr size_t ScreenBytes = 4000;          // character, attribute, row by row
constexpr size_t GraphicsBytes = 16384;       // the 640 x 200 mode's interlaced buffer

// ---- Text screen and video BIOS ----

uint8_t* ScreenMemory();                      // the 4000 bytes of the text screen
uint8_t* GraphicsMemory();                    // the 16 KB picture buffer of mode 6

int GetVideoMode();                           // 3 colour text, 6 two-colour graphics, 7 mono
void SetVideoMode(int mode);                  // clears the screen, cursor to 1,1
void SetCursorShape(uint16_t shape);          // start line in the high byte, end in the low
uint16_t GetCursorShape();
void SetCursorPos(int col, int row);
int CursorCol();
int CursorRow();
uint8_t ReadCharAtCursor();                   // the character of the cell under the cursor
void WriteCharAttr(uint8_t ch, uint8_t attr); // at the cursor, the cursor does not move
void SetBorderColor(uint8_t colour);
uint8_t BorderColor();
void SetGraphicsForeground(uint8_t colour);   // colour of lit pixels in mode 6
uint8_t GraphicsForeground();

// ---- Text output at the cursor, in the current attribute ----

uint8_t TextAttr();
void SetTextAttr(uint8_t attr);
void SetTextColor(uint8_t fg);                // 0 to 15; 16 or more blinks with fg mod 16
void SetTextBackground(uint8_t bg);           // only the three low bits are kept
// Writes the characters as glyphs (control bytes included), advancing the cursor,
// wrapping after column 80 and scrolling after the last cell.
void PutText(std::string_view text);
void PutChar(uint8_t ch);
void NewLine();                               // column 1 of the next row; scrolls on row 25
void WriteLine(std::string_view text);        // PutText, then NewLine
void ClearScreen();                           // in the current attribute, cursor to 1,1
void ClearToEndOfLine();

// ---- Keyboard ----

// Waits for a key; an extended key comes as 0, then its scan code.
uint8_t ReadKey();
// The busy poll: is a key waiting now.
bool KeyWaiting();
// Waits until a key is available without taking it.
void WaitForKey();

// ---- Speaker and time ----

void Sound(int hertz);
void NoSound();
void WaitMs(int ms);
// A frame of an animation is complete: the terminal shows it and pauses a moment;
// the headless console only moves its clock.
void PresentFrame(int ms);

// ---- The catalogue's name ----

// The catalogue's title (code page 437), which a window shows in its title bar.
void NameCatalogue(std::string_view title);

// ---- Printer port (BIOS status byte semantics) ----

uint8_t PrinterSendByte(uint8_t byte);
uint8_t PrinterInitialise();
uint8_t PrinterStatus();
// A printout has ended (or stopped): what the spooler has not had of it goes as one job.
void PrinterJobEnd();
void DosPrinterOutput(uint8_t byte);

// ---- Files, matched by name as DOS matched them ----

using FileHandle = int;                       // -1 when none
FileHandle OpenForReading(std::string_view path);
FileHandle CreateFile(std::string_view path); // replaces a file whose name differs only in case
bool FileExists(std::string_view path);
bool IsDirectory(std::string_view path);
std::string ResolvePath(std::string_view path);   // the existing name it matches, else as given
std::string AbsolutePath(std::string_view path);
// Where the user's own settings go when the catalogue's folder cannot take them;
// empty when the user has no home.
std::string UserSettingsDir();
bool MakeDirectories(std::string_view path);
// The folder of the catalogue installed with the program (PREFIX/share/km3 beside
// PREFIX/bin/km3), wherever the installation was put; empty when the program runs
// from where it was built and nothing is installed beside it.
std::string InstalledCatalogueDir();
// Writes the file whole in one step: the bytes go to a temporary file beside it,
// which then takes its place, so a failure leaves the old file as it was. A name that
// differs only in case is kept, a symlink is followed and the file it leads to is
// replaced, the mode is kept; a directory, a FIFO or a device is refused. False, with
// LastFileError saying why, when it fails.
bool ReplaceWholeFile(std::string_view path, std::string_view bytes);
// Why the last file operation that failed did so, in words.
std::string LastFileError();
// Reads up to count bytes; returns the number read, or -1 when the read failed.
long ReadBlock(FileHandle handle, uint8_t* buffer, size_t count);
bool SeekFile(FileHandle handle, int64_t offset);
bool WriteBlock(FileHandle handle, const uint8_t* data, size_t count);
bool CloseFile(FileHandle handle);            // false when the data could not be written

// ---- Date ----

struct DosDate { uint16_t Year = 0; uint16_t Month = 0; uint16_t Day = 0; };
DosDate GetDate();

// ---- Memory budget ----

int64_t MemoryBudget();                       // what the program could allocate at the start
int64_t MemoryAvailable();                    // what the program can still allocate
bool TakeMemory(int64_t size);                // false (and nothing taken) when short
void GiveMemory(int64_t size);

// A block of the program's own allocation: counted against the budget while it lives.
class MemBlock {
public:
    MemBlock() = default;
    explicit MemBlock(size_t size);           // takes the memory; call only after a check
    // Counts size bytes against the budget without holding them, for what the
    // program keeps elsewhere (a page's lines in their strings, an index table).
    static MemBlock Counted(size_t size);
    MemBlock(MemBlock&& other) noexcept;
    MemBlock& operator=(MemBlock&& other) noexcept;
    MemBlock(const MemBlock&) = delete;
    MemBlock& operator=(const MemBlock&) = delete;
    ~MemBlock();
    uint8_t* Data() { return Bytes.data(); }
    const uint8_t* Data() const { return Bytes.data(); }
    size_t Size() const { return Bytes.size() + CountedOnly; }
    bool Empty() const { return Size() == 0; }
    void Release();

private:
    std::vector<uint8_t> Bytes;
    size_t CountedOnly = 0;                   // taken from the budget, not held
};

// ---- End of the program ----

// Carried from a stop to main. ExitCode is what the end-of-program handler sees
// (0 for a quiet end, above 0 for a failure that gets a report line); Status is
// what the process returns.
struct ProgramEnd {
    int ExitCode = 0;
    int Status = 0;
    uint16_t FailSegment = 0;     // where a run-time failure happened, 0 when none
    uint16_t FailOffset = 0;
    bool BySignal = false;        // ended by SIGINT, SIGTERM or SIGHUP
};

[[noreturn]] void EndProgram(int exitCode, int status);
// A fatal stop with a report: an empty line, the message line and an empty line
// written at the cursor, the line held for standard error, then exit code 1.
[[noreturn]] void StopWithReport(std::string_view line);
[[noreturn]] void RunTimeFailure(int exitCode, uint16_t segment, uint16_t offset);
// Steps that run when the program ends, newest first.
void RegisterEndStep(std::function<void(const ProgramEnd&)> step);
void RunEndSteps(const ProgramEnd& end);
// A message a stop wrote on the screen, written again on standard error once the
// terminal has been given back.
void HoldMessage(std::string_view line);
const std::vector<std::string>& HeldMessages();
// What the screen's message does not say (the file, the system's reason), for
// standard error only: written, in UTF-8 as it stands, after the held messages.
void HoldDetail(std::string_view line);
const std::vector<std::string>& HeldDetails();

// ---- Start and stop ----

struct TypedCommand {
    std::string Line;         // what the user typed, as it stands on the screen
    std::string DataOption;   // PATH of --data: the catalogue to use in place of the typed command
};
const TypedCommand& CommandLine();

// Parses the options, chooses the console, puts the typed command on the screen.
// A usage error ends here with status 2. defaultMemory: the budget the program has
// without --memory.
void StartPlatform(int argc, char** argv, int64_t defaultMemory);
// Gives the terminal back, writes the last snapshots, then the held messages.
// Returns the process status: end's, or 1 when an output could not be written.
int StopPlatform(const ProgramEnd& end);

}
