// The customer frame of the instance property page: a frame the page embeds
// below its own controls and tells of each step. An installation replaces this
// library with its own frame; the delivered one shows nothing and does nothing.
#pragma once

#include "CATDlgFrame.h"
#include "CATIEditProperties.h"
#include "CATListValCATBaseUnknown_var.h"

class RQ3CAAEntryPointsInstancePropertiesFrm : public CATDlgFrame {
  CATDeclareClass;

 public:
  explicit RQ3CAAEntryPointsInstancePropertiesFrm(CATDialog* page);
  ~RQ3CAAEntryPointsInstancePropertiesFrm() override;

  void Build();
  void SetPropertyValue(CATListValCATBaseUnknown_var& selection, CATIEditProperties::ModeReadWrite mode);
  void CommitModification(CATListValCATBaseUnknown_var& selection);
  void CancelModification(CATListValCATBaseUnknown_var& selection);
  void CloseWindowFromEditor();

 private:
  RQ3CAAEntryPointsInstancePropertiesFrm(const RQ3CAAEntryPointsInstancePropertiesFrm&) = delete;
  RQ3CAAEntryPointsInstancePropertiesFrm& operator=(const RQ3CAAEntryPointsInstancePropertiesFrm&) = delete;
};
