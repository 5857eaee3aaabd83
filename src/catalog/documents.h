#pragma once
// Documents: runs of a data file's records from a given record on, up to the first
// record that begins with the end marker, laid out as the lines of a page. The
// first records of a document are its heading block, shown again at the top of
// every further screen page; a record beginning with the block toggle switches
// that repetition off, and the next one on again. A page may hold several
// documents one after the other.

#include <string>
#include <string_view>
#include <vector>

#include "catalog/limits.h"
#include "catalog/records.h"

namespace km3 {

// Records
struct PageShape {
    int Height = Limit::PageHeight;   // lines of one screen page
    int Lines = 0;                    // lines on the page, of every document on it
};

struct DocumentLines {
    std::vector<std::string> Texts;   // the page lines in order, heading repeats included
    std::vector<int> Records;         // the record each of them shows
    int EndRecord = 0;                // the end marker's record; 0 when the file ended first
};

// Operations
// The product overviews keep their page height whatever their length.
bool KeepsPageHeight(int fileNo);
// A printout of a document stops only at a record that is the end marker alone; it
// prints an end marker with more text after it and runs on.
bool EndsPrintout(std::string_view record);
// The lines of the document after record `after` of file, with a heading block of
// headingLines records, appended to a page of the given shape; the shape is brought
// up to date: a file of more than 15 records makes screen pages of 18 lines, and a
// page just one line longer than a screen page shows as one.
DocumentLines LayOutDocument(const FileRecords& file, int after, int headingLines, PageShape& page);

}  // namespace km3
