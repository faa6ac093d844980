/*
 * Reads composite and mass data from CATIA features through the interfaces they offer. The
 * material chain runs in steps: a ply gives its material, the material gives its name and surfacic
 * mass parameters, and a value reader then turns a parameter into text or a number. Functions that
 * return a feature hand over a counted reference which the caller releases, while the value
 * readers leave their argument's count as it was. Missing data comes back as null, an empty text
 * or 0.0; only the inertia call reports an error code.
 */
#include "APICATISpecObject.h"

#include "CATICkeInst.h"
#include "CATICkeParm.h"
#include "CATIInertia.h"
#include "CATISpecAttrAccess.h"
#include "CATISpecAttrKey.h"
#include "UTILString.h"

namespace {

// A non-null result carries the reference QueryInterface added, so each caller must release it. A
// null object and a refused interface both give null, which lets callers pass unchecked pointers.
template <class I>
I* query(CATBaseUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

// The feature value of the named attribute (counted), null when there is none.
CATISpecObject* featureValue(CATISpecObject* feature, const char* name) {
  CATISpecAttrAccess* access = query<CATISpecAttrAccess>(feature, IID_CATISpecAttrAccess);
  if (!access) return nullptr;
  CATISpecObject* value = nullptr;
  // Only the key and the access interface are released here. The value keeps its own reference,
  // which goes on to the caller.
  if (CATISpecAttrKey* key = access->GetAttrKey(name)) {
    value = access->GetSpecObject(key, 1);
    key->Release();
  }
  access->Release();
  return value;
}

// Gives 0.0 for something that is not a parameter and also for a parameter without a value, so a
// caller can't tell either from a true zero.
double realValue(CATBaseUnknown* parameter) {
  CATICkeParm* parm = query<CATICkeParm>(parameter, IID_CATICkeParm);
  if (!parm) return 0.0;
  CATICkeInst_var value = parm->Value();
  double result = value ? value->AsReal() : 0.0;
  parm->Release();
  return result;
}

// "%.15Le" with a point as decimal separator, whatever the locale writes: the
// PDM side reads these texts with a point.
// The product is taken in double precision, as the host's long double is a double.
CATUnicodeString massText(double value, double factor) {
  // With 0.25 and a factor of 1e3 the product is 250, written as "2.500000000000000e+02".
  return UTILString::numberText(value * factor, "%.15Le");
}

}  // namespace

APICATISpecObject::APICATISpecObject() {}

APICATISpecObject::~APICATISpecObject() {}

CATISpecObject* APICATISpecObject::getCompMaterialSpec(CATISpecObject* feature) {
  return featureValue(feature, "CompMaterialSpec");
}

CATISpecObject* APICATISpecObject::getMaterialNameSpecObject(CATISpecObject* feature) {
  return featureValue(feature, "MaterialName");
}

CATISpecObject* APICATISpecObject::getSurfacicMassSpecObject(CATISpecObject* feature) {
  return featureValue(feature, "MaterialWeightperSurfunit");
}

// Takes the parameter itself, as returned by getMaterialNameSpecObject, not the material. The text
// is copied into name before the interface is released.
CATUnicodeString APICATISpecObject::getMaterialName(CATISpecObject* parameter) {
  CATICkeParm* parm = query<CATICkeParm>(parameter, IID_CATICkeParm);
  if (!parm) return CATUnicodeString();
  CATICkeInst_var value = parm->Value();
  CATUnicodeString name = value ? value->AsString() : CATUnicodeString();
  parm->Release();
  return name;
}

double APICATISpecObject::getSurfacicMass(CATISpecObject* parameter) { return realValue(parameter); }

// Unlike the material getters this one starts from the ply and does both steps itself, so it also
// releases the parameter. The number is returned as the parameter holds it, without conversion.
double APICATISpecObject::getDirection(CATISpecObject* feature) {
  CATISpecObject* parameter = featureValue(feature, "Direction");
  if (!parameter) return 0.0;
  double direction = realValue(parameter);
  parameter->Release();
  return direction;
}

CATUnicodeString APICATISpecObject::getMMAlias(CATISpecObject* feature) {
  CATUnicodeString alias;
  CATISpecAttrAccess* access = query<CATISpecAttrAccess>(feature, IID_CATISpecAttrAccess);
  if (!access) return alias;
  if (CATISpecAttrKey* key = access->GetAttrKey("MMAlias")) {
    alias = access->GetString(key);
    // The fallback sits inside the key check: an empty attribute gives the feature's name, while a
    // feature without the attribute keeps an empty alias.
    if (alias.IsNull()) alias = feature->GetName();
    key->Release();
  }
  access->Release();
  return alias;
}

// The result is never null and the caller deletes it, whether it is the filtered list or the one
// GetComponents made.
CATListValCATISpecObject_var* APICATISpecObject::getListComponents(CATISpecObject* feature,
                                                                   CATUnicodeString type) {
  auto* filtered = new CATListValCATISpecObject_var;
  CATListValCATISpecObject_var* components = feature ? feature->GetComponents() : nullptr;
  if (!components) return filtered;
  // An empty type means no filter: the host's own list is handed over in its order, and the unused
  // empty one is deleted.
  if (type.IsNull()) {
    delete filtered;
    return components;
  }
  for (int i = 1; i <= components->Size(); ++i) {
    const CATISpecObject_var& component = (*components)[i];
    // Compare gives 0 only for different texts, so a type that differs in case alone still
    // matches.
    if (component && component->GetType().Compare(type) != 0) filtered->Append(component);
  }
  // The kept components outlive this list, as the handles in the filtered one hold their own
  // references.
  delete components;
  return filtered;
}

HRESULT APICATISpecObject::getInertia(CATISpecObject* feature, CATUnicodeString& mass, CATUnicodeString& cogX,
                                      CATUnicodeString& cogY, CATUnicodeString& cogZ,
                                      CATUnicodeString& wetArea, CATUnicodeString& inertiaXX,
                                      CATUnicodeString& inertiaYY, CATUnicodeString& inertiaZZ,
                                      CATUnicodeString& inertiaXY, CATUnicodeString& inertiaZX,
                                      CATUnicodeString& inertiaZY) {
  CATUnicodeString* texts[] = {&mass,      &cogX,      &cogY,      &cogZ,      &wetArea,  &inertiaXX,
                               &inertiaYY, &inertiaZZ, &inertiaXY, &inertiaZX, &inertiaZY};
  // Clearing comes before any check, so each failing return leaves eleven empty texts instead of
  // values from an earlier call.
  for (CATUnicodeString* text : texts) *text = CATUnicodeString();
  if (!feature) return E_INVALIDARG;
  CATIInertia* inertia = nullptr;
  HRESULT hr = feature->QueryInterface(IID_CATIInertia, reinterpret_cast<void**>(&inertia));
  // A success code with a null interface is turned into E_FAIL, so S_OK always means that the
  // texts were filled.
  if (FAILED(hr) || !inertia) return FAILED(hr) ? hr : E_FAIL;
  double density = 0, weight = 0, volume = 0, area = 0;
  double centre[3] = {0, 0, 0}, matrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  double axes[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0}, moments[3] = {0, 0, 0};
  hr = inertia->GetInertia(&density, &weight, centre, matrix, axes, moments, &volume, &area);
  inertia->Release();
  if (FAILED(hr)) return hr;
  // Kilograms and metres become grams and millimetres.
  const double e3 = 1e3, e6 = 1e6, e9 = 1e9;
  mass = massText(weight, e3);
  cogX = massText(centre[0], e3);
  cogY = massText(centre[1], e3);
  cogZ = massText(centre[2], e3);
  wetArea = massText(area, e6);
  // The matrix has three values per row, so 0, 4 and 8 are the diagonal and 3, 6 and 7 lie below
  // it. The factor is 1e3 for the mass times 1e6 for the squared length: 0.004 at position 3
  // becomes 4e6.
  inertiaXX = massText(matrix[0], e9);
  inertiaYY = massText(matrix[4], e9);
  inertiaZZ = massText(matrix[8], e9);
  inertiaXY = massText(matrix[3], e9);
  inertiaZX = massText(matrix[6], e9);
  inertiaZY = massText(matrix[7], e9);
  return S_OK;
}
