// The command header of every entry of the system's toolbars, menus and
// contextual menus: made with a header identifier ("Mav2Save"), the library
// that holds the command and the command's class. The host shows the entry,
// loads the library the first time the entry is used and makes the command by
// its class name; the companion starts the same headers by identifier through
// the inbound field. The add-ins make their headers when the host starts
// (TLBHeaderTable.h); the host keeps them until it ends.
//
// Their texts and icons are in the resource files "RQ3CAAToolbarHeader",
// looked up by header identifier: "RQ3CAAToolbarHeader.<identifier>.Title".
#pragma once

#include "CATCommandHeader.h"

class RQ3CAAToolbarHeader : public CATCommandHeader {
  CATDeclareClass;

 public:
  // Available, also in the host's availability contexts 16 and 8.
  RQ3CAAToolbarHeader(const CATString& headerId, const CATString& library, const CATString& className,
                      void* argument);
  ~RQ3CAAToolbarHeader() override;

  // A copy of this one, availability included.
  CATCommandHeader* Clone() override;
  // Level 0: "RQ3CAAToolbarHeader"; a higher level: the host header's at one level less.
  CATString GetResourceFile(int level) override;
  // "External".
  CATString GetFW() override;

 private:
  RQ3CAAToolbarHeader(const RQ3CAAToolbarHeader& other);
  RQ3CAAToolbarHeader& operator=(const RQ3CAAToolbarHeader&) = delete;
};
