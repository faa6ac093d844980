// A relation between a primary and a secondary component, with a relation
// name and properties of its own. One link is filed on both ends and owned by
// neither: the model's teardown destroys each link once. Not a VekObject.
#pragma once

#include "CATUnicodeString.h"

class CATBaseUnknown;
class VekComponent;
class VekPropertySet;

class VekLink {
 public:
  VekLink(int type, CATUnicodeString name, VekComponent* primary, VekComponent* secondary);
  // Empty name, type 0, no ends: the creator sets them before use.
  VekLink();
  // Destroys the link's properties (releasing any product they hold).
  ~VekLink();
  VekLink(const VekLink&) = delete;
  VekLink& operator=(const VekLink&) = delete;

  CATUnicodeString get_Name() const;
  void set_Name(CATUnicodeString name);
  int get_Type() const;
  void set_Type(int type);
  VekComponent* get_Primary() const;
  void set_Primary(VekComponent* primary);
  VekComponent* get_Secondary() const;
  void set_Secondary(VekComponent* secondary);

  void addStringProperty(CATUnicodeString name, CATUnicodeString value);
  void addIntegerProperty(CATUnicodeString name, int value);
  void addBooleanProperty(CATUnicodeString name, unsigned char value);
  void addMatrixProperty(CATUnicodeString name, const double matrix[16]);
  // Holds one reference on the product (when not null) until the property dies.
  void addCATIProductProperty(CATUnicodeString name, CATBaseUnknown* product);
  CATUnicodeString getStringProperty(CATUnicodeString name);
  int getIntegerProperty(CATUnicodeString name);
  unsigned char getBooleanProperty(CATUnicodeString name);
  double* getMatrixProperty(CATUnicodeString name);
  CATBaseUnknown* getCATIProductProperty(CATUnicodeString name);
  int getPropertiesCount();

  // contextId: the dump Id of the component on whose behalf the link is dumped.
  CATUnicodeString print(int style, CATUnicodeString contextId);

 private:
  VekPropertySet* _p_property_set;
  CATUnicodeString _name;
  int _type;
  VekComponent* _p_primary;
  VekComponent* _p_secondary;
};
