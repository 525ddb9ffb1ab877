#pragma once

#include <memory>
#include <string>

#include "appservices/VersionControl.h"
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace oudiro {

// Writes the build's version, build number and date into its label when it starts.
class BuildInfoText : public Component {
public:
    WeakRef<Text> textField;
    std::string displayFormat = "$version build $build";
    // The shared configuration's version table; the start-up sets it.
    static std::shared_ptr<const VersionControl>& Versions();

    static std::string Format(const std::string& displayFormat, const VersionControl& versions);

protected:
    void Start() override;
};

}  // namespace oudiro
