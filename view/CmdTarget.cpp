#include "view/CmdTarget.h"

bool CCmdTarget::OnCmdMsg(unsigned, CmdPhase, CCmdUI*) {
    return false;
}
