// One link that the link scanner found in a document file: the linked file
// (resolved to an existing file where one was found, else as stored), the
// link's type ("MMLAssy_Context", "MMLAssy_Ref", "MMLAssy_ImportNotPub",
// "MML", "MMLDrawing"), the external reference or publication it points to
// (empty where the type has none), and whether a multi-model link was matched
// with a tag found in the linked document. A plain value: copies copy all four
// fields, and two links are equal when all four are (texts exactly).
#pragma once

#include "CATBaseUnknown.h"
#include "CATUnicodeString.h"

class RQ3CAAToolsLink : public CATBaseUnknown {
 public:
  RQ3CAAToolsLink();
  RQ3CAAToolsLink(const CATUnicodeString& linkedFileName, const CATUnicodeString& type,
                  const CATUnicodeString& reference, unsigned char linkTagFound);
  RQ3CAAToolsLink(const RQ3CAAToolsLink& other);
  virtual ~RQ3CAAToolsLink();

  RQ3CAAToolsLink& operator=(const RQ3CAAToolsLink& other);
  unsigned char operator==(const RQ3CAAToolsLink& other) const;

  CATUnicodeString get_linkedFileName() const;
  CATUnicodeString get_type() const;
  CATUnicodeString get_reference() const;
  unsigned char get_link_tag_found() const;
  // Each returns 0.
  int set_linkedFileName(CATUnicodeString value);
  int set_type(CATUnicodeString value);
  int set_reference(CATUnicodeString value);
  int set_link_tag_found(unsigned char value);

 private:
  CATUnicodeString linkedFileName;
  CATUnicodeString type;
  CATUnicodeString reference;
  unsigned char link_tag_found;
};
