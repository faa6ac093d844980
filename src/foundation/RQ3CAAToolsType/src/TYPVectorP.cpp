/*
 * Generates the vector classes for pointers to the listed element types, one macro expansion for
 * each. They keep their elements as untyped pointers in a host list, so clearing or destroying a
 * vector frees the list but not the objects pointed to. A new element type needs its header
 * included above and its own expansion below.
 */
#include "TYPVectorPCATISheet.h"
#include "TYPVectorPImplementation.h"
#include "TYPVectorPJNLStackElement.h"
#include "TYPVectorPRQ3CAAVekAbsoluteOccurrence.h"
#include "TYPVectorPRQ3CAAVekAbsoluteView.h"
#include "TYPVectorPRQ3CAAVekDocument.h"
#include "TYPVectorPRQ3CAAVekFile.h"
#include "TYPVectorPRQ3CAAVekForm.h"
#include "TYPVectorPRQ3CAAVekGeoDatas.h"
#include "TYPVectorPRQ3CAAVekPliesGroup.h"
#include "TYPVectorPRQ3CAAVekPly.h"
#include "TYPVectorPRQ3CAAVekRelativeOccurrence.h"
#include "TYPVectorPRQ3CAAVekScene.h"
#include "TYPVectorPRQ3CAAVekSequence.h"
#include "TYPVectorPRQ3CAAVekStacking.h"
#include "TYPVectorPRQ3CAAVekWorkSpace.h"
#include "TYPVectorPVekAbsoluteOccurrence.h"
#include "TYPVectorPVekComponent.h"
#include "TYPVectorPVekDocument.h"
#include "TYPVectorPVekFile.h"
#include "TYPVectorPVekForm.h"
#include "TYPVectorPVekItem.h"
#include "TYPVectorPVekLink.h"
#include "TYPVectorPVekProperty.h"
#include "TYPVectorPVekWorkSpace.h"

// The macro pastes its argument into names, so it must be a plain identifier: CATISheet yields the
// class TYPVectorPCATISheet. Its last line is a static_assert without a semicolon, which the one
// written here completes.
TYPImplementVectorP(CATISheet);
TYPImplementVectorP(JNLStackElement);
TYPImplementVectorP(RQ3CAAVekAbsoluteOccurrence);
TYPImplementVectorP(RQ3CAAVekAbsoluteView);
TYPImplementVectorP(RQ3CAAVekDocument);
TYPImplementVectorP(RQ3CAAVekFile);
TYPImplementVectorP(RQ3CAAVekForm);
TYPImplementVectorP(RQ3CAAVekGeoDatas);
TYPImplementVectorP(RQ3CAAVekPliesGroup);
TYPImplementVectorP(RQ3CAAVekPly);
TYPImplementVectorP(RQ3CAAVekRelativeOccurrence);
TYPImplementVectorP(RQ3CAAVekScene);
TYPImplementVectorP(RQ3CAAVekSequence);
TYPImplementVectorP(RQ3CAAVekStacking);
TYPImplementVectorP(RQ3CAAVekWorkSpace);
TYPImplementVectorP(VekAbsoluteOccurrence);
TYPImplementVectorP(VekComponent);
TYPImplementVectorP(VekDocument);
TYPImplementVectorP(VekFile);
TYPImplementVectorP(VekForm);
TYPImplementVectorP(VekItem);
TYPImplementVectorP(VekLink);
TYPImplementVectorP(VekProperty);
TYPImplementVectorP(VekWorkSpace);

// Written by hand because the macro does not define empty.
unsigned char TYPVectorPJNLStackElement::empty() const { return _p_list->Size() == 0 ? 1 : 0; }
