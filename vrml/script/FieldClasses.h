#pragma once
// The source of the script field types (SFVec3f, SFRotation, MFNode, ...),
// evaluated in every script heap before the script's own code.

namespace vrml {

const char* fieldClassesSource();

}  // namespace vrml
