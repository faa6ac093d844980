/*
 * Holds one link found by a scan as a plain value: file name, type, reference and the flag that
 * tells whether a link tag was found. The scans build links with the four-argument constructor,
 * copy them into vectors, and read them back through the getters when the results are handed out.
 */
#include "RQ3CAAToolsLink.h"

// The strings start empty by themselves; the flag would be undefined without this start value.
RQ3CAAToolsLink::RQ3CAAToolsLink() : link_tag_found(0) {}

RQ3CAAToolsLink::RQ3CAAToolsLink(const CATUnicodeString& linkedFileName_, const CATUnicodeString& type_,
                                 const CATUnicodeString& reference_, unsigned char linkTagFound)
    : linkedFileName(linkedFileName_), type(type_), reference(reference_), link_tag_found(linkTagFound) {}

// The base is built fresh instead of copied, so the new link starts with its own reference count.
RQ3CAAToolsLink::RQ3CAAToolsLink(const RQ3CAAToolsLink& other)
    : CATBaseUnknown(),
      linkedFileName(other.linkedFileName),
      type(other.type),
      reference(other.reference),
      link_tag_found(other.link_tag_found) {}

RQ3CAAToolsLink::~RQ3CAAToolsLink() {}

RQ3CAAToolsLink& RQ3CAAToolsLink::operator=(const RQ3CAAToolsLink& other) {
  if (this != &other) {
    linkedFileName = other.linkedFileName;
    type = other.type;
    reference = other.reference;
    link_tag_found = other.link_tag_found;
  }
  return *this;
}

// The flag takes part in the comparison: the same file and reference with flag 0 and with flag 1
// are two different links.
unsigned char RQ3CAAToolsLink::operator==(const RQ3CAAToolsLink& other) const {
  return linkedFileName == other.linkedFileName && type == other.type && reference == other.reference &&
                 link_tag_found == other.link_tag_found
             ? 1
             : 0;
}

CATUnicodeString RQ3CAAToolsLink::get_linkedFileName() const { return linkedFileName; }
CATUnicodeString RQ3CAAToolsLink::get_type() const { return type; }
CATUnicodeString RQ3CAAToolsLink::get_reference() const { return reference; }
unsigned char RQ3CAAToolsLink::get_link_tag_found() const { return link_tag_found; }

// The setters return 0 in each case, so their result carries no information.
int RQ3CAAToolsLink::set_linkedFileName(CATUnicodeString value) {
  linkedFileName = value;
  return 0;
}
int RQ3CAAToolsLink::set_type(CATUnicodeString value) {
  type = value;
  return 0;
}
int RQ3CAAToolsLink::set_reference(CATUnicodeString value) {
  reference = value;
  return 0;
}
int RQ3CAAToolsLink::set_link_tag_found(unsigned char value) {
  link_tag_found = value;
  return 0;
}
