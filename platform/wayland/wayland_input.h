// The pointer the solver drives (a virtual pointer of the compositor's) and
// what the seat tells the window: the pointer over it, the keyboard while
// it has it.
#pragma once

namespace wayland {

// Makes the virtual pointer and follows the seat; after Open.
void StartInput();
// Lets the button go if it is held, and drops the virtual pointer.
void StopInput();
// The program waits for its next message: a run, if one went on, is over.
void EndOfRun();
// The user asked for a stop another way than Esc (a second
// `karvento-solver --solve` during a run): the next look at Esc sees it.
void StopAsEscapeDoes();

}  // namespace wayland
