// The worker of the activate-terminal-nodes command: the walk of the product
// structure, the request and the answer applied.
//
// A terminal node is a component (a product defined in its father's
// document) without shape representation. One whose reference carries the
// configuration's identity (RQ3CAAToolsAssyConfig::hasKlixAssyConfigProperty)
// becomes a light item of the model session; one without it and without
// children is told in the warning list 11226 by its part number. A component
// with exactly one representation and none active gets it activated at once.
#pragma once

#include "CATUnicodeString.h"
#include "RQ3CAACmdFactory.h"
#include "WinTypes.h"

class CATDocument;
class CATIProduct;
class CATListPtrCATBaseUnknown;
class TYPVectorPVekItem;

class RQ3CAACmdActivateTerminalNodesFactory : public RQ3CAACmdFactory {
 public:
  static const CATUnicodeString _CteCLASS_NAME;  // "RQ3CAACmdActivateTerminalNodesFactory::"

  RQ3CAACmdActivateTerminalNodesFactory();
  virtual ~RQ3CAACmdActivateTerminalNodesFactory();

  // The process; 0 also when there was nothing to ask, E_FAIL when a check
  // refused (the user was told) or the answer was not ":ok".
  HRESULT startActivateTerminalNodesProcess(int commandId);
  // The walk below P: X the context product given to new light items, R the
  // reference product of P's father (both may be null). The last child's result.
  HRESULT processProduct(CATIProduct* product, CATIProduct* context, CATIProduct* parentReference);
  // Reduces the selection (in-out, counted products) to the products no
  // other selected one is above; the root alone sets all-instances. 0.
  HRESULT cleanUpSelection(CATIProduct* root, CATListPtrCATBaseUnknown& selected);
  // The reference directory's files of the items as "Shape 1" of every
  // instance of their references, or of the stored instances only.
  HRESULT activateAllInstances(TYPVectorPVekItem* items);
  HRESULT activateSelectedInstances(TYPVectorPVekItem* items);
  // A CATProduct whose root is an assembly configuration's.
  unsigned char isActiveDocumentValid(CATDocument* document);

  bool allInstances() const { return _all_instances; }
  bool directActivation() const { return _direct_activation; }

 private:
  RQ3CAACmdActivateTerminalNodesFactory(const RQ3CAACmdActivateTerminalNodesFactory&) = delete;
  RQ3CAACmdActivateTerminalNodesFactory& operator=(const RQ3CAACmdActivateTerminalNodesFactory&) = delete;

  HRESULT processComponent(CATIProduct* product, CATIProduct* context, const CATUnicodeString& itemRevUid,
                           const CATUnicodeString& datasetUid, const CATUnicodeString& namedRefUid,
                           const CATUnicodeString& fileName);
  HRESULT processChildren(CATIProduct* product, CATIProduct* context, CATIProduct* reference);
  // Steps 6 and 7 of the process: the selected products walked, or the whole
  // product. false when the process ends there (rc says how).
  bool walk(CATDocument* active, HRESULT& rc);
  // Steps 8 to 11: the request and the answer.
  HRESULT askAndActivate();

  bool _all_instances = false;
  bool _direct_activation = false;
};
