/*
 * Registers two libraries by name, then loads each by that same name.
 */
#include "RQ3WebClientLibraries.h"

#include "CATDictionary.h"
#include "QVRootObject.h"
#include "QVWorkshopFactory.h"

namespace rq3test {

bool loadWebClientLibraries() {
  CATRegisterLibrary("RQ3CAAQuillView", RQ3CAAQuillViewRegistration);
  CATRegisterLibrary("RQ3CAAQVWorkshopImpl", RQ3CAAQVWorkshopImplRegistration);
  // Results are kept in variables so that a failed first load doesn't short-circuit the second.
  const bool view = CATLoadRegisteredLibrary("RQ3CAAQuillView");
  const bool workshop = CATLoadRegisteredLibrary("RQ3CAAQVWorkshopImpl");
  return view && workshop;
}

}  // namespace rq3test
