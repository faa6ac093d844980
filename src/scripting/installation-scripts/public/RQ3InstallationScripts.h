// What the sample installation's scripts do (samples/installation, folders
// "CATScript" and "CATScript_batch"), as the host's script engine runs them:
// the stand-in runs no Visual Basic, so each script is a body registered under
// its file name (catmodel::registerScript). The stand-in host registers them
// at its start, and tests that run the installation's commands do so after
// the model's reset.
//
// Like the installation's own scripts they reach the system only through the
// scripting object, which they take from the installation's seed part
// ("env/seedpart_CAA.CATPart", opened for the run and closed after it), and
// CATIA through its automation objects (the application's Documents):
//   "Load.CATScript", "Mav2FinalLoad.CATScript"  open the documents the PDM
//       side has delivered: each "File_Name" of the description "desc.xml" of
//       the temporary directory (a bare name lies in the files directory),
//       each document counted among the loaded ones; under the load's command
//       identifier (1) or the final load's (79, whose lock identifier the
//       companion left in "runFromCor"); the progress window is closed with
//       "CLOSE". A document that does not open fails the run.
//   "Mav2HighlightSelected.CATScript"  selects in CATIA what the status window
//       of the PDM side lists ("documentsOfStatusWindow.xml"), through the
//       highlight process, its log in the temporary directory.
//   "PurgeStagingDir.CATScript"  empties the staging directory (the files
//       directory) of what no open document holds: its files, with their side
//       files (".dat"), and its folders; the documents open in CATIA and their
//       side files stay.
// A run that fails leaves the frame it opened (configuration, journal,
// progress window) to the clean-up of the command that ran it, as a script
// stopped by its error does.
#pragma once

namespace rq3scripts {

// Registers the scripts' bodies with the host's script engine, for any folder.
void registerInstallationScripts();

}  // namespace rq3scripts
