/*
 * Opens the table scene from its template on a headless engine and hands derived tests the scene,
 * its root and shortcuts to the local hand and the running game. Types and search paths are set up
 * before the template is instantiated, because it is resolved through them. If it cannot be
 * loaded, scene stays null, so tests check it first.
 */
#pragma once

#include <filesystem>
#include <string>

#include "ai/AiControllerFactory.h"
#include "alltypes/AllTypes.h"
#include "client/FeltboxDebugPreferences.h"
#include "engine/Engine.h"
#include "engine/assets/TemplateIO.h"
#include "runtime/Routine.h"
#include "support/LogRecorder.h"
#include "support/ScreenTest.h"
#include "tablescene/TableSceneTypes.h"
#include "tablescene/TrixGameScene.h"
#include "trix/driver/TrixGameCore.h"
#include "trix/rules/StubController.h"

namespace oudiro::testsupport {

// The shipped table scene opened headless with the real driver and computer players.
class TableSceneTest : public ScreenTest {
protected:
    AiControllerFactory computers;
    TrixGameScene* scene = nullptr;
    EngineObject* root = nullptr;

    TableSceneTest() {
        RegisterAllTypes();
        RegisterTableSceneTypes();
        IControllerFactory::Set(&computers);
        FeltboxDebugPreferences::enableAutoPlay = false;
        platform.SetScreen(ScreenMetrics::Of(540, 960));
        engine.Resources().SetSearchPath(Engine::ResourceSearchPath(
            std::filesystem::path(OUDIRO_DATA_DIR), std::filesystem::path(OUDIRO_ASSETS_DIR)));
        root = engine.Templates().Instantiate("ui/tablescene/TrixGameScene.json");
        if (root) scene = root->GetComponent<TrixGameScene>();
        std::filesystem::remove(TrixGameCore::SavePath());
    }
    ~TableSceneTest() override {
        FeltboxDebugPreferences::enableAutoPlay = false;
        // The factory is a member of this fixture, so the global pointer must not outlive it.
        IControllerFactory::Set(nullptr);
        std::error_code ignored;
        // The error code overload is used because an exception leaving a destructor would end the
        // program.
        std::filesystem::remove(TrixGameCore::SavePath(), ignored);
    }

    // The frame length stays in force for later steps.
    void StepBy(double seconds, int frames) {
        session.clock.SetDeltaTime(seconds);
        Step(frames);
    }
    UITrixCardLayout& Hand() const { return *scene->players->LocalPlayer()->trixCardLayout(); }
    TrixGameCore& Game() const { return *scene->singleplayerGame(); }
};

}  // namespace oudiro::testsupport
