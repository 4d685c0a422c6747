// The game's behaviour components live in the subsystem folders beside this file.
namespace vl {}
