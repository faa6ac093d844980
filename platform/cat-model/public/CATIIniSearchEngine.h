// The host's search engine (component "CATIniSearchEngineComponent"): runs a
// criterion in a context and gives what matched as a selection set of paths
// from the scope's root product: the products (the root included) whose part
// number or default representation file matches, and the design tables of a
// matching name (the path of the product whose document holds the table, then
// the table), each once, in the order of the product structure.
#pragma once

#include "CATBaseUnknown.h"

class CATIIniSearchContext;
class CATIIniSearchCriterion;
class CATSO;
extern const IID IID_CATIIniSearchEngine;

class CATIIniSearchEngine : public virtual CATBaseUnknown {
  CATDeclareInterface;

 public:
  virtual HRESULT SetCriterion(CATIIniSearchCriterion* criterion) = 0;
  virtual HRESULT SetContext(CATIIniSearchContext* context) = 0;
  // E_FAIL without criterion or context.
  virtual HRESULT Search() = 0;
  // A new set (the caller's) of what the last search found; null (E_FAIL) when
  // nothing was found or no search ran.
  virtual HRESULT GetResult(CATSO*& result) = 0;
};
CATDeclareHandler(CATIIniSearchEngine, CATBaseUnknown);
