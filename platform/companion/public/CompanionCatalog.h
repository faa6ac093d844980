// The stand-in companion's catalog services: scripts a Companion
// (CompanionStandIn.h) so that the catalog commands find what they expect.
//
//   companion::Companion c(install.tempDir());
//   companion::CatalogService catalogs(c);
//   catalogs.setInbound(deliver);          // how its texts reach the add-in
//   ... a selection in the browser sends "RefreshDocumentInCatalog" ...
//   ASSERT_TRUE(catalogs.waitForRefreshes(1));
//   catalogs.reload();                     // "runFromCor", then "Mav2ReloadCatalogBrowser"
//
// The rules it gives the companion, used after any rule the test gave before:
// - "LoadAllDocumentsInCatalog": "documents.txt" of the directory is kept as
//   it was, the result file "results" written (CatalogOptions), then the
//   reply ":ok";
// - "RefreshDocumentInCatalog": "documents.txt" is kept and the request's
//   lock identifier ("process_id") held; nothing is answered (the add-in
//   does not wait). With reloadAfterRefresh, reload() follows at once.
// Every call may come from any thread; the rules' work runs on the companion's.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace companion {

class Companion;

struct CatalogOptions {
  // The result file written before answering a load-all: the status alone
  // (nothing brought), or with one line per document brought after it.
  std::string loadResults = ":ok\r\n";
  // Each refresh is followed by the reload at once.
  bool reloadAfterRefresh = false;
};

class CatalogService {
 public:
  explicit CatalogService(Companion& companion, CatalogOptions options = CatalogOptions());
  ~CatalogService();
  CatalogService(const CatalogService&) = delete;
  CatalogService& operator=(const CatalogService&) = delete;

  void setInbound(std::function<void(const std::string&)> deliver);

  // The companion has refreshed the document's files: "runFromCor" is written
  // with the lock identifier it holds (its first line), then
  // "Mav2ReloadCatalogBrowser" is sent inbound. False when it holds none.
  bool reload();

  // ---- What it saw ----
  // The lock identifiers ("process_id") of each request, in order.
  std::vector<std::string> loadAllLocks() const;
  std::vector<std::string> refreshLocks() const;
  // "documents.txt" as it was at each request (load-all and refresh), in order.
  std::vector<std::string> documentsFiles() const;
  // The lock identifier it holds since the last refresh (empty when none).
  std::string heldLock() const;
  bool waitForRefreshes(size_t count, int timeoutMs = 10000) const;
  bool waitForLoadAlls(size_t count, int timeoutMs = 10000) const;

  struct State;

 private:
  std::shared_ptr<State> _state;
};

}  // namespace companion
