#pragma once
// The engine takes a grouping node's addChildren and removeChildren from
// its delay queue: a second value sent before that queue runs replaces the
// first, and its nodes are lost. What a script sends there is applied at
// once instead, each node added or removed as the event asks.
class SoField;
class SoNode;

namespace vrml {

// True when field is the addChildren or removeChildren of a grouping node
// and value (an MFNode) was applied; false leaves the send to the caller.
bool sendChildrenEvent(SoNode* node, const SoField& field, const SoField& value);

}  // namespace vrml
