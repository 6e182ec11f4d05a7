// The game's components live in the folders beside this file, one per subsystem; each
// registers itself with the engine from its own source file.
