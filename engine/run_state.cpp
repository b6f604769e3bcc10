/*
 * Run gives the program's one RunState, a static made on the first call.
 */
#include "engine/run_state.h"

namespace engine {

RunState& Run() {
    static RunState state;
    return state;
}

}  // namespace engine
