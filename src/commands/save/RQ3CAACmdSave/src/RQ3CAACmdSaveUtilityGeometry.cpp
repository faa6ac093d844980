// The geometry data of the saved parts: mass properties and material of each
// part and of its bodies, computed into the model while the companion works
// on the save request, then written into "geo_desc" and "geo_data_desc.xml".
#include <memory>

#include "CATDocument.h"
#include "CATIAlias.h"
#include "CATIInertia.h"
#include "CATILinkableObject.h"
#include "CATIMaterialFeature.h"
#include "CATIMaterialSupport.h"
#include "CATIPartRequest.h"
#include "CATIPositionedMaterial.h"
#include "CATIProduct.h"
#include "CATIProductInSession.h"
#include "CATIPrtContainer.h"
#include "CATISpaEnvironment.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAACmdSaveOutputs.h"
#include "RQ3CAACmdSaveUtility.h"
#include "RQ3CAADebugOptions.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsGeometryData.h"
#include "RQ3CAAToolsSpreadsheet.h"
#include "RQ3CAAVekDocument.h"
#include "RQ3CAAVekGeoDatas.h"
#include "RQ3CAAVekItem.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekGeoDatas.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "UTILExchangeFile.h"
#include "UTILFile.h"

using namespace rq3saveout;

namespace {

// Both GetMainBody and GetAllBodies are asked in this same context, so that the main body and the
// list of bodies come from one view of the part.
const char* const kViewContext = "MfDefault3DView";
const char* const kGeoDesc = "geo_desc";
const char* const kGeoDataDesc = "geo_data_desc.xml";

// The main-body options of the import's parts, by full path; the texts are the map's.
class MainBodyOptions {
 public:
  MainBodyOptions() : _map("MAP_MAIN_BODY_OPTION") {}
  ~MainBodyOptions() {
    // Runs on whichever return saveGeometryData takes, including the one where reading the options
    // failed halfway, so texts already inserted are freed.
    for (void* text = _map.beginObject(); text; text = _map.nextObject())
      delete static_cast<CATUnicodeString*>(text);
  }
  TYPMapCATUnicodeStringPVoid& map() { return _map; }

 private:
  TYPMapCATUnicodeStringPVoid _map;
};

// On success the caller holds a reference and must Release it. Null covers both a null object and
// an interface not supported. The cast is unchecked, so the template type and the identifier have
// to name the same interface.
template <class I>
I* queryOf(CATBaseUnknown* object, const IID& iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) return nullptr;
  return out;
}

// The display name of a body: its alias, else its name.
CATUnicodeString displayNameOf(CATISpecObject* spec) {
  CATUnicodeString name;
  if (auto* alias = queryOf<CATIAlias>(spec, IID_CATIAlias)) {
    name = alias->GetAlias();
    alias->Release();
  }
  // The specification itself must not be null: an object without an alias, or with an empty one,
  // is asked for its name here.
  return name.IsNull() ? spec->GetName() : name;
}

// Writes one property as the three lines the companion reads.
void writeProperty(UTILExchangeFile& file, const char* name, const CATUnicodeString& value) {
  RQ3CAAToolsGeometryData::writeGeoBalise(file.stream(), name, value);
}

}  // namespace

// ---- Deciding and computing ------------------------------------------------------------

bool RQ3CAACmdSaveUtility::isGeometryDataManaged() {
  // Two conditions must hold: at least one of the three preferences is on, and the running command
  // asks for the computation. A command not tested below leaves the answer at false.
  OutputOperation trace("isGeometryDataManaged");
  // The singleton serves when the member is not set, so the question can be asked before the
  // environment is attached.
  ENVManager* environment = _p_environment ? _p_environment : ENVManager::getInstance();
  bool managed = false;
  if (!environment->saveMassProperties() && !environment->saveMaterials() &&
      !environment->boundingBowCalculation()) {
    journal()->writeMsg("No preference is activated");
    trace.end(0);
    return false;
  }
  PROCManager* process = PROCManager::getInstance();
  const int command = process->get_command();
  // For these commands the session carries the choice. Without a session the status stays 0 and
  // nothing is computed.
  if (command == 5 || command == 6 || command == 7) {
    unsigned char status = 0;
    if (_p_session) _p_session->getCalculGeometricStatus(status);
    managed = status != 0;
    journal()->writeMsg("Current process is : Save, SaveAs ou SaveSelected");
  } else if (command == 9) {
    managed = environment->computeGeometryOptionForImport() != 0;
    journal()->writeMsg("Current process is : Import");
  } else if (command == 13) {
    managed = environment->computeGeometryOption() != 0;
    journal()->writeMsg("Current process is : LUS");
  }
  journal()->writeMsg("Option geometry status is : %d", managed ? 1 : 0);
  trace.end(0);
  return managed;
}

