// Finding the design tables of a document: where each kind of document keeps
// them, one table by its file, a table's file and names, and the products of
// an assembly with the table files of their documents.
#include <memory>

#include "CATDocument.h"
#include "CATIADesignTable.h"
#include "CATICkeNaming.h"
#include "CATICkeRelation.h"
#include "CATIContainer.h"
#include "CATIDesignTable.h"
#include "CATIDocRoots.h"
#include "CATIParmPublisher.h"
#include "CATIProduct.h"
#include "CATISPPProcessContainer.h"
#include "CATISamAccess.h"
#include "CATISamAnalysisContainer.h"
#include "CATISamAnalysisManager.h"
#include "CATISpecObject.h"
#include "CATInit.h"
#include "RQ3CAAToolsCommon.h"
#include "RQ3CAAToolsOperation.h"
#include "RQ3CAAToolsProcessContainer.h"
#include "RQ3CAAToolsSwitchMgt.h"
#include "RQ3CAAToolsWorkModeServices.h"
#include "UTILFile.h"

using rq3tools::journal;
using rq3tools::query;

namespace {

// Switches the product to design mode for a search and back afterwards:
// through the switcher (with its force flag) when there is one, else directly.
class DesignModeForSearch {
 public:
  // The product's reference isn't counted here, so the product must outlive this object. Both
  // users see to that: the root is held by a smart pointer declared earlier or by the product
  // list.
  DesignModeForSearch(CATIProduct* product, RQ3CAAToolsSwitchMgt* switcher, unsigned char force)
      : _product(product), _switcher(switcher), _force(force) {
    // On any of these conditions _switched stays false and the destructor leaves the product
    // alone. That covers a null product, an unreadable mode, and a product already in design mode
    // or without a mode.
    if (!_product || FAILED(RQ3CAAToolsWorkModeServices::getWorkMode(_product, _former)) ||
        _former == WORK_MODE_DESIGN || _former == WORK_MODE_NONE)
      return;
    const HRESULT rc =
        _switcher ? _switcher->setWorkMode(_product, WORK_MODE_DESIGN, _former, CATUnicodeString(), _force)
                  : RQ3CAAToolsWorkModeServices::setWorkMode(_product, WORK_MODE_DESIGN);
    // Only S_OK counts as a switch. After another success code, such as S_FALSE, the former mode
    // is not set again.
    _switched = rc == S_OK;
  }
  ~DesignModeForSearch() {
    if (!_switched) return;
    // The way back is the same as the way there, so a switcher that made the change also undoes
    // it, with the same force flag.
    if (_switcher)
      _switcher->setWorkMode(_product, _former, _former, CATUnicodeString(), _force);
    else
      RQ3CAAToolsWorkModeServices::setWorkMode(_product, _former);
  }
  // A copy would set the former mode a second time when it is destroyed.
  DesignModeForSearch(const DesignModeForSearch&) = delete;
  DesignModeForSearch& operator=(const DesignModeForSearch&) = delete;

 private:
  CATIProduct* _product;
  RQ3CAAToolsSwitchMgt* _switcher;
  unsigned char _force;
  EnumWorkMode _former = WORK_MODE_NONE;
  bool _switched = false;
};

// The full file names of the document's design tables, appended once each.
void appendTableFiles(RQ3CAAToolsCommon& tools, CATDocument* document, RQ3CAAToolsSwitchMgt* switcher,
                      unsigned char force, CATListValCATUnicodeString& files) {
  CATListValCATISpecObject_var tables;
  tools.getDesignTableList(document, switcher, force, tables);
  for (int i = 1; i <= tables.Size(); ++i) {
    // The list holds CATISpecObject pointers. The assignment asks for the design table interface
    // and gives null where the object doesn't have it.
    CATIDesignTable_var table = tables[i];
    CATUnicodeString file;
    // Locate counts from 1 and gives 0 for a name not in the list, which keeps each file once even
    // when several documents use the same table.
    if (!!table && SUCCEEDED(tools.getDesignTableFullFilename(table, file)) && !file.IsNull() &&
        files.Locate(file) == 0)
      files.Append(file);
  }
}

}  // namespace

