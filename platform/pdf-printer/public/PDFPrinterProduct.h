// The PDF printer product (PDFCreator) as the stand-in installs it: its automation
// objects, registered in the COM class registry under the product's class and
// interface identifiers, live in the caller's process:
//
//   job queue     class {66A9CAB1-404A-4918-8DE2-29C26B9B271E}, interface
//   {3803F46C-F5AA-4B86-8B9C-6EFFAC9CDCFA}
//     0x60020000 ()              initialise: an empty queue
//     0x60020002 (count, 10)     true when at least count jobs are queued (jobs arrive at once here)
//     0x60020007 ()              merge all queued jobs into one, in queue order
//     get 0x60020004             the next job (removed from the queue); fails on an empty queue
//     0x6002000a ()              release the product's resources: empty, uninitialised queue
//   input object  class {69189C58-70C4-4DF2-B94D-5D786E9AD513}, interface
//   {A1F6647E-8C19-4A3E-89DF-7FDFAD2A0C30}
//     0x60020003 (path)          queue the print file as one job (it must be readable)
//   merged job    the dispatch interface of get 0x60020004
//     0x60020002 (profile)       "DefaultGuid" (PDF) or "JpegGuid" (JPEG); resets the settings
//     0x60020006 (name, value)   "OutputFormat" ("Pdf", "Jpeg", "Tif"), "JpegSettings.Color"
//                                ("Color24Bit"), "JpegSettings.Dpi", "JpegSettings.Quality" (0-100)
//     0x60020004 (path)          convert the job's files to path with Ghostscript
//
// The queue calls other than 0x60020000 and 0x6002000a fail before the queue is
// initialised. A failing call answers DISP_E_EXCEPTION with a description.
//
// Conversion runs Ghostscript ("gs", found on PATH) from an argument vector, never
// through a shell: pdfwrite for a PDF; jpeg (24-bit colour, at the job's dpi,
// default 150, and quality, default 75) for a JPEG, which holds exactly one page;
// tiff24nc, LZW-compressed at 150 dpi, for a TIFF of any number of pages.
// Ghostscript writes a temporary file beside the output, renamed over it only when
// the conversion succeeded: a failed conversion leaves no output and an existing
// output file as it was.
//
// Recording mode runs the same objects without Ghostscript and without looking at
// the files: the conversion call writes nothing. In both modes every creation, call
// and final release is recorded, and tests may make calls fail.
#pragma once

#include <string>
#include <vector>

#include "oaidl.h"

namespace pdfprinter {

enum class Mode { Ghostscript, Recording };
enum class Object { JobQueue, Input, Job };

// Registers the product's classes and starts it afresh: an empty queue, an empty
// record and no failures to make.
void install(Mode mode = Mode::Ghostscript);
void uninstall();

// Installs the product for the life of a test.
class ScopedInstall {
 public:
  explicit ScopedInstall(Mode mode = Mode::Ghostscript) { install(mode); }
  ~ScopedInstall() { uninstall(); }
  ScopedInstall(const ScopedInstall&) = delete;
  ScopedInstall& operator=(const ScopedInstall&) = delete;
};

// What the product saw, in order, one line each, the objects named queue, input
// and job:
//   create queue | create input                                   (CoCreateInstance)
//   queue 0x60020002(3, 10) | input 0x60020003("C:\a.ps") | queue get 0x60020004()
//   release input                                                  (last reference gone)
// A release after the thread left its COM apartment reads "release queue after
// CoUninitialize".
std::vector<std::string> calls();

// The call (object, dispatch identifier) answers result from now on, after being
// recorded. DISP_E_EXCEPTION comes with a description.
void failCall(Object object, DISPID id, HRESULT result = DISP_E_EXCEPTION);
// Creating the class of object (the queue or the input object) fails with result.
void failCreation(Object object, HRESULT result);
// The object answers E_NOINTERFACE when asked for the product's interface.
void refuseInterface(Object object);
// The queue's wait (0x60020002) answers this instead of looking at the queue.
void answerWait(bool jobsArrived);
// Objects of the product not yet released.
int liveObjects();

// A one-page PostScript print with a line of text, as a printer driver writes a
// drawing sheet. Fixtures and sample prints use it.
std::string onePagePrint(const std::string& text);
// Pages of a document Ghostscript reads (PDF or PostScript), counted by Ghostscript;
// -1 when it cannot be read.
int pageCount(const std::string& hostPath);

}  // namespace pdfprinter
