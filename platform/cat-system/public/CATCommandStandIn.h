// The test's side of the host's command life (CATCommand.h): which commands the
// host activated and holds active, and the host's own cancels.
//
//   command->RequestStatusChange(CATCommandMsgRequestActivation);
//   catloop::runUntilIdle();                      // the host activates it
//   EXPECT_EQ(catcommand::activations(), std::vector<std::string>{"Load"});
//   catcommand::stop();                           // the user's stop
#pragma once

#include <string>
#include <vector>

class CATCommand;

namespace catcommand {

// The active commands, oldest first.
std::vector<CATCommand*> activeCommands();
bool isActive(const CATCommand* command);
// The names of the commands the host activated, in order.
std::vector<std::string> activations();

// The host cancels an active command (Cancel with the canceller); false when
// the command is not active.
bool cancel(CATCommand* command, CATCommand* canceller);
// The host's stop command ("CATCommandHeaderStopper") cancels the most recently
// activated active command; false when none is active.
bool stop();

// Forgets the active commands and the records (the host ends); a command
// whose activation was still to come is released unrun (CATCommand.h).
void reset();

// The host is idle (its start is done): the command selector tells its
// listeners from the loop, unless a command is active by then
// (CATCommandSelector.h).
void announceIdle();

namespace impl {
// A command that ended by itself (a state command's end): no longer active.
void ended(CATCommand* command);
}  // namespace impl

}  // namespace catcommand
