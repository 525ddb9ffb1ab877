#pragma once

#include <string>

#include "encoding/DateTime.h"

namespace oudiro {

class DateTimeUtility {
public:
    // How long before the server's clock the date was, in English ("5 minutes ago"); a date in the future
    // is "moments ago". Used for chat events; not translated.
    static std::string ToRelativeStringDate(DateTime date);
};

}  // namespace oudiro
