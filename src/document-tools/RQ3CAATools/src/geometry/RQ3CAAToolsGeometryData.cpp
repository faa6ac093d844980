// Mass properties, materials and VRML copies of parts, and the elements of the
// geometry side file.
#include "RQ3CAAToolsGeometryData.h"

#include <string>

#include "CATDocument.h"
#include "CATDocumentServices.h"
#include "CATIAlias.h"
#include "CATIDescendants.h"
#include "CATIInertia.h"
#include "CATIMaterialFeature.h"
#include "CATIMaterialSupport.h"
#include "CATIPartRequest.h"
#include "CATIPositionedMaterial.h"
#include "CATIProduct.h"
#include "CATIPrtContainer.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAToolsOperation.h"
#include "UTILFile.h"
#include "UTILString.h"
#include "WinError.h"

using rq3tools::journal;

// Registers the class with the CAA object modeler as a plain implementation derived from
// CATBaseUnknown; CATnull is there because it extends no other class.
CATImplementClass(RQ3CAAToolsGeometryData, Implementation, CATBaseUnknown, CATnull);

const CATUnicodeString RQ3CAAToolsGeometryData::_CteCLASS_NAME = "RQ3CAAToolsGeometryData::";

namespace {

// View context handed to GetMainBody in mainBodyOf, the one place that resolves the main body for
// both the mass and the material methods.
const char kMainBodyContext[] = "MfDefault3DView";
// Id of the dialog message whose text getMaterial stores in place of a material name when the part
// has no single material.
const int kSeveralMaterialsMessage = 11508;

// The returned pointer carries the reference that QueryInterface added, so the caller must Release
// it once. A null object and an unsupported interface both give nullptr, which lets callers chain
// lookups and test just the result.
template <class I>
I* queryOf(CATBaseUnknown* object, const IID& iid) {
  void* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, &out))) return nullptr;
  return static_cast<I*>(out);
}

// The texts of the journal when a link from an object to its material is missing.
struct MaterialTexts {
  const char* support;
  const char* positioned;
  const char* feature;
};

// The name of the material applied to the object; empty (and the matching
// journal line) when a link is missing. rc: the last host query's result.
CATUnicodeString materialOf(CATBaseUnknown* object, const MaterialTexts& texts, HRESULT& rc) {
  // Walks from the object to its material support, then to the positioned material, then to the
  // material feature. Each interface is released as soon as the next one has been asked for, so
  // the early returns have nothing left to free.
  CATUnicodeString name;
  auto* support = queryOf<CATIMaterialSupport>(object, IID_CATIMaterialSupport);
  if (!support) {
    journal()->writeMsg("%s", texts.support);
    rc = E_NOINTERFACE;
    return name;
  }
  CATIPositionedMaterial* positioned = nullptr;
  rc = support->GetAppliedMaterial(positioned);
  support->Release();
  if (FAILED(rc) || !positioned) {
    journal()->writeMsg("%s", texts.positioned);
    // The host can report success and still hand back a null pointer. Turning that into E_FAIL
    // keeps rc from claiming success when the link is missing.
    if (SUCCEEDED(rc)) rc = E_FAIL;
    return name;
  }
  CATIMaterialFeature* feature = nullptr;
  rc = positioned->GetMaterialFeature(feature);
  positioned->Release();
  if (FAILED(rc) || !feature) {
    journal()->writeMsg("%s", texts.feature);
    if (SUCCEEDED(rc)) rc = E_FAIL;
    return name;
  }
  // The alias is preferred because it is the name a user sees. The internal feature name is read
  // only when the feature has no CATIAlias at all; an alias that is present but empty stays empty.
  if (auto* alias = queryOf<CATIAlias>(feature, IID_CATIAlias)) {
    name = alias->GetAlias();
    alias->Release();
  } else if (auto* spec = queryOf<CATISpecObject>(feature, IID_CATISpecObject)) {
    name = spec->GetName();
    spec->Release();
  }
  feature->Release();
  return name;
}

