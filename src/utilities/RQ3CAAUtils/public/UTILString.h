// Static operations on the host's strings and string lists: splitting, joining,
// searching, cleaning and one-line encoding, environment references in
// configured values, the key words of PDM instance descriptions, UUID text.
//
// Results are ints: 0 success, 201 an empty input, 202 a separator or token that
// is not there. Positions are 0-based; the host's lists are 1-based.
#pragma once

#include <cstring>
#include <string>

#include "CATListOfCATUnicodeString.h"
#include "CATRawColldouble.h"
#include "CATRawCollint.h"
#include "CATSequenceOctet.h"
#include "CATUnicodeString.h"

class UTILString {
 public:
  // Marks a file reference in the form of the SMARTEAM product.
  static const CATUnicodeString _CteSMARTEAM_PREFIX;

  static bool isEmpty(const CATUnicodeString& text);
  // Whether `text` begins with `prefix`, exactly or ignoring case.
  static bool startsWith(const CATUnicodeString& text, const CATUnicodeString& prefix, bool ignoreCase);
  // In place, on a null-terminated 8-bit string; 201 for an empty string.
  static int toLowerCase(char* text);
  static int toUpperCase(char* text);
  // Removes every tab and every line feed; returns 0.
  static int cleanReadLine(CATUnicodeString& text);
  // The text before the first line feed, without a carriage return before it.
  static CATUnicodeString getFirstLine(const CATUnicodeString& text);

  // The text before the last `sep`; 201 empty text, 202 `sep` absent (`out` empty).
  static int getLeftString(const CATUnicodeString& text, const CATUnicodeString& sep, CATUnicodeString& out);
  // The text from the last `sep` (included) to the end; 201, 202 as above.
  static int getRightString(const CATUnicodeString& text, const CATUnicodeString& sep, CATUnicodeString& out);
  // Both at once; without `sep` (202) or for an empty text (201) `left` is the
  // whole text and `right` empty.
  static int getLeftAndRightStrings(const CATUnicodeString& text, const CATUnicodeString& sep,
                                    CATUnicodeString& left, CATUnicodeString& right);

  // Clears the list and cuts the text at every `sep`: "a;;b" gives a, "", b; a
  // trailing `sep` gives a last empty element; an empty text one empty element.
  // Returns 0.
  static int split(const CATUnicodeString& text, const CATUnicodeString& sep,
                   CATListValCATUnicodeString& list);
  // The same, each piece read with "%le" or "%d"; pieces that do not convert are left out.
  static int split(const CATUnicodeString& text, const CATUnicodeString& sep, CATRawColldouble& list);
  static int split(const CATUnicodeString& text, const CATUnicodeString& sep, CATRawCollint& list);

  // The elements joined with `sep`; returns 0.
  static int concat(const CATListValCATUnicodeString& list, const CATUnicodeString& sep,
                    CATUnicodeString& out);
  // The numbers written with "%g" or "%d" and joined with `sep`; returns 0.
  static int concat(const CATRawColldouble& list, const CATUnicodeString& sep, CATUnicodeString& out);
  static int concat(const CATRawCollint& list, const CATUnicodeString& sep, CATUnicodeString& out);

  // Clears the list, then cuts the bytes at every zero byte; returns 0.
  static int getStrings(const _SEQUENCE_octet& bytes, CATListValCATUnicodeString& list);

  // One-line transport: CR LF and LF become "@=@", a tab "#=#"; returns 0.
  static int replaceNewLineForMappings(CATUnicodeString& text);
  // Every character that may not appear in a file name becomes "_": the square
  // brackets, / ? \ < > " | : * &, the parentheses and the blank. Returns 0.
  static int replaceForbiddenChar(CATUnicodeString& text);
  // A number in the printf format (of a long double: "%.15Le", "%Lg") with a
  // point as decimal separator whatever the locale writes, as the PDM side
  // reads numbers.
  static CATUnicodeString numberText(double value, const char* format);
  // The text with the escapes %3D %3A %2F %3F %26 (capitals only) and "+" undone.
  static CATUnicodeString decode(const char* text);
  // A new UUID: its 16 bytes as unsigned decimal numbers, written one after another.
  static CATUnicodeString genUuid();
  // "SMARTEAM://_STFILE_name%..." gives name (up to the last "%"); others unchanged.
  static CATUnicodeString getCleanedFullFilename(const CATUnicodeString& name);

  // The PDM occurrence identifier that follows "TAVO_ID_" in an instance
  // description (up to the end of that line); empty when absent. Returns 0.
  static int extractOccUID(const CATUnicodeString& description, CATUnicodeString& out);
  // The description without its leading "Context" key word.
  static CATUnicodeString removeContextKeyWord(const CATUnicodeString& description);

  // Expands, in place, the references written as the opening tokens, a variable
  // name and the closing tokens (the system uses "$", "{" and "}") with the
  // variables' values; an undefined variable gives an empty value, and values
  // are expanded in turn. 0; 201 for an empty (or null) text, 202 for an empty
  // token list; 203 when the expansion does not end (a variable that refers to
  // itself, directly or through others): the text is then left as it was given.
  static int replaceEnvironmentVarInString(CATUnicodeString* text,
                                           const CATListValCATUnicodeString& openTokens,
                                           const CATListValCATUnicodeString& closeTokens);

  // The 8-bit or UTF-8 text with the characters that open XML markup written as
  // entities; quotes too when it goes into an attribute value. The control
  // characters that XML 1.0 forbids even as references become "?", so the
  // file always parses.
  static std::string escapeXml(const char* text, bool attribute);
  // The same appended to the text given; with `crlf`, each line feed is
  // written CR LF, as a text-mode file writes it.
  static void appendEscapedXml(std::string& out, const char* text, bool attribute, bool crlf = false);
  // How many of the first `size` bytes of the text the escape copies as they
  // stand: those before the first that it may change (markup, a line feed, a
  // control); `size` when there is none.
  static size_t xmlPlainPrefix(const char* text, size_t size);
  // Only those control characters replaced: for text that is markup already.
  static std::string replaceXmlForbiddenControls(const char* text);
  // Copies n bytes with at most two overlapping moves of the widest size that
  // fits: the names of journal records and frames are mostly 10 to 40 bytes,
  // for which a call of memcpy costs more than the copy.
  static void copyShort(char* to, const char* from, size_t n) {
    if (n > 64) {
      std::memcpy(to, from, n);
    } else if (n >= 32) {
      std::memcpy(to, from, 32);
      std::memcpy(to + n - 32, from + n - 32, 32);
    } else if (n >= 16) {
      std::memcpy(to, from, 16);
      std::memcpy(to + n - 16, from + n - 16, 16);
    } else if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n > 0) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
};
