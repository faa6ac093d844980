// Root of every class of the data model. Its only state is the class-name text,
// which is the model's run-time type: the model has no virtual functions, so
// objects are destroyed through their exact class and every kind test compares
// class names.
#pragma once

#include "CATUnicodeString.h"

class VekObject {
 public:
  // Inline: every property and component is made and destroyed through them.
  VekObject() {}
  ~VekObject() {}

  CATUnicodeString get_ClassName() const { return _class_name; }

  // 1 when the text is exactly the class name.
  unsigned char instanceOf(const CATUnicodeString& className) const {
    return className == _class_name ? 1 : 0;
  }
  // 1 for the exact class name, and for one of the base class names whose
  // CATIA-side counterpart ("RQ3CAAVek...") is this object's class name.
  unsigned char isAKindOf(const CATUnicodeString& className) const;

 protected:
  void set_ClassName(CATUnicodeString className);
  // The class name without a copy (get_ClassName gives one).
  const CATUnicodeString& className() const { return _class_name; }

 private:
  CATUnicodeString _class_name;
};