const MaterialTexts kOnPart = {"Unable to get CATIMaterialSupport", "Unable to get CATIPositionedMaterial",
                               "Unable to get Material"};
const MaterialTexts kOnPartOfMainBody = {"Unable to get CATIMaterialSupport on part",
                                         "Unable to get CATIPositionedMaterial on part",
                                         "Unable to get CATIMaterialFeature on part"};
const MaterialTexts kOnMainBody = {"Unable to get CATIMaterialSupport on main body",
                                   "Unable to get CATIPositionedMaterial on main body",
                                   "Unable to get CATIMaterialFeature on main body"};
const MaterialTexts kOnBody = {"Unable to get CATIPositionedMaterial", "Unable to get CATIPositionedMaterial",
                               "Unable to get Material"};

// The part feature of a part document; the missing link in `missing` when none.
CATISpecObject_var partOf(CATDocument* document, const char*& missing) {
  // The label is set before each step, so an early return leaves the name of the step that failed.
  // It becomes null only once a part was found, which is why callers test it instead of the
  // returned handle.
  missing = "pi_init";
  auto* init = queryOf<CATInit>(document, IID_CATInit);
  if (!init) return NULL_var;
  auto* container = static_cast<CATIPrtContainer*>(init->GetRootContainer("CATIPrtContainer"));
  // The container holds its own reference, so CATInit can go before the container is checked.
  init->Release();
  missing = "pi_prt_cont";
  if (!container) return NULL_var;
  CATISpecObject_var part = container->GetPart();
  container->Release();
  missing = part == NULL_var ? "sp_part" : nullptr;
  return part;
}

// The main body of the part; the missing link in `missing` when none.
CATBaseUnknown_var mainBodyOf(CATBaseUnknown* part, const char*& missing, HRESULT& rc) {
  CATBaseUnknown_var body;
  missing = "pi_partrequest";
  auto* request = queryOf<CATIPartRequest>(part, IID_CATIPartRequest);
  if (!request) {
    rc = E_NOINTERFACE;
    return body;
  }
  rc = request->GetMainBody(kMainBodyContext, body);
  request->Release();
  // A failed call and a successful call without a body count as the same missing link; the next
  // line then makes sure that rc is a failure in both cases.
  missing = FAILED(rc) || body == NULL_var ? "sp_part_body" : nullptr;
  if (missing && SUCCEEDED(rc)) rc = E_FAIL;
  return body;
}

// The text of a number for the PDM side: never the locale's decimal comma.
CATUnicodeString numberText(double value) { return UTILString::numberText(value, "%.15Le"); }

}  // namespace

RQ3CAAToolsGeometryData::RQ3CAAToolsGeometryData() {}

RQ3CAAToolsGeometryData::~RQ3CAAToolsGeometryData() {}

// Asks the product itself for its inertia, so the values cover whatever the product contains. The
// centre array needs room for 3 values and the inertia array for 9. The values are passed on in
// the host's units; saveMassProperties converts them.
long RQ3CAAToolsGeometryData::getGeometryData(CATIProduct* product, double* density, double* mass,
                                              double* volume, double* wetArea, double* const centre,
                                              double* const inertia) {
  EMHOperation trace(_CteCLASS_NAME, "getGeometryData", EMHOperation::kNoResult);
  auto* data = queryOf<CATIInertia>(product, IID_CATIInertia);
  if (!data) return trace.fail(9002, "sp_inertia", E_FAIL);
  // GetInertia also fills the principal axes and moments. They are needed as arguments but dropped
  // here.
  double axes[9], moments[3];
  HRESULT rc = data->GetInertia(density, mass, centre, inertia, axes, moments, volume, wetArea);
  data->Release();
  if (FAILED(rc)) {
    journal()->writeMsg("GetInertia failed");
    return trace.end(E_FAIL);
  }
  return trace.end(rc);
}

