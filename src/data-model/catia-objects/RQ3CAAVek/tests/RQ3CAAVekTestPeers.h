// What the tests reach of the session and the work space beyond their public
// operations: the steps their own operations and the builds call.
#pragma once

#include "CATListOfCATUnicodeString.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekWorkSpace.h"
#include "TYPMapCATUnicodeStringPVoid.h"
#include "TYPVectorCATUnicodeString.h"

// Forwards test calls to steps of the session and the work space that their public operations do
// not offer. The functions are static, hold no state and take the object as their first argument.
// Most hand their arguments on and return the answer unchanged, while a few reach straight into
// the work space's own containers to prepare or read what those steps use. Results written through
// reference parameters come back to the test as the step left them.
struct RQ3CAAVekSessionTestPeer {
  static long orderList(RQ3CAAVekSession* s, TYPVectorPRQ3CAAVekDocument* in,
                        TYPVectorPRQ3CAAVekDocument*& out) {
    return s->orderList(in, out);
  }
  // The doors' tail, as after a build that answered `built`.
  static long registerBuilt(RQ3CAAVekSession* s, RQ3CAAVekWorkSpace*& ws, long built,
                            bool keepOnFailure = false) {
    // The door and builder names are fixed texts. The work space pointer goes on by reference, so
    // the step can change the caller's own pointer.
    return s->registerBuiltWorkSpace(ws, built, "RQ3CAAVekSession::door", "builder", keepOnFailure);
  }
};

// The functions that touch the containers do not check them for null, so they need a work space
// whose containers have been made.
struct RQ3CAAVekWorkSpaceTestPeer {
  static long replacePropertyValue(RQ3CAAVekWorkSpace* ws, CATListValCATUnicodeString& list, const char* name,
                                   const char* value, bool overwrite) {
    return ws->replacePropertyValue(list, name, value, overwrite);
  }
  static long spImport(RQ3CAAVekWorkSpace* ws, const CATUnicodeString& directory, unsigned char& inDLName) {
    return ws->SPImportManagement(directory, inDLName);
  }
  static unsigned char isASecondaryPart(RQ3CAAVekWorkSpace* ws, const CATUnicodeString& file,
                                        CATIProduct* p) {
    return ws->isASecondaryPart(file, p);
  }
  static void listSecondaryPart(RQ3CAAVekWorkSpace* ws, const CATUnicodeString& file) {
    // Adds to the list directly, without testing whether the file is already there.
    ws->_p_secondary_part_documents->push_back(file);
  }
  static void listShapeFile(RQ3CAAVekWorkSpace* ws, const CATUnicodeString& file, bool foreign) {
    (foreign ? ws->_p_foreign_shape_files : ws->_p_other_shape_files)->push_back(file);
  }
  static unsigned char isFileOfLinkedDocMissing(RQ3CAAVekWorkSpace* ws, const CATUnicodeString& file) {
    return ws->isFileOfLinkedDocMissing(file);
  }
  static long linkedDocumentQuestion(RQ3CAAVekWorkSpace* ws, unsigned char& save, bool drawing) {
    return ws->manageLinkedDocumentQuestion(save, drawing);
  }
  static long restoreAllWorkMode(RQ3CAAVekWorkSpace* ws, bool force) { return ws->restoreAllWorkMode(force); }
  static long searchForFlatteningLinks(RQ3CAAVekWorkSpace* ws, VekComponent* c) {
    return ws->searchForFlatteningLinks(c);
  }
  static long importIdentities(RQ3CAAVekWorkSpace* ws, CATListValCATUnicodeString& attributes) {
    return ws->updateDrawingIDAndRevIDOnImport(attributes);
  }
  // What the structure walk records: a parent's reference-product child.
  static void recordReferenceProduct(RQ3CAAVekWorkSpace* ws, const char* parent, const char* child,
                                     CATIProduct* product) {
    // Both maps get the same parent key, one for the child's name and one for its product, so they
    // must be filled together. The name is a new string to which no pointer is kept here; the
    // product is stored as passed, without adding a reference.
    ws->_p_reference_products->insert(parent, new CATUnicodeString(child), "CATUnicodeString");
    ws->_p_reference_catiproducts->insert(parent, product, "CATIProduct");
  }
  static TYPMapCATUnicodeStringPVoid* flatteningLinks(RQ3CAAVekWorkSpace* ws) {
    // This is the work space's own map, not a copy, so a test must not delete it, and changes made
    // to it are seen by the work space.
    return ws->_p_flattening_links;
  }
  static HRESULT splitFullName(RQ3CAAVekWorkSpace* ws, const CATUnicodeString& name,
                               CATUnicodeString& directory, CATUnicodeString& shortName) {
    return ws->splitFullName(name, directory, shortName);
  }
};