// Picks the search by the kind of file in the document's storage name. Failures go to the journal
// and the result is S_OK regardless, so callers judge by the list. The list isn't emptied here at
// the start, so callers pass a new one.
HRESULT RQ3CAAToolsCommon::getDesignTableList(CATDocument* document, RQ3CAAToolsSwitchMgt* switcher,
                                              unsigned char force, CATListValCATISpecObject_var& tables) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDesignTableList", EMHOperation::kNoResult);
  if (!document) return op.fail(9002, "ip_document", S_OK);
  const CATUnicodeString storage = document->StorageName();
  HRESULT rc = S_OK;
  bool searched = true;
  if (UTILFile::isACATAnalysis(storage)) {
    rc = getDesignTableInAnalysisDocument(document, tables);
  } else if (UTILFile::isACATProcess(storage)) {
    rc = getDesignTableInProcessDocument(document, tables);
  } else if (UTILFile::isACATPart(storage)) {
    rc = getDesignTableInPartDocument(document, switcher, force, tables);
  } else if (UTILFile::isACATProduct(storage) || UTILFile::isACATDrawing(storage)) {
    // This branch reports its own failures in detail, so the general report after the search is
    // turned off for it.
    searched = false;
    CATInit_var init = query<CATInit>(document);
    if (!query<CATIDocRoots>(document)) {
      op.fail(9002, "pi_doc_root");
    } else if (!init) {
      op.fail(9002, "p_init_on_doc");
    } else {
      // The interface named in the string must be the one in the cast, because the container comes
      // back without a typed pointer.
      auto* container = static_cast<CATIContainer*>(init->GetRootContainer("CATIContainer"));
      CATListValCATBaseUnknown_var* members = nullptr;
      if (!container || FAILED(container->ListMembersHere("CATIDesignTable", members)) || !members) {
        op.fail(9002, "p_container");
      } else {
        for (int i = 1; i <= members->Size(); ++i) {
          CATIDesignTable_var table = (*members)[i];
          if (!!table) tables.Append(CATISpecObject_var(table));
        }
      }
      // Reached on failure as well, where the list may still be null; deleting a null pointer does
      // nothing.
      delete members;
      if (container) container->Release();
    }
  } else {
    searched = false;
  }
  // A document without tables is no error: only a search that failed is.
  if (searched && FAILED(rc)) op.fail(9002, "design_table_list");
  journal()->writeMsg(" Nb DesignTable in CATIA structure = %d", tables.Size());
  return op.end(S_OK);
}

// Appends to the list the relations below the part's root whose type is "DesignTable". The whole
// depth is searched, unlike in analysis and process documents, where getDirectDesignTablesChildren
// looks at two levels.
HRESULT RQ3CAAToolsCommon::getDesignTableInPartDocument(CATDocument* document, RQ3CAAToolsSwitchMgt* switcher,
                                                        unsigned char force,
                                                        CATListValCATISpecObject_var& tables) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDesignTableInPartDocument");
  CATIDocRoots_var roots = query<CATIDocRoots>(document);
  if (!roots) {
    journal()->writeMsg("Failed to get CATIDocRoots");
    return op.end(E_FAIL);
  }
  CATListValCATBaseUnknown_var* list = roots->GiveDocRoots();
  CATIProduct_var root = list && list->Size() > 0 ? CATIProduct_var((*list)[1]) : CATIProduct_var();
  // The root is held by its smart pointer by now, so the list can go before the first return.
  delete list;
  if (!root) {
    journal()->writeMsg("Failed to get root of document : %s", document->StorageName().CastToCharPtr());
    return op.end(E_FAIL);
  }
  // Stays in force until the function returns, so the search below runs in design mode and each
  // later return path restores the former mode.
  DesignModeForSearch designMode(root, switcher, force);
  CATIParmPublisher_var publisher = root;
  if (!publisher) {
    journal()->writeMsg("Failed to get CATIParmPublisher");
    return op.end(E_FAIL);
  }
  CATListValCATISpecObject_var relations;
  // Asks for relations of all kinds; the type test in the loop then picks out the design tables.
  publisher->GetAllChildren("CATICkeRelation", relations);
  for (int i = 1; i <= relations.Size(); ++i)
    if (!!relations[i] && relations[i]->GetType() == "DesignTable") tables.Append(relations[i]);
  return op.end(S_OK);
}

