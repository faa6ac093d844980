// Whether the running operation saves design tables: decided once per
// operation (a question may be asked) and kept in the session.
#include "ENVManager.h"
#include "PROCManager.h"
#include "RQ3CAAIHMMessageDialog.h"
#include "RQ3CAAVekOperation.h"
#include "RQ3CAAVekSession.h"
#include "RQ3CAAVekSessionNames.h"

using namespace rq3vek::session;

namespace {

const CATUnicodeString kSaveDTonCICO("saveDTonCICO");
const CATUnicodeString kSaveDTonCICOAnswer("saveDTonCICOanswer");
const CATUnicodeString kModeFalse("FALSE");
const CATUnicodeString kModeTrue("TRUE");

// Dialog message numbers first, then the answers compared with the dialog's result. The two groups
// are separate sets of values, although both are plain integers.
const int kManageQuestion = 11198;
const int kManageQuestionList = 11217;
const int kLifeCycleQuestion = 11145;
const int kYes = 3;
const int kNo = 4;
const int kSilent = -2;

}  // namespace

unsigned char RQ3CAAVekSession::isDesignTablesManagedOnCurrentProcess() {
  EMHOperation trace(_CteCLASS_NAME, "isDesignTablesManagedOnCurrentProcess");
  // Once the flag is set, the stored decision is returned and neither the mode nor the running
  // command is looked at again.
  if (getBooleanProperty(kIsDesignTableManagedAsked))
    return trace.end(getBooleanProperty(kIsDesignTableManaged));
  // The flag is raised before the decision is made, so a call that comes in while the dialog is
  // open reads the stored value and does not ask a second time.
  addBooleanProperty(kIsDesignTableManagedAsked, 1);
  ENVManager* env = ENVManager::getInstance();
  const CATUnicodeString mode = env->getCatiaManageDesigntables();
  PROCManager* process = PROCManager::getInstance();

  // Import is tested before the mode, so the configured mode has no say in it. Reaching this
  // branch means no earlier call settled the matter; that is traced as a failure, and design
  // tables are then managed.
  if (process->isProcessImport()) {
    // The import decides beforehand (setIsDesignTablesManagedOnImport).
    trace.fail(rq3vek::kNullObject, "CteVekSES_PROPERTY_IS_DESIGNTABLES_MANAGED_ASKED");
    addBooleanProperty(kIsDesignTableManaged, 1);
  } else if (mode == kModeFalse) {
    addBooleanProperty(kIsDesignTableManaged, 0);
  } else if (mode == env->getCatiaManageDesigntablesAsLoadSaveDisplay()) {
    // A silent import cannot wait for an answer, so this case has to be caught before the branch
    // below, which also lists the spreadsheet command and would open the dialog.
    if (process->isCommandCreateSpreadsheet() && env->isSilentImport()) {
      addBooleanProperty(kIsDesignTableManaged, 0);
    } else if (process->isCommandStateDetailsUpdate()) {
      // Left unset: reads false.
    } else if (process->isCommandSave() || process->isCommandSaveAs() || process->isCommandSaveSelected() ||
               process->isCommandStateDetails() || process->isCommandCreateSpreadsheet()) {
      const int answer = RQ3CAAIHMMessageDialog::showQuestion(0, kManageQuestion);
      // Anything but a no or a silent result counts as consent: 3 gives 1, while 4 and -2 give 0.
      // The life-cycle question below is stricter and takes nothing but 3 as a yes.
      addBooleanProperty(kIsDesignTableManaged, answer != kNo && answer != kSilent);
      RQ3CAAIHMMessageDialog::removeDynamicMessage(kManageQuestionList);
    } else {
      addBooleanProperty(kIsDesignTableManaged, 1);
    }
  } else if (mode == env->getCatiaManageDesigntablesAsLoadNoSave()) {
    // In this mode tables are managed except during the commands and processes listed here, so a
    // command added later counts as managed unless it is put in this list.
    const bool noSave = process->isCommandSave() || process->isCommandSaveAs() ||
                        process->isCommandSaveSelected() || process->isProcessStateDetailsFactory() ||
                        process->isProcessLifeCycleFactory() || process->isCommandCreateSpreadsheet();
    addBooleanProperty(kIsDesignTableManaged, !noSave);
  } else {
    addBooleanProperty(kIsDesignTableManaged, 1);
  }
  return trace.end(getBooleanProperty(kIsDesignTableManaged));
}

unsigned char RQ3CAAVekSession::isDesignTablesManagedOnLifeCycleProcess(int designTableCount) {
  EMHOperation trace(_CteCLASS_NAME, "isDesignTablesManagedOnLifeCycleProcess");
  // Returns before anything is stored, so a call without design tables does not use up the one
  // question. A later call with a count of 2, say, can still ask.
  if (designTableCount == 0) return trace.end(static_cast<unsigned char>(0));
  // This pair of properties is separate from the pair used for the current process, so one
  // operation can hold a different answer for each.
  if (getBooleanProperty(kSaveDTonCICO)) return trace.end(getBooleanProperty(kSaveDTonCICOAnswer));
  addBooleanProperty(kSaveDTonCICO, 1);
  ENVManager* env = ENVManager::getInstance();
  const CATUnicodeString mode = env->getCatiaManageDesigntables();
  unsigned char answer = 0;
  // The question is asked in two modes, TRUE and load-save-display. In the others the decision
  // stored for the current process is taken as it stands; it is read here, not worked out.
  if (mode != kModeTrue && mode != env->getCatiaManageDesigntablesAsLoadSaveDisplay())
    answer = getBooleanProperty(kIsDesignTableManaged);
  else
    answer = RQ3CAAIHMMessageDialog::showQuestion(0, kLifeCycleQuestion) == kYes ? 1 : 0;
  addBooleanProperty(kSaveDTonCICOAnswer, answer);
  return trace.end(answer);
}

// Follows the environment setting directly and stores nothing, so a change of the setting shows at
// the next call.
unsigned char RQ3CAAVekSession::isDesignTablesManagedOnStateDetailsUpdate() {
  return ENVManager::getInstance()->isManageCatiaStatusInCatiaTree();
}