// Goes through the modified documents of the work spaces, keeps the CATParts, settles for each
// whether the main body alone is wanted, and has it measured into the model. A part that cannot be
// loaded or measured is traced and the method still returns 0; createGeoDesc and createGeoDataDesc
// later write what was stored.
HRESULT RQ3CAACmdSaveUtility::saveGeometryData(TYPVectorPRQ3CAAVekWorkSpace* workspaces) {
  OutputOperation trace("saveGeometryData");
  if (!workspaces) {
    trace.fail(kNullArgument, "ip_workspaces");
    return trace.end(E_FAIL);
  }
  if (!_p_session || !_p_tools || !_p_environment) {
    trace.fail(kNullObject, "_p_session");
    return trace.end(E_FAIL);
  }
  if (!isGeometryDataManaged()) {
    journal()->writeMsg("No need to manage geometry data");
    return trace.end(0);
  }
  const bool import = PROCManager::getInstance()->isCommandImport();
  MainBodyOptions options;
  bool importDefault = false;
  // With mandatory attributes managed on import, the choice comes part by part from a spreadsheet;
  // otherwise a single preference holds for all imported parts.
  if (_p_environment->manageMandatoryAttributesOnImport()) {
    if (FAILED(RQ3CAAToolsSpreadsheet::getCATPartMainBodyOption(options.map()))) {
      trace.fail(kCallFailed, "getCATPartMainBodyOption");
      return trace.end(E_FAIL);
    }
  } else {
    importDefault = _p_environment->computeGeometryForMainBodyForImport() != 0;
  }

  forEachModifiedDocument(trace, _p_session, workspaces, [&](RQ3CAAVekDocument* document) {
    CATUnicodeString fullPath;
    document->getFullPathName(fullPath);
    // Returning true for a document that is passed over lets the walk go on to the next one.
    if (!UTILFile::isACATPart(fullPath)) return true;
    journal()->writeMsg("Saving geometry data for document %s", fullPath.CastToCharPtr());

    bool mainBodyOnly = importDefault;
    // Outside an import the document's own flag decides. On import a filled map decides: the text
    // 1 means main body only, while another text or a missing entry means the whole part. With an
    // empty map the default set above stays.
    if (!import) {
      unsigned char compute = 0;
      document->getComputeGeo(compute);
      mainBodyOnly = compute != 0;
    } else if (options.map().size() > 0) {
      auto* option = static_cast<CATUnicodeString*>(options.map().find(fullPath, ""));
      if (!option) journal()->writeMsg("Cannot get option main body for %s", fullPath.CastToCharPtr());
      mainBodyOnly = option && *option == "1";
    }

    CATDocument* part = loadedDocument(trace, _p_tools, fullPath);
    if (!part) return true;
    // Puts the part on the list that createGeoDesc goes through. This comes before the measure, so
    // a part whose measure fails is listed as well.
    _p_session->setGeoDescDocuments(fullPath);
    if (FAILED(retrieveGeometryDataFromCATPart(document, part, fullPath, mainBodyOnly)))
      trace.fail(kCallFailed, "retrieveGeometryDataFromCATPart");
    return true;
  });
  return trace.end(0);
}

