#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "trix/driver/AiSettings.h"

namespace oudiro {
class AiController;
class EngineObject;
class Text;
}  // namespace oudiro

namespace oudiro::DevGUI {

// Holds a computer player's controller so a developer can inspect it.
class AiViewer : public Component {
public:
    AiController* ai = nullptr;
};

// The computer players' settings and seed for a test scene; the last one made is the registered
// one, and its custom-seed switch becomes the run's SameSeed.
class AiSettingsViewer : public Component {
public:
    bool UseCustomSeed = false;
    int Seed = 0;
    AiSettings aiSettings;

    static inline AiSettingsViewer* instance = nullptr;
    static inline bool SameSeed = true;
    // The registered viewer's seed (0 without one).
    static int GetSeed() { return instance ? instance->Seed : 0; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Named lists of debug texts.
struct DebugEntry {
    std::string name;
    std::vector<std::string> debugs;
    void Add(std::string entry) { debugs.push_back(std::move(entry)); }
};

struct DebugList {
    std::vector<DebugEntry> entries;
    void AddEntry(DebugEntry entry) { entries.push_back(std::move(entry)); }
};

// One line of a test-results list: each call sets the cell's text and moves the cell into the
// list, keeping its local layout.
class DLTestsResultsCell : public Component {
public:
    Text* messageText = nullptr;
    EngineObject* messageParent = nullptr;

    void TestName(const std::string& testName);
    void ActionName(const std::string& actionName);
    void Result(bool result);
    void Error(const std::string& errorName);
    void DrawLine();

private:
    void Show(std::string text);
};

}  // namespace oudiro::DevGUI
