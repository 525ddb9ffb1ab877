/*
 * Registers the debug panel, its two row types, the staging markers and the shortcut component,
 * each with the members the registry may reach by name. Callbacks, the row list and the event
 * subscription are left out, because they are set up at run time.
 */
#include "debugview/DebugViewTypes.h"

#include "debugview/DebugView.h"
#include "debugview/StagingMarkers.h"
#include "engine/EngineObject.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace oudiro {

void RegisterDebugViewTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    // DebugView stands for the whole set: once it is known, a repeated call registers nothing
    // twice.
    if (r.Of<DebugView>()) return;
    r.Register<ActionCell, Component>("oudiro.ActionCell")
        .Field("labelText", &ActionCell::labelText)
        .Field("buttonRef", &ActionCell::buttonRef)
        .Field("buttonText", &ActionCell::buttonText);
    r.Register<ToggleCell, Component>("oudiro.ToggleCell")
        .Field("labelText", &ToggleCell::labelText)
        .Field("toggle", &ToggleCell::toggle);
    r.Register<DebugView, Component>("oudiro.DebugView")
        .Field("canvas", &DebugView::canvas)
        .Field("contentParent", &DebugView::contentParent)
        .Field("actionTemplate", &DebugView::actionTemplate)
        .Field("toggleTemplate", &DebugView::toggleTemplate)
        .Field("hideInHierarchy", &DebugView::hideInHierarchy);
    r.Register<StagingIndicator, Component>("oudiro.StagingIndicator").Field("root", &StagingIndicator::root);
    r.Register<IsStagingText, Component>("oudiro.IsStagingText")
        .Field("isStagingText", &IsStagingText::isStagingText);
    // No field is listed, so the shortcut's key stays the one given in the class.
    r.Register<FeltboxDebugShortcuts, Component>("oudiro.FeltboxDebugShortcuts");
}

}  // namespace oudiro
