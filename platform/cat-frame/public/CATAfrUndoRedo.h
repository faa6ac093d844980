// The host's undo and redo stacks. The stand-in keeps no undo history: it
// counts how often the stacks were emptied (catframe::undoRedoEmptyings).
#pragma once

// Empties the undo and redo stacks of every editor.
void CATAfrEmptyUndoRedoStacks();
