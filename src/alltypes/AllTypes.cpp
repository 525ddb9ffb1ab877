/*
 * Runs the registration of each library below the screens, one after another, so that a single
 * call fills the shared type registry.
 */
#include "alltypes/AllTypes.h"

#include "client/ClientTypes.h"
#include "clientplatform/ClientPlatformTypes.h"
#include "debugview/DebugViewTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "gameserver/ServerConfigs.h"
#include "sound/SoundBundle.h"
#include "table/TableTypes.h"
#include "translation/TranslationTypes.h"
#include "views/ViewTypes.h"
#include "visuals/VisualsTypes.h"
#include "widgets/WidgetTypes.h"

namespace oudiro {

void RegisterAllTypes() {
    // Fetching the instance comes first; the reference is then handed to the translation types
    // alone, while the other calls take no argument.
    TypeRegistry& registry = TypeRegistry::Instance();  // the engine's own types
    Loomwork::RegisterViewTypes();
    RegisterTranslationTypes(registry);
    RegisterSoundTypes();
    RegisterVisualsTypes();
    RegisterServerConfigTypes();
    RegisterWidgetTypes();
    RegisterTableTypes();
    RegisterDebugViewTypes();
    RegisterClientPlatformTypes();
    RegisterClientTypes();
}

}  // namespace oudiro
