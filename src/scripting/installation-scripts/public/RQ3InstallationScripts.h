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
// CATIA through its automation objects (the application's Documents); the
// user's window comes back to the front once the seed part is open, since the
// system works on the active window. Each runs under its header's command
// identifier:
//   the loads (src/ScriptsLoads.cpp), on the description "desc.xml" of the
//       temporary directory (a bare "File_Name" lies in the files directory):
//       "Load.CATScript" and "Mav2FinalLoad.CATScript" open the documents the
//       PDM side has delivered, counted among the loaded ones and given the
//       "Mask" it names; "Load_merge", "Mav2FinalLoadMerge" and
//       "Mav2QVAddComponent" add them as components of the active product,
//       "Load_merge_SelectedLevel" beside the selected instance,
//       "Load_merge_Target" under the instance the description's "Target"
//       names, "Insert" and "Mav2FinalInsert" under the selected product;
//       "Replace", "Mav2ReplaceByRevision" and "Mav2FinalReplace" put the
//       first delivered document in place of the selected instance; "Refresh"
//       gives the open documents the "Part_Number" the PDM side keeps;
//       "Mav2MultiProcRefreshSD" and "Mav2MultiProcReplaceByRevisionSD" do the
//       same with what the PDM side's status window lists, then refresh its
//       states; "Mav2ReplaceLoadAsCgr" shows the selected instances by their
//       CGR; "Read_linked_documents" loads what the selected document links to;
//       "BrowseMML" reads what the active document's multi-model links point
//       to (its side file's linked documents, from its own folder) and points
//       its links to them;
//   the processes (src/ScriptsProcess.cpp): "Mav2HighlightSelected",
//       "Mav2HighlightItemRevision" and "Mav2HighlightInCatia" select in CATIA
//       what the PDM side or the web client names; "Mav2HighlightInCor" shows
//       the selection's states in the PDM side; "Mav2CheckOutContextualMenu"
//       checks the selection out; "Mav2MultiProcCheckOutSD" and
//       "Mav2MultiProcHighlightParentSD" run the status window's chains (its
//       process in "runFromCor"); "Update_TitleBlock" gives the active
//       drawing the values of the description's "Title_Block";
//       "CreateAllSpreadSheets" and "ImportAllAssemblies" run the import
//       spreadsheets and the import;
//   "PurgeStagingDir.CATScript" empties the staging directory (the files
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
