#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "runtime/CommandLineParser.h"

namespace oudiro {

// Adds fixed arguments after those the process was started with, when the component is made.
class CommandLineInjector : public Component {
public:
    explicit CommandLineInjector(std::vector<std::string> args) : commandLineArgs(std::move(args)) {
        CommandLineParser::SetCustomCommandLineArgs(commandLineArgs);
    }

    std::vector<std::string> commandLineArgs;
};

}  // namespace oudiro