// Makes the default shape of the part available, measures mass and material while it is, then puts
// the shape back as it was. The values go two ways: into a list of texts for createGeoDesc, and
// through calculateGeoDataMassProperties into bodies for createGeoDataDesc.
HRESULT RQ3CAACmdSaveUtility::retrieveGeometryDataFromCATPart(RQ3CAAVekDocument* document, CATDocument* part,
                                                              CATUnicodeString fullPath, bool mainBodyOnly) {
  OutputOperation trace("retrieveGeometryDataFromCATPart");
  if (!part) {
    trace.fail(kNullArgument, "ip_catpart_document");
    return trace.end(E_FAIL);
  }
  if (!document || !_p_tools || !_p_environment) {
    trace.fail(kNullArgument, "ip_document");
    return trace.end(E_FAIL);
  }
  // The space analysis environment is initialised on the part before any inertia is asked of it. A
  // failure is noted and the method goes on.
  if (auto* space = queryOf<CATISpaEnvironment>(part, IID_CATISpaEnvironment)) {
    if (FAILED(space->Init())) journal()->writeMsg("Failure on CATISpaEnvironment initialization.");
    space->Release();
  } else {
    trace.fail(kNullObject, "pi_spa_environment");
  }

  CATListValCATUnicodeString list;
  HRESULT rc = S_OK;
  CATIProduct* product = nullptr;
  _p_tools->getActiveCATIProduct(part, product);
  if (!product) {
    journal()->writeMsg("Fail to get CATIProduct.");
    rc = E_FAIL;
  } else {
    // The path takes position 1 of the list. createGeoDesc starts reading at 2 and writes the
    // item's revision identifier in its place.
    list.Append(fullPath);
    bool activated = false;
    // One flag says that the shape can be used, the other that this method had to activate it;
    // only in the second case is it undone at the end.
    bool reached = false;
    CATIProductInSession* inSession = queryOf<CATIProductInSession>(product, IID_CATIProductInSession);
    if (inSession) {
      CATILinkableObject* shape = nullptr;
      // The shape serves just to learn whether it is loaded, so its reference is given back at
      // once.
      if (SUCCEEDED(inSession->GetDefaultShapeRep(shape)) && shape) {
        shape->Release();
        reached = true;
      } else {
        // Not loaded: the default shape is activated for the measure.
        CATUnicodeString name;
        // The activation is tried only once the name was obtained, since it needs that name.
        reached = SUCCEEDED(product->GetDefaultShapeName(name, 0)) &&
                  SUCCEEDED(inSession->SetActiveShapeRep(name, 1));
        activated = reached;
      }
    }
    if (!reached) {
      journal()->writeMsg("Fail to access to default shape representation");
      rc = E_FAIL;
    } else {
      const unsigned char saveMass = _p_environment->saveMassProperties();
      // The same variable is handed by address to saveMassProperties and then to saveMaterial, so
      // whatever the first leaves in it reaches the second. Keep the two calls in this order.
      double density = 0;
      if (RQ3CAAToolsGeometryData::saveMassProperties(saveMass, mainBodyOnly, product, part, &density, list) <
              0 &&
          RQ3CAADebugOptions::getDebugModeValue())
        journal()->writeMsg("RQ3CAAToolsGeometryData::saveMassProperties");
      CATUnicodeString material;
      if (RQ3CAAToolsGeometryData::saveMaterial(_p_environment->saveMaterials(), mainBodyOnly, product, part,
                                                &density, &material) < 0)
        trace.fail(kCallFailed, "saveMaterial");
      // Position 11 exists for insertion only from 10 entries on. With 14 entries the material
      // goes between the 10th and the 11th; with the path alone it is appended as the 2nd.
      if (list.Size() >= 10)
        list.InsertAt(11, material);
      else
        list.Append(material);
      // Has to come before the shape is deactivated below, because the bodies are measured on it.
      if (FAILED(calculateGeoDataMassProperties(document, saveMass != 0, mainBodyOnly, product, part)))
        trace.fail(kCallFailed, "calculateGeoDataMassProperties");
      if (_p_environment->boundingBowCalculation() &&
          RQ3CAAToolsGeometryData::saveAsWRL(part, fullPath, _p_environment->getTempDirectory()) < 0)
        trace.fail(kCallFailed, "saveAsWRL");
    }
    // The in-session interface cannot be null here: the flag is set only inside the branch that
    // has it.
    if (activated && FAILED(inSession->SetActiveShapeRep("", 1))) {
      journal()->writeMsg("Fail to deactivate shape representation");
      rc = E_FAIL;
    }
    if (inSession) inSession->Release();
    product->Release();
  }
  // Stored on failure too. The list is then empty, or holds the path alone, and contributes no
  // lines after the identifier in geo_desc.
  document->setGeoDescDataList(list);
  return trace.end(rc);
}