HRESULT RQ3CAAToolsCommon::getDesignTableInAnalysisDocument(CATDocument* document,
                                                            CATListValCATISpecObject_var& tables) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDesignTableInAnalysisDocument");
  CATISamAccess_var access = query<CATISamAccess>(document);
  CATISamAnalysisContainer* container = nullptr;
  HRESULT rc =
      !!access ? access->GetSpecContainer(IID_CATISamAnalysisContainer, reinterpret_cast<void**>(&container))
               : E_NOINTERFACE;
  // A success code with a null container is turned into E_FAIL, so that the caller doesn't take it
  // for a search that worked.
  if (FAILED(rc) || !container) return op.fail(9002, "pi_spec_container", FAILED(rc) ? rc : E_FAIL);
  CATISamAnalysisManager* manager = nullptr;
  rc = container->GetAnalysisManager(manager);
  container->Release();
  if (FAILED(rc) || !manager) return op.fail(9002, "sp_analysis_manager", FAILED(rc) ? rc : E_FAIL);
  CATIParmPublisher_var publisher = query<CATIParmPublisher>(manager);
  // The publisher is a smart pointer with its own reference, so the manager can be released before
  // the test.
  manager->Release();
  if (!publisher) return op.fail(9002, "pi_parm_publisher", E_FAIL);
  rc = getDirectDesignTablesChildren(publisher, tables);
  if (FAILED(rc)) {
    op.fail(9003, "getDirectDesignTablesChildren");
  } else if (tables.Size() == 0) {
    // An analysis without tables is noted in the journal, but rc is still a success and is
    // returned as such.
    op.fail(9002, "design_table_list");
  }
  return op.end(rc);
}

HRESULT RQ3CAAToolsCommon::getDesignTableInProcessDocument(CATDocument* document,
                                                           CATListValCATISpecObject_var& tables) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDesignTableInProcessDocument");
  bool noContainer = false;
  // The list belongs to this function. The loop below leaves by break, not by return, so that the
  // delete after it is reached on errors too.
  CATListValCATBaseUnknown_var* processes = rq3tools::processListOf(document, op, noContainer);
  if (!processes) return op.end(E_FAIL);
  HRESULT rc = S_OK;
  for (int i = 1; i <= processes->Size(); ++i) {
    CATIParmPublisher_var publisher = (*processes)[i];
    if (!publisher) {
      op.fail(9002, "pi_parm_publisher");
      rc = E_FAIL;
      break;
    }
    // A list of its own for each process, because getDirectDesignTablesChildren empties the list
    // it is given. Passing tables directly would leave only the last process's tables.
    CATListValCATISpecObject_var found;
    rc = getDirectDesignTablesChildren(publisher, found);
    if (FAILED(rc)) {
      op.fail(9003, "getDirectDesignTablesChildren");
      break;
    }
    tables.Append(found);
  }
  delete processes;
  return op.end(rc);
}

// Looks exactly two levels down: the publisher's direct CATICkeNaming children, then the design
// tables directly below each of them. The output is emptied first, even when the publisher is
// null.
HRESULT RQ3CAAToolsCommon::getDirectDesignTablesChildren(CATIParmPublisher* publisher,
                                                         CATListValCATISpecObject_var& tables) {
  tables.RemoveAll();
  if (!publisher) return E_FAIL;
  CATListValCATISpecObject_var named;
  publisher->GetDirectChildren("CATICkeNaming", named);
  for (int i = 1; i <= named.Size(); ++i) {
    CATIParmPublisher_var child = named[i];
    // A named object that can't publish parameters has no children to look at and is passed over.
    if (!child) continue;
    CATListValCATISpecObject_var found;
    child->GetDirectChildren("CATIDesignTable", found);
    tables.Append(found);
  }
  return S_OK;
}

unsigned char RQ3CAAToolsCommon::getDesignTable(CATDocument* document, const CATUnicodeString& fullFileName,
                                                RQ3CAAToolsSwitchMgt* switcher, unsigned char force,
                                                CATIDesignTable*& table) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getDesignTable");
  table = nullptr;
  CATListValCATISpecObject_var tables;
  getDesignTableList(document, switcher, force, tables);
  for (int i = 1; i <= tables.Size() && !table; ++i) {
    CATIDesignTable_var candidate = tables[i];
    CATUnicodeString file;
    // A table whose file can't be read is skipped and the search goes on with the next one.
    if (!candidate || FAILED(getDesignTableFullFilename(candidate, file))) continue;
    if (file.Compare(fullFileName) != 0) {
      table = candidate;
      // The smart pointer gives up its reference at the end of this pass, so the caller gets one
      // of its own and has to release the table.
      table->AddRef();
    }
  }
  op.end(table ? S_OK : E_FAIL);
  return table ? 1 : 0;
}

// The name from the knowledge interface, whereas getDesignTableNameProperty reads the Name
// property of the automation interface. Both leave an empty name when the interface isn't there.
HRESULT RQ3CAAToolsCommon::getDesignTableName(CATIDesignTable* table, CATUnicodeString& name) {
  name = CATUnicodeString();
  CATICkeNaming_var naming = query<CATICkeNaming>(table);
  if (!naming) return E_FAIL;
  return naming->GetKnowledgeName(name);
}

