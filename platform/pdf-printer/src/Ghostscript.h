// Ghostscript as the product's converter: run from an argument vector, never
// through a shell, with its standard output discarded and its errors collected.
#pragma once

#include <string>
#include <vector>

namespace pdfprinter {

enum class Format { Pdf, Jpeg, Tiff };

struct Conversion {
  Format format = Format::Pdf;
  int dpi = 150;
  int quality = 75;                 // JPEG only
  std::vector<std::string> inputs;  // host paths, in page order
  std::string output;               // host path
};

// Runs "gs" with the arguments (program name excluded). True when it exited with 0;
// *errors gets what it wrote on its error stream, or why it could not start.
bool runGhostscript(const std::vector<std::string>& args, std::string* errors);

// Pages of the files, read by Ghostscript; -1 (and *error) when it fails.
int countPages(const std::vector<std::string>& files, std::string* error);

// Writes the output of the conversion; on failure *error says why and the output
// path is left as it was.
bool convert(const Conversion& conversion, std::string* error);

}  // namespace pdfprinter
