#pragma once

#include "engine/host.h"

class frmSet;

// The engine's view of tarnevik_one's windows.
class ShellHost : public engine::EngineHost {
public:
    explicit ShellHost(frmSet& launcher) : launcher_(launcher) {}

    void hideLauncher() override;

private:
    frmSet& launcher_;
};
