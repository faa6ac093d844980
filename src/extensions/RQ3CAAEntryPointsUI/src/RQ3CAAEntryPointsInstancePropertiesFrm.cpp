/*
 * Gives the property page a customer frame whose steps are all empty, so the page can embed it and
 * call it without any visible effect.
 */
#include "RQ3CAAEntryPointsInstancePropertiesFrm.h"

CATImplementClass(RQ3CAAEntryPointsInstancePropertiesFrm, Implementation, CATDlgFrame, CATNull);

// The page becomes the father; without title and border the empty frame draws nothing of its own.
RQ3CAAEntryPointsInstancePropertiesFrm::RQ3CAAEntryPointsInstancePropertiesFrm(CATDialog* page)
    : CATDlgFrame(page, "RQ3CAAEntryPointsInstancePropertiesFrm", CATDlgFraNoTitle | CATDlgFraNoFrame) {}

RQ3CAAEntryPointsInstancePropertiesFrm::~RQ3CAAEntryPointsInstancePropertiesFrm() = default;

// The delivered frame has nothing of its own: an installation's frame fills these.
void RQ3CAAEntryPointsInstancePropertiesFrm::Build() {}

void RQ3CAAEntryPointsInstancePropertiesFrm::SetPropertyValue(CATListValCATBaseUnknown_var&,
                                                              CATIEditProperties::ModeReadWrite) {}

void RQ3CAAEntryPointsInstancePropertiesFrm::CommitModification(CATListValCATBaseUnknown_var&) {}

void RQ3CAAEntryPointsInstancePropertiesFrm::CancelModification(CATListValCATBaseUnknown_var&) {}

void RQ3CAAEntryPointsInstancePropertiesFrm::CloseWindowFromEditor() {}
