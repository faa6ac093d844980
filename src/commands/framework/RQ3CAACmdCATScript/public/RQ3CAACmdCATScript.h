// The script commands of the installation, made by name: the host's dictionary
// gets, for each command name of the script table (RQ3CAACmdBaseCommandCATScript.h)
// and for "Corvane", which has no script, the creation function "fctCreate"
// followed by the name. Each makes a script command of that name with no
// parent and asks the host to activate it; activating it runs its script once.
//
// The library registers them from its registration function, which the host
// runs when it loads "RQ3CAACmdCATScript" (the first time a header of the
// library is started):
//
//   CATRegisterLibrary("RQ3CAACmdCATScript", RQ3CAACmdCATScriptRegistration);
//   CATCommandHeader header("RQ3CAAToolbarCmdLoad", "RQ3CAACmdCATScript", "Load");
//   header.StartCommand();
#pragma once

void RQ3CAACmdCATScriptRegistration();