// Records up to three kinds of bodies. The whole part is measured unless only the main body is
// wanted; the main body if it alone is wanted or if isImmManaged is on; the remaining bodies if
// isImmManaged is on and the main body is not asked for alone. With both off, the record is the
// whole part.
HRESULT RQ3CAACmdSaveUtility::calculateGeoDataMassProperties(RQ3CAAVekDocument* document,
                                                             bool saveMassProperties, bool mainBodyOnly,
                                                             CATIProduct* product, CATDocument* part) {
  OutputOperation trace("calculateGeoDataMassProperties");
  // Leaves before the flag below is set, so createGeoDataDesc passes this document over.
  if (!saveMassProperties) return trace.end(0);
  if (!document || !part) {
    trace.fail(kNullArgument, "ip_document");
    return trace.end(E_FAIL);
  }
  // Set before the part is reached: from here on the document gets a record in geo_data_desc.xml,
  // even if no body can be added to it.
  document->setHasGeoDatas(1);
  CATInit* init = queryOf<CATInit>(part, IID_CATInit);
  if (!init) {
    journal()->writeMsg("Unable to get CATInit on doc");
    return trace.end(E_NOINTERFACE);
  }
  // The container is asked for by the name of its interface and cast without a check; name and
  // cast must change together. It carries a reference, released once the part feature is taken
  // from it.
  auto* container = static_cast<CATIPrtContainer*>(init->GetRootContainer("CATIPrtContainer"));
  init->Release();
  if (!container) {
    journal()->writeMsg("Unable to get CATIPrtContainer  on doc");
    return trace.end(0);
  }
  // The handles ending in _var release their object themselves, which is why no Release follows
  // for the part, the request or the bodies.
  CATISpecObject_var partFeature = container->GetPart();
  container->Release();
  if (partFeature == NULL_var) {
    journal()->writeMsg("Unable to get Part");
    return trace.end(0);
  }
  CATIPartRequest_var request = CATBaseUnknown_var(partFeature);
  if (request == NULL_var) {
    journal()->writeMsg("QueryInterface IID_CATIPartRequest failed");
    return trace.end(0);
  }

  HRESULT rc = S_OK;
  if (!mainBodyOnly) {
    RQ3CAAVekGeoDatas* body = nullptr;
    // The name is a marker: createGeoDataDesc compares it to choose the part tag instead of the
    // Body tag.
    if (FAILED(document->createBody("part", body)) || !body) {
      journal()->writeMsg("createBody failed");
      rc = E_FAIL;
    } else if (FAILED(getGeoDataMassProperties(body, CATBaseUnknown_var(partFeature)))) {
      journal()->writeMsg("impossible to geto_geometry_data_part");
    }
  }
  const bool imm = _p_environment && _p_environment->isImmManaged();
  // Remembers the display name of the main body for the loop over all bodies. It stays empty when
  // the main body could not be obtained.
  CATUnicodeString mainName;
  if (imm || mainBodyOnly) {
    CATBaseUnknown_var mainBody;
    if (FAILED(request->GetMainBody(kViewContext, mainBody)) || mainBody == NULL_var) {
      journal()->writeMsg("GetMainBody failed");
    } else {
      CATISpecObject_var spec = mainBody;
      if (spec == NULL_var) {
        journal()->writeMsg(" IID_CATISpecObject_var failed");
      } else {
        mainName = displayNameOf(spec.get());
        RQ3CAAVekGeoDatas* body = nullptr;
        if (FAILED(document->createBody(mainName, body)) || !body) {
          journal()->writeMsg("createBody failed 1");
          rc = E_FAIL;
        } else {
          // Without this flag createGeoDataDesc would write the body with is_main_body at FALSE.
          body->setIsMainBody(1);
          if (FAILED(getGeoDataMassProperties(body, mainBody)))
            journal()->writeMsg("getGeoDataMassProperties MainBody failed");
        }
      }
    }
  }
  if (imm && !mainBodyOnly) {
    CATListValCATBaseUnknown_var bodies;
    // An empty list is treated like a failed call: what was recorded for the part and its main
    // body stands, with the result reached so far.
    if (FAILED(request->GetAllBodies(kViewContext, bodies)) || bodies.Size() == 0) {
      journal()->writeMsg("GetAllBodies failed");
      return trace.end(rc);
    }
    journal()->writeMsg(" GetDirectBodies size =%d", bodies.Size());
    for (int i = 1; i <= bodies.Size(); ++i) {
      CATISpecObject_var spec = bodies[i];
      if (spec == NULL_var) {
        journal()->writeMsg(" IID_CATISpecObject_var failed");
        continue;
      }
      const CATUnicodeString name = displayNameOf(spec.get());
      // The list can include the main body, which was recorded above; it is recognised by its
      // display name so that it is not written twice.
      if (name == mainName) continue;
      RQ3CAAVekGeoDatas* body = nullptr;
      // A body that cannot be created ends the method with a failure, whereas one that cannot be
      // measured is journalled and the loop continues.
      if (FAILED(document->createBody(name, body)) || !body) {
        journal()->writeMsg("createBody failed");
        return trace.end(E_FAIL);
      }
      body->setIsMainBody(0);
      if (FAILED(getGeoDataMassProperties(body, bodies[i]))) journal()->writeMsg(" failed");
    }
  }
  return trace.end(rc);
}