// Same values as getGeometryData, but measured on the main body alone: the document leads to the
// part, the part to its main body, and that body to its inertia. Other bodies of the part add
// nothing to the result.
long RQ3CAAToolsGeometryData::getGeometryDataForMainBody(CATDocument* document, double* density, double* mass,
                                                         double* volume, double* wetArea,
                                                         double* const centre, double* const inertia) {
  EMHOperation trace(_CteCLASS_NAME, "getGeometryDataForMainBody", EMHOperation::kNoResult);
  const char* missing = nullptr;
  CATISpecObject_var part = partOf(document, missing);
  if (missing) return trace.fail(9002, missing, E_FAIL);
  HRESULT rc = S_OK;
  CATBaseUnknown_var body = mainBodyOf(part, missing, rc);
  if (missing) return trace.fail(9002, missing, E_FAIL);
  auto* data = queryOf<CATIInertia>(body, IID_CATIInertia);
  if (!data) return trace.fail(9002, "pi_inertia", E_FAIL);
  double axes[9], moments[3];
  rc = data->GetInertia(density, mass, centre, inertia, axes, moments, volume, wetArea);
  data->Release();
  // The failure is logged here, while the host's own result code is what the caller gets from the
  // next line; getGeometryData returns a plain E_FAIL instead.
  if (FAILED(rc)) trace.fail(9003, "GetInertia");
  return trace.end(rc);
}

// Picks the material in a fixed order. A material on the part itself wins whatever the density.
// Without one, the sign of the density decides: negative gives the several-materials text at once,
// positive takes the main body's material, and zero makes the method look at the other bodies too.
// The product argument is not used.
long RQ3CAAToolsGeometryData::getMaterial(CATIProduct*, CATDocument* document, const double& density,
                                          CATUnicodeString& material) {
  EMHOperation trace(_CteCLASS_NAME, "getMaterial", EMHOperation::kNoResult);
  // Cleared first, so that the early returns leave an empty name and not the caller's old text.
  material = "";
  auto* init = queryOf<CATInit>(document, IID_CATInit);
  if (!init) {
    journal()->writeMsg("Unable to get CATInit");
    return trace.end(E_FAIL);
  }
  auto* container = static_cast<CATIPrtContainer*>(init->GetRootContainer("CATIPrtContainer"));
  init->Release();
  if (!container) {
    journal()->writeMsg("Unable to get CATIPrtContainer");
    return trace.end(E_FAIL);
  }
  CATISpecObject_var part = container->GetPart();
  container->Release();
  if (part == NULL_var) {
    journal()->writeMsg("Unable to get Part");
    return trace.end(E_FAIL);
  }

  HRESULT rc = S_OK;
  CATUnicodeString own = materialOf(part, kOnPart, rc);
  if (!own.IsNull()) {
    journal()->writeMsg("Found a material on part");
    material = own;
    return trace.end(rc);
  }
  journal()->writeMsg("No material found on part. Looking on part body");
  // A negative density, such as the -1 that saveMassProperties passes through unscaled, settles
  // the answer without looking at a single body.
  if (density < 0) {
    material = RQ3CAAIHMMessageDialog::getMessage(kSeveralMaterialsMessage, 0);
    return trace.end(rc);
  }

  CATListValCATISpecObject_var bodies;
  // Collects the bodies below the part. If the part cannot list its descendants the list stays
  // empty, which the next check handles like a part without bodies.
  if (auto* descendants = queryOf<CATIDescendants>(part, IID_CATIDescendants)) {
    descendants->GetAllChildren("CATIMechanicalTool", bodies);
    descendants->Release();
  }
  if (bodies.Size() == 0) {
    journal()->writeMsg("Unable to get part bodies");
    // A part without bodies is not an error: the result is S_OK with an empty material.
    return trace.end(S_OK);
  }

  const char* missing = nullptr;
  CATBaseUnknown_var body = mainBodyOf(part, missing, rc);
  CATUnicodeString mainMaterial;
  // A missing main body is logged but does not end the method; mainMaterial then stays empty and
  // the choice by density goes on with it.
  if (missing)
    trace.fail(9002, missing);
  else
    mainMaterial = materialOf(body, kOnMainBody, rc);

  // With a positive density the main body speaks for the whole part, and the other bodies are not
  // read.
  if (density > 0) {
    material = mainMaterial;
    return trace.end(rc);
  }
  // Density 0: the part is one material only when every body agrees with the main body.
  material = mainMaterial;
  // CAA lists count from 1, so starting at 2 leaves the first body out of the comparison. A part
  // with a single body never enters the loop and keeps the main body's material.
  for (int i = 2; i <= bodies.Size(); ++i) {
    CATUnicodeString other = materialOf(bodies[i], kOnBody, rc);
    if (other.Compare(mainMaterial) == 0) {
      material = RQ3CAAIHMMessageDialog::getMessage(kSeveralMaterialsMessage, 0);
      break;
    }
  }
  return trace.end(rc);
}

