/*
 * Registers the sound components with the type registry under fixed names, along with the fields
 * that a template may fill in on them.
 */
#include "engine/assets/TypeRegistry.h"
#include "sound/SFXConfig.h"
#include "sound/SoundBundle.h"
#include "sound/Speakers.h"
#include "sound/VoiceBundle.h"

namespace oudiro {

void RegisterSoundTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // SoundBundle stands for the whole set: once it is known, a repeated call returns before
    // registering anything twice.
    if (r.Of<SoundBundle>()) return;
    r.Register<SoundBundle, Component>("oudiro.SoundBundle")
        .Field("sounds", &SoundBundle::sounds)
        .Field("groupNames", &SoundBundle::groupNames)
        .Field("groupVolumes", &SoundBundle::groupVolumes);
    r.Register<VoiceBundle, SoundBundle>("oudiro.VoiceBundle");
    r.Register<TrixVoiceBundle, VoiceBundle>("oudiro.TrixVoiceBundle");
    r.Register<SFXConfig, Component>("oudiro.SFXConfig")
        .Field("globalSFXBundle", &SFXConfig::globalSFXBundle);
    r.Register<Speakers, Component>("oudiro.Speakers");
    r.Register<SoundPlayer, Component>("oudiro.SoundPlayer");
}

}  // namespace oudiro
