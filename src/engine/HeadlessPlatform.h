#pragma once

#include "engine/IPlatform.h"

namespace oudiro {

// No window, input or sound. Optionally turns SIGINT and SIGTERM into the engine's quit, so a
// server stops cleanly.
class HeadlessPlatform final : public IPlatform {
public:
    explicit HeadlessPlatform(bool quitOnTerminationSignals = false);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    std::string Name() const override { return "headless"; }
    void PollEvents(Engine& engine) override;

private:
    bool handlesSignals;
    void (*previousInt)(int) = nullptr;
    void (*previousTerm)(int) = nullptr;
};

}  // namespace oudiro