// Part first, then main body, with no regard to density or to other bodies. When neither has a
// material the caller's text is left as it was, so pass in an empty string, as saveMaterial does.
long RQ3CAAToolsGeometryData::getMaterialForMainBody(CATDocument* document, CATUnicodeString& material) {
  EMHOperation trace(_CteCLASS_NAME, "getMaterialForMainBody", EMHOperation::kNoResult);
  const char* missing = nullptr;
  CATISpecObject_var part = partOf(document, missing);
  if (missing) return trace.fail(9002, missing, E_FAIL);
  HRESULT rc = S_OK;
  CATUnicodeString own = materialOf(part, kOnPartOfMainBody, rc);
  if (!own.IsNull()) {
    journal()->writeMsg("Found a material on part");
    material = own;
    return trace.end(rc);
  }
  CATBaseUnknown_var body = mainBodyOf(part, missing, rc);
  if (missing) return trace.fail(9002, missing, E_FAIL);
  CATUnicodeString bodyMaterial = materialOf(body, kOnMainBody, rc);
  if (!bodyMaterial.IsNull()) material = bodyMaterial;
  return trace.end(rc);
}

// Appends exactly 13 texts to values, whatever happens: centre x, y, z; the three diagonal inertia
// terms; mass, volume, wet area, density; then the three off-diagonal inertia terms. Readers
// depend on this order, so a new value must not be put in between. Earlier entries of the list are
// kept.
long RQ3CAAToolsGeometryData::saveMassProperties(unsigned char manage, unsigned char mainBodyOnly,
                                                 CATIProduct* product, CATDocument* document, double* density,
                                                 CATListValCATUnicodeString& values) {
  EMHOperation trace(_CteCLASS_NAME, "saveMassProperties", EMHOperation::kNoResult);
  CATUnicodeString texts[13];
  // These zeros are what the caller gets when the properties are not managed or the computation
  // fails, so the list has its full length in both cases.
  for (CATUnicodeString& t : texts) t = "0";
  HRESULT rc = S_OK;
  if (manage) {
    double computedDensity = density ? *density : 0.0;
    double mass = 0, volume = 0, wetArea = 0, centre[3] = {0, 0, 0}, matrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    rc = mainBodyOnly ? static_cast<HRESULT>(getGeometryDataForMainBody(document, &computedDensity, &mass,
                                                                        &volume, &wetArea, centre, matrix))
                      : static_cast<HRESULT>(getGeometryData(product, &computedDensity, &mass, &volume,
                                                             &wetArea, centre, matrix));
    if (SUCCEEDED(rc)) {
      // Written back on success alone; after a failure the caller keeps the density it passed in.
      if (density) *density = computedDensity;
      // Metres and kilograms to millimetres and grams.
      auto inertiaText = [&](int number) { return numberText(matrix[number - 1] * 1000.0 * 1000000.0); };
      // Lengths scale by 1000, so a centre at 0.025 m is written as 25 mm.
      texts[0] = numberText(centre[0] * 1000.0);
      texts[1] = numberText(centre[1] * 1000.0);
      texts[2] = numberText(centre[2] * 1000.0);
      // Numbers count from 1 through the 3 by 3 matrix, so 1, 5 and 9 are the diagonal. The factor
      // is 1000 for the mass times 1000000 for the squared length: 0.002 becomes 2000000.
      texts[3] = inertiaText(1);
      texts[4] = inertiaText(5);
      texts[5] = inertiaText(9);
      texts[6] = numberText(mass * 1000.0);
      // Volume takes the cube of 1000 and wet area its square: 0.001 cubic metres become 1000000
      // cubic millimetres.
      texts[7] = numberText(volume * 1000000000.0);
      texts[8] = numberText(wetArea * 1000000.0);
      // Kilograms per cubic metre to grams per cubic millimetre is a division by 1000000, so 7850
      // becomes 0.00785. The value -1 is a marker and not a density, so it must stay unscaled to
      // be recognised.
      texts[9] = numberText(computedDensity == -1.0 ? -1.0 : computedDensity / 1000000.0);
      // Elements 8, 7 and 4 lie on one side of the diagonal. An inertia matrix is symmetric, so
      // the three on the other side would repeat them.
      texts[10] = inertiaText(8);
      texts[11] = inertiaText(7);
      texts[12] = inertiaText(4);
    }
  }
  for (const CATUnicodeString& t : texts) values.Append(t);
  return trace.end(rc);
}