HRESULT RQ3CAAToolsCommon::getDesignTableNameProperty(CATIDesignTable* table, CATUnicodeString& name) {
  name = CATUnicodeString();
  CATIADesignTable_var automation = query<CATIADesignTable>(table);
  if (!automation) return E_FAIL;
  CATBSTR text = nullptr;
  const HRESULT rc = automation->get_Name(text);
  if (SUCCEEDED(rc) && text) name.BuildFromWChar(text);
  // The string from get_Name belongs to the caller and is freed here once its text has been
  // copied. SysFreeString accepts null, so the failure path needs no test.
  SysFreeString(text);
  return rc;
}

// Fills products and productFiles in step: the entry at one position in either list belongs to the
// same position in the other, with the root first. Each product in the list carries a reference
// that the caller must release. For a document that isn't a CATProduct, only the table files are
// collected.
HRESULT RQ3CAAToolsCommon::getAllProductsAndDesignTablesNames(CATDocument* document,
                                                              RQ3CAAToolsSwitchMgt* switcher,
                                                              unsigned char manageDesignTables,
                                                              CATListValCATUnicodeString& designTableFiles,
                                                              CATListPtrCATIProduct& products,
                                                              CATListValCATUnicodeString& productFiles) {
  EMHOperation op(RQ3CAAToolsCommon::_CteCLASS_NAME, "getAllProductsAndDesignTablesNames");
  // Emptied before any test, so an early return never leaves entries from a former call.
  designTableFiles.RemoveAll();
  products.RemoveAll();
  productFiles.RemoveAll();
  if (!document) {
    journal()->writeMsg("ip_activ_document is NULL");
    return op.end(S_OK);
  }
  if (std::string(document->IsA()) != "CATProduct") {
    if (manageDesignTables) appendTableFiles(*this, document, switcher, manageDesignTables, designTableFiles);
    return op.end(S_OK);
  }
  CATIProduct* root = nullptr;
  if (FAILED(getActiveCATIProduct(document, root)) || !root) return op.end(E_FAIL);
  productFiles.Append(document->StorageName());
  products.Append(root);  // the reference getActiveCATIProduct gave

  CATListValCATBaseUnknown_var* children = root->GetAllChildren("CATIProduct");
  // A root without children may give no list at all; a count of 0 then keeps the loop from
  // touching it.
  const int count = children ? children->Size() : 0;
  journal()->writeMsg("[%d] children are found.", count);
  HRESULT rc = S_OK;
  {
    // Held by pointer because the switch is made only when tables are wanted. The block ends
    // before the list of children is deleted, and the former mode is restored at that point.
    std::unique_ptr<DesignModeForSearch> designMode;
    if (manageDesignTables) {
      journal()->writeMsg("DesignTables are managd.");
      // The same flag that asks for the tables is handed on as the force flag of the mode switch.
      designMode.reset(new DesignModeForSearch(root, switcher, manageDesignTables));
    }
    for (int i = 1; i <= count; ++i) {
      CATIProduct_var product = (*children)[i];
      CATDocument* owner = nullptr;
      CATUnicodeString file;
      rc = !product ? E_FAIL : getDocumentFileName(product, owner, file);
      if (FAILED(rc)) {
        journal()->writeMsg("p_product not SUCCEEDED");
        continue;
      }
      // A component has no file of its own and lives in the document of the product around it. Its
      // path in the product tree stands in for the file name, so that components of one document
      // don't count as duplicates of each other.
      if (owner && std::string(owner->IsA()) == "CATProduct" && isComponent(product))
        file = getProductPath(product);
      // Later instances of a file already listed are dropped: three instances of one part give one
      // product, and its document is searched for tables once.
      if (file.IsNull() || productFiles.Locate(file) != 0) continue;
      productFiles.Append(file);
      // The smart pointer's reference ends with this pass of the loop, so the list needs its own.
      product->AddRef();
      products.Append(product);
      if (manageDesignTables && owner)
        appendTableFiles(*this, owner, switcher, manageDesignTables, designTableFiles);
    }
  }
  delete children;
  return op.end(rc);
}

// A given extension takes precedence and the file name is then not looked at. The comparison is
// exact, so a given extension has to be in lower case and without the dot: "xlsx" gives 1, ".xlsx"
// gives 0.
unsigned char RQ3CAAToolsCommon::isACatdesigntable(const CATUnicodeString& fileName,
                                                   CATUnicodeString extension) {
  if (extension.IsNull()) extension = UTILFile::getExtension(fileName);
  return extension == "txt" || extension == "xls" || extension == "xlsx" || extension == "xlsm" ? 1 : 0;
}
