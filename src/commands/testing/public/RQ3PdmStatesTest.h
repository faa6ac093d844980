// The world of the commands that ask the PDM side about the states of CATIA
// documents (state details, check-in and check-out, the multi-process chains,
// the import spreadsheets): a CommandTest whose companion takes the lock
// (with the preference that asks for the status icons), answers these
// requests through the stand-in's PDM states (CompanionStates.h) and lets the
// lock go; the mask library registered as the host would load it, so that
// the masks of the answers reach the products.
//
//   Top.CATProduct (TOP-1), in a window
//     Bracket.1   Bracket.CATPart (BRK-100)   a PDM document (its side file names IR-BRK)
//     Bolt.1      Bolt.CATPart (BLT-7)        a PDM document (IR-BLT)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CompanionStates.h"
#include "RQ3CommandTest.h"

class CATDocument;
class CATIProduct;

namespace catmodel {
class DocumentSpec;
}

namespace rq3test {

class PdmStatesTest : public CommandTest {
 protected:
  PdmStatesTest();
  ~PdmStatesTest() override;
  void SetUp() override;
  void TearDown() override;

  // A side file of a PDM document of that item revision, with more tagged
  // values ("<Tag>\nvalue\n").
  static std::string sideFile(const std::string& itemRevision, const std::string& more = "");
  // The assembly above, built and opened; the test may add to the session first.
  void buildAssembly();
  catmodel::DocumentSpec& top() { return *_top; }
  CATDocument* topDocument() const;
  CATIProduct* product(const std::string& instancePath) const;
  // The product's mask as the mask library reads it (-99 when it has none).
  static int maskOf(CATIProduct* product);
  // The instance added to the current selection.
  void select(const std::string& instancePath) const;
  // "documentsOfStatusWindow.xml" of the status window of that root
  // document, one block per listed file (part number, file name).
  void statusWindow(const std::string& root,
                    const std::vector<std::pair<std::string, std::string>>& listed) const;

  // The companion locked for a command it started (its status window): the
  // preference file it writes with the lock is there.
  void companionHoldsTheLock() const;

  companion::PdmStates& states() { return *_states; }
  // The words the companion received after the busy checks.
  std::vector<std::string> words() const { return companionWords(); }
  // The first request of the word (empty text when none).
  companion::Request request(const std::string& word) const;
  // The result file's bytes (empty when there is none).
  std::string results() const;

 private:
  std::unique_ptr<companion::PdmStates> _states;
  catmodel::DocumentSpec* _top = nullptr;
};

}  // namespace rq3test
