/*
 * Implements a typed, named link between two components, with a property set of its own. Either
 * constructor creates the set and the destructor deletes it, while the two components are plain
 * pointers that the link neither creates nor frees. Property calls are forwarded to the set, so
 * its rules for absent names and for ownership apply here too. The dump combines the type's name,
 * the ends and the set's own dump.
 */
#include "VekLink.h"

#include "UTILString.h"
#include "VekComponent.h"
#include "VekPropertySet.h"
#include "VekUtilities.h"

VekLink::VekLink(int type, CATUnicodeString name, VekComponent* primary, VekComponent* secondary)
    : _p_property_set(new VekPropertySet()),
      _name(name),
      _type(type),
      _p_primary(primary),
      _p_secondary(secondary) {}

VekLink::VekLink()
    : _p_property_set(new VekPropertySet()), _type(0), _p_primary(nullptr), _p_secondary(nullptr) {}

VekLink::~VekLink() {
  delete _p_property_set;
  _p_property_set = nullptr;
}

CATUnicodeString VekLink::get_Name() const { return _name; }
void VekLink::set_Name(CATUnicodeString name) { _name = name; }
int VekLink::get_Type() const { return _type; }
void VekLink::set_Type(int type) { _type = type; }
VekComponent* VekLink::get_Primary() const { return _p_primary; }
void VekLink::set_Primary(VekComponent* primary) { _p_primary = primary; }
VekComponent* VekLink::get_Secondary() const { return _p_secondary; }
void VekLink::set_Secondary(VekComponent* secondary) { _p_secondary = secondary; }

void VekLink::addStringProperty(CATUnicodeString name, CATUnicodeString value) {
  _p_property_set->addStringProperty(name, value);
}
void VekLink::addIntegerProperty(CATUnicodeString name, int value) {
  _p_property_set->addIntegerProperty(name, value);
}
void VekLink::addBooleanProperty(CATUnicodeString name, unsigned char value) {
  _p_property_set->addBooleanProperty(name, value);
}
// The sixteen values are copied into the set; a null matrix stores sixteen zeros.
void VekLink::addMatrixProperty(CATUnicodeString name, const double matrix[16]) {
  _p_property_set->addMatrixProperty(name, matrix);
}
void VekLink::addCATIProductProperty(CATUnicodeString name, CATBaseUnknown* product) {
  _p_property_set->addCATIProductProperty(name, product);
}
CATUnicodeString VekLink::getStringProperty(CATUnicodeString name) {
  return _p_property_set->getStringPropertyValue(name);
}
// Gives -1 when the name is absent or has another type, so a stored -1 reads the same.
int VekLink::getIntegerProperty(CATUnicodeString name) {
  return _p_property_set->getIntegerPropertyValue(name);
}
unsigned char VekLink::getBooleanProperty(CATUnicodeString name) {
  return _p_property_set->getBooleanPropertyValue(name);
}
// Points at the set's own values, not at a copy: the caller must not free it, nor use it once the
// property is replaced or removed.
double* VekLink::getMatrixProperty(CATUnicodeString name) {
  return _p_property_set->getMatrixPropertyValue(name);
}
// The set holds its own reference from the add; none is taken here, so a caller that keeps the
// product must add one.
CATBaseUnknown* VekLink::getCATIProductProperty(CATUnicodeString name) {
  return _p_property_set->getCATIProductPropertyValue(name);
}
int VekLink::getPropertiesCount() { return _p_property_set->getPropertiesCount(); }

namespace {

CATUnicodeString attributeLine(const char* name, const CATUnicodeString& value) {
  return "\t\t\t\t<Attribute Id=\"" + UTILString::genUuid() + "\" InitialValue=\"" + value + "\" Name=\"" +
         name + "\"/>\n";
}

CATUnicodeString classOf(VekComponent* component) {
  return component ? component->get_ClassName() : CATUnicodeString();
}

// A link may lack an end: null gives an empty text, so a dump still works.
CATUnicodeString uidOf(VekComponent* component) {
  return component ? component->get_UID() : CATUnicodeString();
}

}  // namespace

CATUnicodeString VekLink::print(int style, CATUnicodeString contextId) {
  CATUnicodeString typeName = VekUtilities::getLinkTypeName(_type);
  if (style == 0)
    return "\t---- " + typeName + " / " + _name + " ---> " + uidOf(_p_secondary) + "\n" +
           _p_property_set->print(0);
  if (style != 1) return "unknown style";

  // With a primary of class A and UID 1 and a secondary of class B and UID 2, primaryId is A1 and
  // linkId A1B2. A contextId must have the same class-then-UID form to match.
  CATUnicodeString primaryId = classOf(_p_primary) + uidOf(_p_primary);
  CATUnicodeString linkId = primaryId + classOf(_p_secondary) + uidOf(_p_secondary);
  CATUnicodeString text;
  if (contextId != primaryId) {
    // Dumped from the secondary's side: the link itself is written once here.
    CATUnicodeString uuid = UTILString::genUuid();
    int length = uuid.GetLengthInChar();
    // For a 36-character uuid this takes the characters at 33 and 34; a uuid shorter than three is
    // used whole.
    CATUnicodeString suffix = length >= 3 ? uuid.SubString(length - 3, 2) : uuid;
    text += "\t\t<Class Id=\"" + linkId + "\" Name=\"VekLINK::" + suffix + "\">\n";
    text += "\t\t\t<ModelChildren>\n";
    text += attributeLine("_type", typeName);
    text += attributeLine("_name", _name);
    text += attributeLine("_p_primary", uidOf(_p_primary));
    text += attributeLine("_p_secondary", uidOf(_p_secondary));
    text += _p_property_set->print(1);
    text += "\t\t\t</ModelChildren>\n";
    text += "\t\t</Class>\n";
  }
  // Written for either side; its To repeats the Id of the Class element, which ties the two
  // together.
  text += "\t\t<Usage From=\"" + contextId + "\" Id=\"" + UTILString::genUuid() + "\" Name=\"" + typeName +
          " / " + _name + "\" To=\"" + linkId + "\" />\n";
  return text;
}
