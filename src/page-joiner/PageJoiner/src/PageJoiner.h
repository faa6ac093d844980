// PageJoiner: turns the print files of a drawing's sheets into one PDF, JPEG or TIFF
// file through the automation objects of the PDF printer product.
//
//   PageJoiner <output file> <number of input files> <input file>...
//
// The output kind follows the output file's ending, in exact case: ".pdf" a PDF,
// ".jpg" a JPEG, anything else a TIFF. Exit code 0 when the run went through (also
// when the product reports that the jobs did not arrive: then nothing is written),
// -1 otherwise. A run that wrote its output prints nothing; any other prints one
// line on the error stream, "PageJoiner: " and why (the step that failed and the
// product's own description, or the code's text; or that the jobs did not arrive),
// followed by the usage line when the arguments are too few.
#pragma once

#include "WinTypes.h"

// The program's wide-character entry: argv[0] is the program name.
int PageJoinerMain(int argc, WCHAR* argv[]);
