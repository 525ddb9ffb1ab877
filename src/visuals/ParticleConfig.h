#pragma once

#include "engine/Component.h"
#include "engine/Liveness.h"

namespace oudiro {

class EngineObject;

// The particle templates the screens play ("ui/config/Particles.json").
class ParticleConfig : public Component {
public:
    WeakRef<EngineObject> confettiParticles;
};

}  // namespace oudiro
