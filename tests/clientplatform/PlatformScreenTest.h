/*
 * Builds everything a popup needs before the first test line runs, then offers helpers to find and
 * tap what is open. The constructor's order matters: types, data folder and texts come first, then
 * the canvas and templates, and the view system starts once the cache is filled. Tests open popups
 * through their own code and look them up by type.
 */
#pragma once

// A screen fixture for the platform popups: the canvas with the back-key component and the global
// fade, a bare scene shown, and the consent form and advert banner templates of the data folder in
// the view cache.

#include <string>

#include "alltypes/AllTypes.h"
#include "appservices/LocalizationManager.h"
#include "clientplatform/AdConsentForm.h"
#include "clientplatform/InHouseAdBanner.h"
#include "engine/EngineObject.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "support/ScreenTest.h"
#include "views/MobileDeviceShortcuts.h"
#include "views/Scene.h"
#include "views/View.h"
#include "views/Views.h"

namespace oudiro::testsupport {

// The test directory macro must expand to a string literal, since it is joined to the path at
// compile time.
inline const char* const PlatformData = OUDIRO_TEST_DIR "/../../data";

class PlatformScreenTest : public ScreenTest {
protected:
    Loomwork::ViewCache cache;
    EngineObject* canvas = nullptr;

    PlatformScreenTest() {
        RegisterAllTypes();
        engine.Resources().SetFolder(PlatformData);
        LocalizationManager::LoadTermTables(std::string(PlatformData) + "/localization");
        oudiro::Scene& s = engine.GetScene();
        canvas = &s.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        auto& scaler = canvas->AddComponent<CanvasScaler>();
        scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        canvas->AddComponent<Loomwork::MobileDeviceShortcuts>();
        EngineObject& fade = s.CreateObject("Fade", canvas);
        fade.Transform().Stretch();
        fade.AddComponent<Image>().color = {0, 0, 0, 0};
        fade.AddComponent<Loomwork::FadeView>();
        // The holder is inactive and hidden, so the menu template beneath it does not appear on
        // screen itself.
        EngineObject& holder = s.CreateObject("Templates", nullptr, false);
        holder.SetHidden(true);
        EngineObject& menu = s.CreateObject("Menu", &holder);
        menu.Transform().Stretch();
        menu.AddComponent<CanvasGroup>();
        cache.AddScene(menu.AddComponent<Loomwork::Scene>());
        AddPopupTemplate<AdConsentForm>("ui/platform/AdConsentForm.json");
        AddPopupTemplate<InHouseAdBanner>("ui/platform/InHouseAdBanner.json");
        // Loading may leave reports even when a root object comes back, so each one is turned into
        // a test failure.
        for (const auto& report : engine.Templates().Reports()) ADD_FAILURE() << report.ToString();
        Loomwork::Views::Initialize(&cache, canvas);
        Loomwork::Views::ShowScene<Loomwork::Scene>();
        Step(2);
    }

    template <class T>
    void AddPopupTemplate(const char* file) {
        // Problems are thrown because an ASSERT here would leave only this helper, and the
        // constructor would carry on with a template missing from the cache.
        EngineObject* root = engine.Templates().Load(file);
        if (!root) throw std::runtime_error(std::string("template missing: ") + file);
        auto* popup = root->GetComponent<T>();
        if (!popup) throw std::runtime_error(std::string("no popup in ") + file);
        cache.AddPopup(*popup);
    }

    // The open popup of type T, or null.
    template <class T>
    T* OpenPopup() const {
        // A popup may still be listed when it is no longer visible; it is skipped, so tests can
        // wait for null to know that one has closed.
        for (Loomwork::Popup* p : Loomwork::View::popups())
            if (auto* t = dynamic_cast<T*>(p); t && t->isVisible()) return t;
        return nullptr;
    }
    // A tap on a child of the open popup of type T.
    template <class T>
    void TapIn(const std::string& child) {
        T* popup = OpenPopup<T>();
        // A failed ASSERT returns from TapIn() alone. The calling test records the failure but
        // continues with its next line, without the tap having happened.
        ASSERT_NE(popup, nullptr);
        EngineObject* target = popup->Object().FindChild(child);
        ASSERT_NE(target, nullptr) << child;
        TapAt(CentreOf(*target));
    }
};

}  // namespace oudiro::testsupport