// Reads the applied material and the inertia of one host body and stores them as texts. If the
// measure fails, the figures are set to "0" and a failure is returned, but the material found is
// still stored.
HRESULT RQ3CAACmdSaveUtility::getGeoDataMassProperties(RQ3CAAVekGeoDatas* body, CATBaseUnknown_var hostBody) {
  OutputOperation trace("getGeoDataMassProperties");
  if (!body || hostBody == NULL_var) {
    trace.fail(kNullArgument, "ip_body");
    return trace.end(E_FAIL);
  }
  CATUnicodeString material;
  // Goes from the support to the positioned material, then to its feature and the feature's
  // display name. Each level is released inside the branch that obtained it. A step that fails
  // leaves the material empty and does not stop the measure.
  if (auto* support = queryOf<CATIMaterialSupport>(hostBody.get(), IID_CATIMaterialSupport)) {
    CATIPositionedMaterial* positioned = nullptr;
    if (FAILED(support->GetAppliedMaterial(positioned)) || !positioned) {
      journal()->writeMsg("Unable to get CATIPositionedMaterial");
    } else {
      CATIMaterialFeature* feature = nullptr;
      if (FAILED(positioned->GetMaterialFeature(feature)) || !feature) {
        journal()->writeMsg("Unable to get Material");
      } else {
        if (auto* spec = queryOf<CATISpecObject>(feature, IID_CATISpecObject)) {
          material = displayNameOf(spec);
          spec->Release();
        }
        feature->Release();
      }
      positioned->Release();
    }
    support->Release();
  }

  // The zeros matter when the body has no inertia interface: they are then formatted and stored as
  // they are. The axes and moments are required by the call but not read afterwards, so they start
  // without a value.
  double density = 0, mass = 0, volume = 0, wetArea = 0;
  double centre[3] = {0, 0, 0}, matrix[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  double axes[9], moments[3];
  HRESULT rc = S_OK;
  bool measured = true;
  if (auto* inertia = queryOf<CATIInertia>(hostBody.get(), IID_CATIInertia)) {
    if (FAILED(inertia->GetInertia(&density, &mass, centre, matrix, axes, moments, &volume, &wetArea))) {
      journal()->writeMsg(" GetInertia in getGeoDataMassProperties failed");
      measured = false;
      rc = E_FAIL;
    }
    inertia->Release();
  } else {
    journal()->writeMsg(" pi_inertia_solid failed ");
  }
  // The centre in millimetres, inertia in g.mm2; the other values as the host gives them.
  auto centred = [&](int i) { return measured ? pdmNumber(centre[i] * 1000) : CATUnicodeString("0"); };
  // A factor of 1000 turns kilograms into grams and 1000000 turns square metres into square
  // millimetres: 0.002 kg.m2 becomes 2000000 g.mm2.
  auto inertial = [&](int i) {
    return measured ? pdmNumber(matrix[i] * 1000 * 1000000) : CATUnicodeString("0");
  };
  auto plain = [&](double value) { return measured ? pdmNumber(value) : CATUnicodeString("0"); };
  body->setMaterialOfBody(material);
  // The host gives the centre in metres, so 0.25 is stored as 250 millimetres.
  body->setCenterX(centred(0));
  body->setCenterY(centred(1));
  body->setCenterZ(centred(2));
  // The matrix is three by three in a flat array, so its diagonal lies at 0, 4 and 8.
  body->setInertiaXX(inertial(0));
  body->setInertiaYY(inertial(4));
  body->setInertiaZZ(inertial(8));
  body->setMass(plain(mass));
  body->setVolume(plain(volume));
  body->setWetArea(plain(wetArea));
  body->setDensity(plain(density));
  body->setInertiaXY(inertial(7));
  body->setInertiaZX(inertial(6));
  body->setInertiaZY(inertial(3));
  return trace.end(rc);
}

// ---- The side files -----------------------------------------------------------------------

HRESULT RQ3CAACmdSaveUtility::createGeoDesc() {
  OutputOperation trace("createGeoDesc");
  if (!_p_session || !_p_environment) {
    trace.fail(kNullObject, "_p_session");
    return trace.end(E_FAIL);
  }
  // The name is joined directly to the folder, so the temporary directory must end with a
  // separator.
  const CATUnicodeString path = _p_environment->getTempDirectory() + kGeoDesc;
  UTILExchangeFile file(path);
  // A file that cannot be opened is still passed to commitSideFile, and the method returns 0;
  // createGeoDataDesc reports E_FAIL in the same case.
  if (file.failed()) {
    journal()->writeMsg("Cannot create geo_desc file in [%s].", path.CastToCharPtr());
    commitSideFile(file, "createGeoDesc");
    return trace.end(0);
  }
  HRESULT rc = 0;
  // These are the paths noted by saveGeometryData. A null list skips the loop, and the file is
  // committed without records.
  TYPVectorCATUnicodeString* parts = _p_session->getGeoDescDocuments();
  for (int i = 0; parts && i < parts->size(); ++i) {
    CATUnicodeString folder, name;
    UTILFile::splitPathAndFileName((*parts)[i], folder, name);
    if (name.IsNull()) continue;
    // The document is looked up by file name without folder. Both the document and its list may be
    // missing, in which case the part gets no record.
    auto* document = catiaDocument(_p_session->getDocumentByOldName(name));
    CATListValCATUnicodeString* list = document ? document->getGeoDescDataList() : nullptr;
    if (!list) continue;
    RQ3CAAVekItem* item = nullptr;
    rc = document->getDefaultItem(item);
    if (FAILED(rc) || !item) continue;
    CATUnicodeString uid;
    item->getItemRevUID(uid);
    journal()->writeMsg("write geo_desc_info for [%s] ---- [%s]", name.CastToCharPtr(), uid.CastToCharPtr());
    file.printf("<GEO>\n%s\n", uid.CastToCharPtr());
    // Position 1 is the path, already replaced by the identifier above. A list of path, a, b
    // therefore gives the identifier, a and b between the GEO tags.
    for (int line = 2; line <= list->Size(); ++line) file.printf("%s\n", (*list)[line].CastToCharPtr());
    file.write("</GEO>\n");
  }
  // Its result stays that of the records: a file not written is the phase's to see.
  commitSideFile(file, "createGeoDesc");
  return trace.end(rc);
}

// Writes one GEO record for each modified document flagged by calculateGeoDataMassProperties, with
// its identifiers first and its bodies after. It must run once the measures are in the model,
// because it only reads what they stored.
HRESULT RQ3CAACmdSaveUtility::createGeoDataDesc() {
  OutputOperation trace("createGeoDataDesc");
  if (!_p_session || !_p_environment) {
    trace.fail(kNullObject, "_p_session");
    return trace.end(E_FAIL);
  }
  const CATUnicodeString path = _p_environment->getTempDirectory() + kGeoDataDesc;
  UTILExchangeFile file(path);
  if (file.failed()) {
    trace.fail(kNullObject, "p_geo_desc");
    commitSideFile(file, "createGeoDataDesc");
    return trace.end(E_FAIL);
  }
  file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GEOS>\n");
  HRESULT rc = 0;
  TYPVectorPRQ3CAAVekWorkSpace* workspaces = nullptr;
  if (_p_session->getOrderedWorkSpaces(workspaces, 1) < 0 || !workspaces) {
    trace.fail(kCallFailed, "getOrderedWorkSpaces");
    rc = E_FAIL;
  }
  // If the work spaces could not be obtained the walk receives null instead of a list in a
  // doubtful state; the failure is kept in rc.
  TYPVectorPRQ3CAAVekWorkSpace* walked = SUCCEEDED(rc) ? workspaces : nullptr;
  const bool keep = forEachModifiedDocument(trace, _p_session, walked, [&](RQ3CAAVekDocument* document) {
    // The flag is 0 unless mass properties were asked for, so other documents leave no empty
    // record.
    unsigned char hasData = 0;
    document->getHasGeoDatas(hasData);
    if (!hasData) return true;
    file.write("<GEO>\n");
    CATUnicodeString fullPath;
    document->getFullPathName(fullPath);
    writeProperty(file, "file_name", fullPath);
    RQ3CAAVekItem* item = nullptr;
    // The item supplies the revision identifier and part number that tie the record to the PDM.
    // Without it the failure leaves the lambda through rc, captured by reference, and false asks
    // for the walk to stop.
    if (FAILED(document->getDefaultItem(item)) || !item) {
      trace.fail(kNullObject, "p_item");
      rc = E_FAIL;
      return false;
    }
    CATUnicodeString uid, partNumber;
    item->getItemRevUID(uid);
    item->getItemPartNumber(partNumber);
    writeProperty(file, "item_rev_uid", uid);
    writeProperty(file, "part_number", partNumber);
    TYPVectorPRQ3CAAVekGeoDatas bodies;
    document->getAllBodys(bodies);
    // The bodies are written from the last to the first, the reverse of the order getAllBodys
    // gives.
    for (int b = bodies.size() - 1; b >= 0; --b) {
      RQ3CAAVekGeoDatas* body = bodies[b];
      if (!body) continue;
      CATUnicodeString name, value;
      body->getNameBody(name);
      // The whole part is known by the name calculateGeoDataMassProperties gave it. It gets
      // neither a display name nor a main-body property, which apply to single bodies.
      const bool wholePart = name == "part";
      if (wholePart) {
        file.write("<part>\n");
      } else {
        unsigned char main = 0;
        body->getIsMainBody(main);
        file.write("<Body>\n");
        writeProperty(file, "display_name", name);
        file.printf("<%s name=\"%s\">\n<%s>%s</%s>\n</%s>\n", "property", "is_main_body", "value",
                    main ? "TRUE" : "FALSE", "value", "property");
      }
      typedef HRESULT (RQ3CAAVekGeoDatas::*Getter)(CATUnicodeString&);
      // Pairs each property name with the getter that supplies it. The order here is the order in
      // the file, and a further value needs just one more line.
      const std::pair<const char*, Getter> values[] = {
          {"material", &RQ3CAAVekGeoDatas::getMaterialOfBody},
          {"centerX", &RQ3CAAVekGeoDatas::getCenterX},
          {"centerY", &RQ3CAAVekGeoDatas::getCenterY},
          {"centerZ", &RQ3CAAVekGeoDatas::getCenterZ},
          {"inertiaXX", &RQ3CAAVekGeoDatas::getInertiaXX},
          {"inertiaYY", &RQ3CAAVekGeoDatas::getInertiaYY},
          {"inertiaZZ", &RQ3CAAVekGeoDatas::getInertiaZZ},
          {"mass", &RQ3CAAVekGeoDatas::getMass},
          {"volume", &RQ3CAAVekGeoDatas::getVolume},
          {"wetArea", &RQ3CAAVekGeoDatas::getWetArea},
          {"density", &RQ3CAAVekGeoDatas::getDensity},
          {"inertiaXY", &RQ3CAAVekGeoDatas::getInertiaXY},
          {"inertiaZX", &RQ3CAAVekGeoDatas::getInertiaZX},
          {"inertiaZY", &RQ3CAAVekGeoDatas::getInertiaZY},
      };
      for (const auto& v : values) {
        (body->*v.second)(value);
        writeProperty(file, v.first, value);
      }
      // Must depend on the same condition as the opening tag above, or the XML is no longer well
      // formed.
      file.write(wholePart ? "</part>\n" : "</Body>\n");
    }
    file.write("</GEO>\n");
    return true;
  });
  // The list was handed over by getOrderedWorkSpaces and is released after the walk; deleting null
  // is harmless if that call failed.
  delete workspaces;
  file.write("</GEOS>\n");
  if (!keep) {
    // No work space had documents to save: no file for the companion.
    file.discard();
    // Discarding drops what was being written; a file already at this path, for example from an
    // earlier save, is removed as well so that it is not taken for the result of this one.
    if (UTILFile::existingFile(path)) UTILFile::deleteFile(path);
    return trace.end(rc);
  }
  // A commit that fails outweighs the result of the records, unlike in createGeoDesc, where it
  // leaves the returned value unchanged.
  if (FAILED(commitSideFile(file, "createGeoDataDesc"))) {
    journal()->writeMsg("Cannot close %s file", kGeoDataDesc);
    return trace.end(E_FAIL);
  }
  return trace.end(rc);
}
