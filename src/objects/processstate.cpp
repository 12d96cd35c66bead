/*
 * State() returns one function-local ProcessState, built on its first call.
 */
#include "objects/processstate.h"

namespace korvo {

ProcessState& State() {
    static ProcessState state;
    return state;
}

} // namespace korvo
