#include "engine/assets/TypeRegistry.h"
#include "widgets/LoadingView.h"
#include "widgets/WidgetTypes.h"

namespace oudiro {

void RegisterInteractiveWidgetTypes() {
    TypeRegistry& r = TypeRegistry::Instance();
    if (r.Of<LoadingView>()) return;
    r.Register<LoadingView, Component>("oudiro.LoadingView")
        .Field("loadingTransform", &LoadingView::loadingTransform)
        .Field("fadeImage", &LoadingView::fadeImage)
        .Field("offsetFromBottom", &LoadingView::offsetFromBottom);
    r.Register<LoadingPanel, Component>("oudiro.LoadingPanel")
        .Field("canvasGroup", &LoadingPanel::canvasGroup)
        .Field("controlObjectActivation", &LoadingPanel::controlObjectActivation);
}

}  // namespace oudiro
