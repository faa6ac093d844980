// The knowledge framework's own boolean (CATICkeParm::Valuate,
// CATICkeParmFactory::CreateBoolean): an enumeration, so that it never mixes
// with the integer forms.
#pragma once

class CATCke {
 public:
  enum Boolean { False = 0, True = 1 };
};