// Chooses between the main-body and the whole-part lookup. The density that saveMassProperties
// writes back has the sign that getMaterial branches on. A null density counts as 0, which makes
// getMaterial compare bodies. When the material is not managed, the output is set to an empty text
// and the result is S_OK.
long RQ3CAAToolsGeometryData::saveMaterial(unsigned char manage, unsigned char mainBodyOnly,
                                           CATIProduct* product, CATDocument* document, double* density,
                                           CATUnicodeString* material) {
  EMHOperation trace(_CteCLASS_NAME, "saveMaterial", EMHOperation::kNoResult);
  CATUnicodeString text;
  HRESULT rc = S_OK;
  if (manage) {
    const double given = density ? *density : 0.0;
    rc = mainBodyOnly ? static_cast<HRESULT>(getMaterialForMainBody(document, text))
                      : static_cast<HRESULT>(getMaterial(product, document, given, text));
  }
  if (material) *material = text;
  return trace.end(rc);
}

long RQ3CAAToolsGeometryData::saveAsWRL(CATDocument* document, CATUnicodeString fullFileName,
                                        CATUnicodeString directory) {
  EMHOperation trace(_CteCLASS_NAME, "saveAsWRL", EMHOperation::kNoResult);
  CATUnicodeString folder, file, name;
  UTILFile::splitPathAndFileName(fullFileName, folder, file);
  UTILFile::getFileNameWithoutExtension(file, name);
  const CATUnicodeString target = directory + name + "." + "wrl";
  if (!document) return trace.end(E_FAIL);
  return trace.end(CATDocumentServices::SaveAs(*document, target, "wrl", FALSE));
}

// The name stands on a line of its own, so the element's text begins and ends with a line break. A
// null file writes nothing.
void RQ3CAAToolsGeometryData::writeFileNameGeoBalise(FILE* file, CATUnicodeString fileName) {
  if (!file) return;
  // Escaped so that a file name with "&" or "<" keeps the side file well-formed.
  const std::string name = UTILString::escapeXml(fileName.ConvertToUTF8().c_str(), false);
  std::fprintf(file, "<file_name>\n");
  std::fwrite(name.data(), 1, name.size(), file);
  std::fprintf(file, "\n</file_name>\n");
}

// Writes one property element whose name attribute labels a single nested value element. The name
// sits inside double quotes and the value in plain element text, so the two are escaped with
// different settings.
void RQ3CAAToolsGeometryData::writeGeoBalise(FILE* file, CATUnicodeString name, CATUnicodeString value) {
  if (!file) return;
  const std::string escapedName = UTILString::escapeXml(name.CastToCharPtr(), true);
  const std::string escapedValue = UTILString::escapeXml(value.ConvertToUTF8().c_str(), false);
  std::fprintf(file, "<%s name=\"%s\">\n", "property", escapedName.c_str());
  std::fprintf(file, "<%s>%s</%s>\n", "value", escapedValue.c_str(), "value");
  std::fprintf(file, "</%s>\n", "property");
}
